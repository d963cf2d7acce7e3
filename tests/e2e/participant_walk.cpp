/*
 * Runs the app program against a study server started afresh for each test, and lets the test
 * prepare, drive and inspect both. One temporary folder holds the two sides: "phone" is the
 * program's data and "server" the server's database and outbox. walk() writes a script there, runs
 * the program over it and keeps what it printed for screenAfter(). The other methods work around
 * the program's screens, through HTTP requests, through the server's database or through the
 * phone's files. The script builders only return text, in pieces that start where an earlier one
 * stopped.
 */
#include "tests/e2e/participant_walk.h"

#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/bundle.h"
#include "platform/media/camera_feed.h"
#include "platform/security/base64.h"
#include "platform/security/keychain.h"
#include "server/database.h"
#include "src/base/session_store.h"
#include "tests/support/snapshot_folder.h"

namespace e2e {
namespace {

// A signature as the consent pad sends it: a JPEG picture in Base64.
// A small JPEG picture in Base64, as the app sends a drawn signature or a photograph.
std::string jpegPicture() {
  // No real camera is needed: a generated frame of 64 by 48 is set first, and the next photo is
  // taken from it.
  platform::CameraFeed::shared().useGeneratedFrame(64, 48);
  return platform::base64Encode(platform::CameraFeed::shared().nextPhoto().value());
}

// The bearer header of the program's own session (`phoneSession`), none when it has none. A
// session of the test's own would end the program's once its code was accepted.
std::optional<httplib::Headers> bearerOf(const std::string& token) {
  // Callers take nullopt as "not signed in" and give up at once, instead of sending a request with
  // an empty bearer.
  if (token.empty()) return std::nullopt;
  return httplib::Headers{{"Authorization", "Bearer " + token}};
}

}  // namespace

// Reads the token from the data the program left behind, so a walk must have signed in first. The
// root set here is the folder that walk() passes as VELM_DATA_DIR. Both calls before the read are
// static: they change the whole test process, although the method is const.
std::string ParticipantWalkTest::phoneSession() const {
  platform::AppFolders::setDataRoot(folder / "phone");
  platform::Keychain::resetStandard();
  return app::SessionStore::accessToken();
}

void ParticipantWalkTest::SetUp() {
  std::random_device random;
  // The random number keeps tests that run side by side out of each other's folders.
  folder = std::filesystem::temp_directory_path() / ("velm-walk-" + std::to_string(random()));
  std::filesystem::create_directories(folder / "phone");
  // The server reads the image-quality account from the variables the program is given.
  setenv("VELM_IMAGE_QUALITY_USER", "demo", 1);
  // The 1 overwrites a value already in the environment. Both variables have to be set before the
  // server is started, since a child process gets its environment at its start, and walk() hands
  // the program the same pair.
  setenv("VELM_IMAGE_QUALITY_SECRET", "demo", 1);
  // The code is fixed here so that scripts and requests can give it without reading a mail: the
  // sign-in commands and enrolThroughTheServer() use the same verificationCode.
  server = std::make_unique<testing_support::StudyServerProcess>(
      testing_support::studyServerProgram(), folder / "server",
      std::vector<std::string>{"--demo-code", verificationCode, "--approval-delay", std::to_string(approvalDelaySeconds)});
  // A fatal failure in SetUp makes GoogleTest skip the test's body, so no walk runs without a
  // server; the console text tells why it did not start. TearDown still runs.
  ASSERT_TRUE(server->start()) << server->console();
}

// Gateway and server go before the folder, because the server's database lies in it. The
// error_code overload keeps a failed removal from throwing out of the teardown.
void ParticipantWalkTest::TearDown() {
  gateway.reset();
  server.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// Returns the exit status of the run, 0 being what tests expect, or -1 when it could not be
// started or did not exit normally. Each call replaces the output of the one before, but the phone
// folder stays, so a second walk finds the data the first one left.
int ParticipantWalkTest::walk(const std::string& script) {
  const auto file = folder / "walk.txt";
  // The stream is a temporary, destroyed at the end of this statement; the script is therefore
  // flushed and closed before the program opens it.
  std::ofstream(file) << script;
  // programBaseURL changes the address for the program alone. The HTTP helpers below keep talking
  // to the server's own port, so they still work when the program is sent elsewhere.
  const std::string base = programBaseURL.empty() ? server->baseURL() : programBaseURL;
  // These are shell assignments in front of the command, so they hold for that one run and leave
  // the test process alone. The folder is quoted against spaces in its path.
  const std::string environment =
      "VELM_DATA_DIR='" + (folder / "phone").string() + "' VELM_API_BASE_URL=" + base +
      "/api/ VELM_DEVELOPMENT_BASE_URL=" + base + "/api/ VELM_STUDY_ACCESS_CODE=" + accessCode +
      " VELM_IMAGE_QUALITY_URL=" + base + "/quality/ VELM_IMAGE_QUALITY_USER=demo VELM_IMAGE_QUALITY_SECRET=demo" +
      " VELM_WEATHER_BASE_URL=" + base + "/weather/ VELM_WEATHER_API_KEY=demo VELM_LOCATION=51.5,-0.12" +
      " VELM_TERMS_URL=" + base + "/pages/terms-and-conditions VELM_PRIVACY_POLICY_URL=" + base + "/pages/privacy-policy";
  std::string settings;
  // Splits at the first equals sign and quotes the rest: A=b=c becomes A='b=c'. Each entry needs
  // an equals sign, and its value must hold no single quote. The settings follow the fixed
  // assignments, and the shell lets the last assignment of a name win, so a test can override any
  // of those above.
  for (const auto& setting : programSettings) {
    const auto equals = setting.find('=');
    settings += " " + setting.substr(0, equals + 1) + "'" + setting.substr(equals + 1) + "'";
  }
  // The setup runs in the same shell, ahead of the program, so a limit set there also binds the
  // program. The wrapper comes after the assignments and takes the program's command line as its
  // arguments; the variables reach the program through it.
  const std::string setup = programShellSetup.empty() ? "" : programShellSetup + "; ";
  const std::string wrapper = programWrapper.empty() ? "" : " " + programWrapper;
  // Error output is merged into the pipe, so messages appear in the output among the printed
  // screens.
  FILE* program = popen((setup + environment + settings + wrapper + " '" + std::string(VELM_APP_PROGRAM) + "' --script '" + file.string() + "' 2>&1")
                            .c_str(),
                        "r");
  if (!program) return -1;
  output.clear();
  char buffer[4096];
  while (const std::size_t read = fread(buffer, 1, sizeof buffer, program)) output.append(buffer, read);
  // The pipe has been read to its end by now; closing it earlier could cut the program off in the
  // middle of its printing.
  const int status = pclose(program);
  // The status is the shell's. A program killed by a signal may show as -1 or as 128 plus the
  // signal's number, depending on whether the shell replaced itself with it, so compare with 0
  // rather than with one failure value.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ParticipantWalkTest::picture(const std::string& step) const {
  return testing_support::snapshotPath(folder, "walk-" + step).string();
}

// Cuts out the part of the output from the echoed command up to the next one. With "> tap A",
// "screen one", "> tap B" on three lines, asking for "tap A" gives the first two. The command must
// match to the end of its line, the first match counts when it was run twice, and the result is
// empty when it never ran.
std::string ParticipantWalkTest::screenAfter(const std::string& after) const {
  const auto start = output.find("> " + after + "\n");
  if (start == std::string::npos) return "";
  const auto end = output.find("\n> ", start + 1);
  return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Asks with the program's own session until the server calls the participant enrolled. Without a
// session it returns false at once instead of waiting out the deadline.
bool ParticipantWalkTest::waitForApproval() const {
  httplib::Client client("127.0.0.1", server->port());
  const auto bearer = bearerOf(phoneSession());
  if (!bearer) return false;
  // As long as a busy machine may take; the approval usually comes within a second or two.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // A missing reply, another status or a body that is not JSON only leads to the next try: parse()
  // is told not to throw, and its discarded value contains no "data".
  while (std::chrono::steady_clock::now() < deadline) {
    if (const auto status = client.Get("/api/patient/getPatientStudyStatus", *bearer); status && status->status == 200) {
      const auto body = nlohmann::json::parse(status->body, nullptr, false);
      if (body.contains("data") && body["data"].value("status", std::string()) == "ENROLLED") return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Takes a new account through registration, code, screening, photo, consent and participant
// information by requests alone, in the order the screens would. Nothing is written to the phone's
// folder, so the program still has to sign in afterwards, as firstStart() does.
void ParticipantWalkTest::enrolThroughTheServer(const std::string& email, const std::string& password,
                                                const std::string& firstName, const std::string& lastName) {
  httplib::Client client("127.0.0.1", server->port());
  const auto post = [&client](const std::string& path, const nlohmann::json& body, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto reply = client.Post("/api/" + path, headers, body.dump(), "application/json");
    // An EXPECT, since an ASSERT cannot return from a lambda that yields a value. The run goes on
    // after a failure; without a reply the caller gets a null value, which contains no "data", so
    // the token stays empty and no questions are counted.
    EXPECT_TRUE(reply && reply->status == 200) << path << ": " << (reply ? reply->body : "no reply");
    return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
  };
  // Steps through a questionnaire to its end, each question answered with the choice or words
  // `answers` give for it, or its first choice.
  const auto answerAll = [&post](const std::string& path, const std::string& token,
                                 const std::vector<std::string>& answers = {}) {
    // The first request carries no answer: it only fetches the question to start from and the
    // total that bounds the loop.
    nlohmann::json shown = post(path, {{"forward", "NONE"}, {"studyId", "1"}}, token);
    const int questions = shown.contains("data") ? shown["data"].value("totalQuestions", 0) : 0;
    for (int question = 0; question < questions; ++question) {
      // The conditional yields a copy, whose life the reference extends, so the choices do not
      // depend on the value replaced below. A question without choices gives something that is not
      // an array.
      const nlohmann::json& choices = shown.contains("data") ? shown["data"]["choices"] : nlohmann::json();
      // Three cases in order: the caller's answer for this position, the first choice's id, or
      // made-up words. A first choice with the number 2201 is sent as "2201"; the third question,
      // without choices or a given answer, gets "Yes, answer 3".
      const std::string answer = static_cast<std::size_t>(question) < answers.size()
                                     ? answers[static_cast<std::size_t>(question)]
                                 : choices.is_array() && !choices.empty() ? choices[0]["id"].dump()
                                                                          : "Yes, answer " + std::to_string(question + 1);
      shown = post(path, {{"forward", "TRUE"}, {"answer", answer}, {"answerDescription", answer}, {"studyId", "1"}}, token);
    }
  };
  const nlohmann::json signedUp = post("qir/registerUser",
                                       {{"email", email}, {"password", password}, {"firstName", firstName},
                                        {"lastName", lastName}, {"dateOfBirth", "02/28/1990"}, {"typeOfPatient", "Eczema"}},
                                       "");
  const std::string token = signedUp.contains("data") ? signedUp["data"].value("authToken", "") : "";
  post("otp/sendOtp?type=email", nlohmann::json::object(), token);
  post("otp/verifyOtp", {{"code", verificationCode}, {"email", email}, {"isNew", "true"}}, token);
  // The screening's answers are its questions' own: a doctor's diagnosis, one to five years,
  // arms or hands, words, a little.
  answerAll("answers/save", token, {"10101", "10202", "10302", "A moisturiser", "10501"});
  post("images/save-part-image", {{"description", "Back"}, {"partImage", jpegPicture()}}, token);
  // Approved at once (no delay), an adult signs the consent on the pad.
  post("consent/saveUserConsent",
       {{"age", ""}, {"date", "03/04/26"}, {"parentName", ""}, {"patientName", firstName + " " + lastName}, {"parentSignature", ""},
        {"patientSignature", jpegPicture()}},
       token);
  answerAll("medicalHistory/answers/save", token);
  // Kept for reachStorageBound(), which writes in this session and so needs an enrolment made here
  // first.
  enrolmentToken = token;
}

// Signs in with the emailed code, declines the health question and ends on the home screen, with
// no step for choosing a passcode. The last three commands, from "wait-for Apple health" on, are a
// tail that firstStart() shares and that a test cuts off by count, so adding to it shifts that
// cut.
std::vector<std::string> ParticipantWalkTest::signInAgainCommands(const std::string& email,
                                                                  const std::string& password) {
  return {"wait-for #emailAddressTextField",
          "type #emailAddressTextField " + email,
          "type #passwordTextField " + password,
          "tap #logInButton",
          "wait-for Email code to",
          "tap Email code to",
          "wait-for #continueButton",
          "tap #continueButton",
          "wait-for #otpTextField1",
          std::string("type #otpTextField1 ") + verificationCode,
          "tap #submitButton",
          "wait-for Apple health",
          "alert NO",
          "wait-for POEM"};
}

std::vector<std::string> ParticipantWalkTest::signInCommands(const std::string& email, const std::string& password) {
  auto script = signInAgainCommands(email, password);
  // Before the tabs' health question: the passcode, chosen and confirmed.
  const auto tabs = std::find(script.begin(), script.end(), "wait-for Apple health");
  // The position is found by the exact text of a command in signInAgainCommands(). Should that
  // text change alone, the search gives the end and the passcode steps land after the home screen,
  // where the walk would wait in vain.
  script.insert(tabs, {"wait-for Enable personal passcode", std::string("type #passcodeTextField1 ") + passcode,
                       std::string("type #confirmPassTextField1 ") + passcode, "tap #setButton"});
  return script;
}

// Reads one questionnaire's answers straight from the server's file, keyed by position, which
// counts from 0: the third question is at 2. Rows of all participants are taken, and of two at the
// same position the later one read stays.
std::map<std::int64_t, StoredAnswer> storedAnswers(const std::filesystem::path& serverFolder,
                                                   const std::string& questionnaire) {
  std::map<std::int64_t, StoredAnswer> answers;
  sqlite3* database = nullptr;
  const std::string file = (serverFolder / "study.sqlite3").string();
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file;
    // SQLite hands out a connection even when opening fails, and it has to be closed all the same.
    sqlite3_close(database);
    return answers;
  }
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(database, "SELECT position, answer, description FROM answers WHERE questionnaire = ?1", -1,
                     &query, nullptr);
  // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
  sqlite3_bind_text(query, 1, questionnaire.c_str(), -1, SQLITE_TRANSIENT);
  const auto text = [query](int column) {
    // A NULL column comes back as a null pointer, from which a string must not be built; NULL and
    // empty text therefore look alike to the caller.
    const unsigned char* value = sqlite3_column_text(query, column);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
  };
  while (sqlite3_step(query) == SQLITE_ROW) answers[sqlite3_column_int64(query, 0)] = {text(1), text(2)};
  sqlite3_finalize(query);
  sqlite3_close(database);
  return answers;
}

// The first two arguments are unnamed and ignored: the request goes out in the program's own
// session. Null stands for no session, a refused request and a reply without "data" alike.
nlohmann::json ParticipantWalkTest::storedData(const std::string&, const std::string&, const std::string& method,
                                               const std::string& path, const nlohmann::json& sent) const {
  httplib::Client client("127.0.0.1", server->port());
  const auto bearer = bearerOf(phoneSession());
  if (!bearer) return nullptr;
  const auto reply = method == "GET" ? client.Get("/api/" + path, *bearer)
                                     : client.Post("/api/" + path, *bearer, sent.is_null() ? "" : sent.dump(),
                                                   "application/json");
  if (!reply || reply->status != 200) return nullptr;
  const auto body = nlohmann::json::parse(reply->body, nullptr, false);
  return body.is_object() && body.contains("data") ? body["data"] : nlohmann::json();
}

// Fills the participant's storage with suggestions until even the smallest is refused. A large
// size gets near the bound quickly, and the smaller ones use up the room it left.
void ParticipantWalkTest::reachStorageBound() const {
  httplib::Client client("127.0.0.1", server->port());
  const httplib::Headers bearer{{"Authorization", "Bearer " + enrolmentToken}};
  // Six bytes a character in a list: the costliest text.
  int status = 200;
  for (const std::size_t characters : {64'000, 8'000, 1'000, 100, 1}) {
    // JSON writes this control character as a six-byte escape, so 64,000 of them make 384,000
    // bytes, and twice that in a request that carries the text as both title and description.
    const std::string text(characters, '\x01');
    // The refusal that ended the previous size is cleared, or the inner loop would not send the
    // next one. Each size stops at its first refusal or after 200 requests.
    status = 200;
    for (int sent = 0; status == 200 && sent < 200; ++sent) {
      const nlohmann::json body{{"title", text}, {"description", text}};
      const auto reply =
          client.Post("/api/suggestionTicket/saveSuggestionTicket", bearer, body.dump(), "application/json");
      ASSERT_TRUE(reply);
      status = reply->status;
    }
  }
  // Judges the last size alone: a one-character suggestion must be refused with 400.
  ASSERT_EQ(status, 400) << "the bound is reached";
}

namespace {

// The bearer of a session the participant opens on another phone, its code accepted; none when
// the server refused a step of it.
std::optional<httplib::Headers> sessionElsewhere(httplib::Client& client, const std::string& email,
                                                 const std::string& password, const std::string& code) {
  const auto signedIn = client.Post("/api/qir/authenticate",
                                    nlohmann::json{{"email", email}, {"password", password}}.dump(), "application/json");
  if (!signedIn || signedIn->status != 200) return std::nullopt;
  const std::string token = nlohmann::json::parse(signedIn->body)["data"].value("authToken", "");
  const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
  if (!client.Post("/api/otp/sendOtp?type=email", bearer, "{}", "application/json")) return std::nullopt;
  // The account exists already, so isNew is "false" here, where the enrolment above sends "true".
  const auto verified = client.Post(
      "/api/otp/verifyOtp", bearer, nlohmann::json{{"code", code}, {"email", email}, {"isNew", "false"}}.dump(),
      "application/json");
  if (!verified || verified->status != 200) return std::nullopt;
  return bearer;
}

}  // namespace

bool ParticipantWalkTest::signInElsewhere(const std::string& email, const std::string& password) const {
  httplib::Client client("127.0.0.1", server->port());
  return sessionElsewhere(client, email, password, verificationCode).has_value();
}

// Opens a session of its own, then edits the account in it. The form carries the names as well as
// the passwords, so the present names and the id are read first and the names sent back unchanged.
bool ParticipantWalkTest::changePasswordElsewhere(const std::string& email, const std::string& password,
                                                  const std::string& newPassword) const {
  httplib::Client client("127.0.0.1", server->port());
  const auto bearer = sessionElsewhere(client, email, password, verificationCode);
  if (!bearer) return false;
  const auto account = client.Post("/api/users/getAccountSettingData", *bearer, "", "application/json");
  if (!account || account->status != 200) return false;
  const nlohmann::json names = nlohmann::json::parse(account->body)["data"];
  // The two empty strings of each item are the file name and content type, which plain form fields
  // do not need.
  const httplib::MultipartFormDataItems form{{"firstName", names.value("firstName", ""), "", ""},
                                             {"lastName", names.value("lastName", ""), "", ""},
                                             {"oldPassword", password, "", ""},
                                             {"newPassword", newPassword, "", ""}};
  const auto edited =
      client.Post("/api/users/editPatient/" + std::to_string(names.value("id", std::int64_t{0})), *bearer, form);
  return edited && edited->status == 200;
}

// Asks for a reset mail, takes the token out of the link in the server's outbox and posts the new
// password to the page's address, which has no /api in it. No session is involved.
bool ParticipantWalkTest::resetPasswordByMail(const std::string& email, const std::string& newPassword) const {
  httplib::Client client("127.0.0.1", server->port());
  const auto asked = client.Post("/api/password/forget-password", nlohmann::json{{"email", email}}.dump(),
                                 "application/json");
  if (!asked || asked->status != 200) return false;
  std::filesystem::path newest;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "server" / "outbox")) {
    // The newest mail is the one whose path sorts last, not the one last written, so this relies
    // on the outbox naming its files in rising order.
    if (newest.empty() || entry.path() > newest) newest = entry.path();
  }
  std::ifstream file(newest);
  const std::string mail{std::istreambuf_iterator<char>(file), {}};
  const std::string prefix = server->baseURL() + "/password/reset?token=";
  const auto link = mail.find(prefix);
  if (link == std::string::npos) return false;
  const auto token = link + prefix.size();
  // The token runs from the end of the prefix to the line's end, so the link must be the last
  // thing on its line.
  const auto chosen = client.Post("/password/reset", httplib::MultipartFormDataItems{
                                                         {"token", mail.substr(token, mail.find("\r\n", token) - token), "", ""},
                                                         {"password", newPassword, "", ""},
                                                         {"confirmation", newPassword, "", ""}});
  return chosen && chosen->status == 200;
}

// Creating the folders lets this run before the first walk, when the phone's folder is still bare;
// overwriting lets it run again, where copy_file would otherwise throw.
void ParticipantWalkTest::seedChatWelcome() const {
  const auto cloud = folder / "phone" / "Library" / "cloud";
  std::filesystem::create_directories(cloud);
  std::filesystem::copy_file(platform::Bundle::main().resourcePath() / "cloud" / "firestore-seed.json",
                             cloud / "firestore-seed.json", std::filesystem::copy_options::overwrite_existing);
}

// Gives each room's messages under its full path, in the file's order. A missing or unreadable
// file gives an empty map, and a room without messages does not appear at all.
std::map<std::string, std::vector<nlohmann::json>> ParticipantWalkTest::chatRooms() const {
  const auto stored =
      nlohmann::json::parse(std::ifstream(folder / "phone" / "Library" / "cloud" / "firestore.json"), nullptr, false);
  std::map<std::string, std::vector<nlohmann::json>> rooms;
  if (!stored.is_object()) return rooms;
  for (const auto& [path, documents] : stored.items()) {
    if (!path.starts_with("chatrooms/") || !path.ends_with("/messages")) continue;
    for (const auto& document : documents) rooms[path].push_back(document["data"]);
  }
  return rooms;
}

// The 0 means no session or no reply; it cannot be mistaken for an HTTP status.
int ParticipantWalkTest::statusInSession(const std::string& path) const {
  httplib::Client client("127.0.0.1", server->port());
  const auto bearer = bearerOf(phoneSession());
  if (!bearer) return 0;
  const auto reply = client.Get("/api/" + path, *bearer);
  return reply ? reply->status : 0;
}

// Makes the enrolment look older by shifting its stored time, in seconds: 7 days take off 604,800.
// Every enrolment in the database moves. The server is stopped meanwhile, and the inner block
// closes the database before it starts again.
void ParticipantWalkTest::moveEnrolmentBack(int days) {
  server->stop();
  {
    study_server::Database database(folder / "server" / "study.sqlite3");
    database.run("UPDATE enrolments SET enrolled_at = enrolled_at - ?1", {std::int64_t{days} * 24 * 60 * 60});
  }
  ASSERT_TRUE(server->start()) << server->console();
}

// Clears the answers, the place reached and the mark of completion together; with one left, the
// server's data would contradict itself. It applies to all participants.
void ParticipantWalkTest::forgetParticipantInformation() const {
  study_server::Database database(folder / "server" / "study.sqlite3");
  for (const char* table : {"answers", "questionnaire_positions"}) {
    // SQL parameters can stand for values but not for table names, hence the joined text.
    database.run(std::string("DELETE FROM ") + table + " WHERE questionnaire = 'medicalHistory'");
  }
  database.run("DELETE FROM records WHERE kind = 'medicalHistoryDone'");
}

// For a phone folder never used before: the study's access code comes first, then the full sign-in
// with a new passcode.
std::vector<std::string> ParticipantWalkTest::firstStart(const std::string& email, const std::string& password) {
  std::vector<std::string> script{"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn"};
  for (auto& line : signInCommands(email, password)) script.push_back(line);
  return script;
}

// For a later walk on the same phone folder: the passcode chosen in the first one opens the
// program, with no access code or sign-in.
std::vector<std::string> ParticipantWalkTest::secondStart() {
  return {"wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode), "tap #submitBtn",
          "wait-for Apple health", "alert NO", "wait-for POEM"};
}

std::string ParticipantWalkTest::lines(const std::vector<std::string>& commands) {
  std::string script;
  for (const auto& command : commands) script += command + "\n";
  return script;
}

// Ordered by id, so tests can rely on positions. Fields that are not JSON give a discarded value
// in their place, and the count still equals the number of rows.
std::vector<nlohmann::json> ParticipantWalkTest::storedRecords(const std::string& kind) const {
  study_server::Database database(folder / "server" / "study.sqlite3");
  std::vector<nlohmann::json> records;
  for (const auto& row : database.query("SELECT fields FROM records WHERE kind = ?1 ORDER BY id", {kind})) {
    records.push_back(nlohmann::json::parse(study_server::textOf(row[0]), nullptr, false));
  }
  return records;
}

// The picture argument turns a step's name into the path its snapshot is written to. The code 2468
// and the passcode 2580 are written out here, so they have to agree with what the server was
// started with and with approvedToConsentScript().
std::string signUpToStudyListScript(const WalkingParticipant& who, const StepPicture& picture) {
  return "wait-for #logInButton\n"
         "snapshot " + picture("01-sign-in") + "\n"
         "tap #signUpButton\n"
         "wait-for #firstNameTextField\n"
         "type #firstNameTextField " + who.firstName + "\n"
         "type #lastNameTextField " + who.lastName + "\n"
         "tap #ageBtn\n"
         "type #monthField " + who.dateOfBirth + "\n"
         "type #emailTextField " + who.email + "\n"
         "tap #phnFieldBtn\n"
         "type #countryCodeField 5551234567\n"
         "type #passwordTextField " + who.password + "\n"
         "tap #crossBtnOutlt\n"
         "tap #typeOfPatientBtn\n"
         "tap Eczema\n"
         "snapshot " + picture("02-sign-up") + "\n"
         "tap #signUpButton\n"
         "wait-for Email code to\n"
         "tap Email code to\n"
         "wait-for #continueButton\n"
         "tap #continueButton\n"
         "wait-for #otpTextField1\n"
         "type #otpTextField1 2468\n"
         "snapshot " + picture("03-code") + "\n"
         "tap #submitButton\n"
         "wait-for #confirmPassTextField1\n"
         "type #passcodeTextField1 2580\n"
         "type #confirmPassTextField1 2580\n"
         "tap #setButton\n"
         "wait-for Demo Eczema Study\n"
         "snapshot " + picture("04-study-list") + "\n";
}

// Ends on the waiting screen. The approval happens on the server, and the script that follows
// opens with the passcode, so it belongs to a new run of the program.
std::string signUpThroughScreeningScript(const WalkingParticipant& who, const StepPicture& picture) {
  return signUpToStudyListScript(who, picture) +
         "tap Continue\n"
         "wait-for Proceed\n"
         "tap Proceed\n"
         "wait-for Demo item S1\n"
         "tap Yes\n"
         "tap Next\n"
         "wait-for Demo item S2\n"
         "tap 1 to 5 years\n"
         "tap Next\n"
         "wait-for Demo item S3\n"
         "tap Arms or hands\n"
         "tap Legs or feet\n"
         "snapshot " + picture("05-screening-body-areas") + "\n"
         "tap Next\n"
         "wait-for Demo item S4\n"
         "type #blankTextField A moisturiser twice a day\n"
         "done\n"
         "tap Next\n"
         "wait-for Demo item S5\n"
         "tap A lot\n"
         "snapshot " + picture("05-screening") + "\n"
         "tap Submit\n"
         "wait-for We will review your answers\n"
         "snapshot " + picture("06-screening-outcome") + "\n"
         "tap #yesBtn\n"
         "wait-for #continueBtn\n"
         "tap #continueBtn\n"
         "wait-for Face and Neck\n"
         "snapshot " + picture("07-body-parts") + "\n"
         "tap Arms and Hands\n"
         "wait-for [Camera]\n"
         "alert Camera\n"
         "wait-for Take Picture\n"
         "tap #timerSelectionBtn\n"
         "tap Off\n"
         "tap Take Picture\n"
         "wait-for Use Photo\n"
         "tap Use Photo\n"
         "wait-for Please choose your second photo\n"
         "snapshot " + picture("08-screening-photo") + "\n"
         "tap DONE\n"
         "wait-for We will review your answers and photos.\n"
         "snapshot " + picture("09-waiting") + "\n";
}

// Begins at the passcode screen of a restarted program and stops with the participant information
// alert still open; participantInformationScript() answers that alert with its first command.
std::string approvedToConsentScript(const StepPicture& picture) {
  return "type #passcodeTextField1 2580\n"
         "tap #submitBtn\n"
         "wait-for Approved\n"
         "snapshot " + picture("10-approved") + "\n"
         "tap Approved\n"
         "wait-for Congratulations\n"
         "snapshot " + picture("11-congratulations") + "\n"
         "tap Continue\n"
         "wait-for This is a demo of the study app\n"
         "snapshot " + picture("12-description") + "\n"
         "tap Next\n"
         "wait-for #signatureView\n"
         "draw #signatureView\n"
         "snapshot " + picture("13-consent-signed") + "\n"
         "tap Submit\n"
         "wait-for Participant Information survey\n"
         "snapshot " + picture("14-participant-information-gate") + "\n";
}

// healthAnswer is the title of a button in the health alert, such as NO: it is waited for in
// brackets and then tapped.
std::string participantInformationScript(const std::string& healthAnswer, const StepPicture& picture) {
  return "alert OK\n"
         "wait-for Demo item H1\n"
         "tap Asthma\n"
         "tap #nextBtn\n"
         "wait-for Demo item H2\n"
         "tap As a child\n"
         "tap #nextBtn\n"
         "wait-for Demo item H3\n"
         "tap No\n"
         "snapshot " + picture("15-participant-information") + "\n"
         "tap #nextBtn\n"
         "wait-for Participant Information Survey was successfully completed.\n"
         "snapshot " + picture("15a-participant-information-completed") + "\n"
         "alert OK\n"
         "wait-for [" + healthAnswer + "]\n"
         "alert " + healthAnswer + "\n"
         "wait-for POEM\n";
}

// Starts where the camera permission is asked, so the command before it must be the one that opens
// the camera. The saved argument is the text that shows the photo was taken in; waiting for it
// keeps the next command from coming too early.
std::string cameraShot(const std::string& saved) {
  return "wait-for [Camera]\nalert Camera\nwait-for Take Picture\ntap #timerSelectionBtn\ntap Off\n"
         "tap Take Picture\nwait-for Use Photo\n"
         "tap Use Photo\nwait-for " + saved + "\n";
}

}  // namespace e2e
