/*
 * Sends calls to the server under test and then looks past its answers, at the SQLite database and
 * the stored files in the test's folder. The fixture's methods share the server, folder, token and
 * caller address of the base fixture, so a call goes out as whoever is signed in at that moment. A
 * test can take the whole stored state as text before and after a call and compare the two. The
 * folder can also be taken back to an older schema and upgraded again, for which the server is
 * stopped and restarted. The free functions at the end only build bodies and forms, save one that
 * brings a participant through screening.
 */
#include "tests/server/study_server_repeat_fixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/security/base64.h"
#include "server/database.h"
#include "server/migrations.h"

namespace study_server_test {

// A form with any part in it wins over the JSON body. The result is handed back unchecked, so the
// caller must see that there was a reply before reading it.
httplib::Result RepeatRuleTest::send(const Sent& sent, const std::string& key) {
  httplib::Client client = loopbackClient();
  client.set_interface(callerAddress);
  httplib::Headers headers;
  if (!sent.anonymous && !token.empty()) headers.emplace("Authorization", "Bearer " + token);
  if (!key.empty()) headers.emplace("Idempotency-Key", key);
  if (!sent.form.empty()) return client.Post(sent.path, headers, sent.form);
  // A null body goes out as empty text, because dumping it would send the word "null".
  return client.Post(sent.path, headers, sent.body.is_null() ? "" : sent.body.dump(), "application/json");
}

// No row gives "" while a row holding a null gives "NULL", so a test can tell the two apart.
std::string RepeatRuleTest::stored(const std::string& sql) {
  study_server::Database database(folder / "study.sqlite3");
  const auto rows = database.query(sql);
  return rows.empty() ? "" : study_server::textOf(rows[0][0], "NULL");
}

void RepeatRuleTest::startAfresh() {
  TearDown();
  // The token belongs to a session of the server just torn down and must not go out with calls to
  // the next one.
  token.clear();
  SetUp();
}

void RepeatRuleTest::expectNoOrphanFile() {
  std::set<std::string> named;
  study_server::Database database(folder / "study.sqlite3");
  // A held file counts as named here, but the second loop asks only the rows of `files` for their
  // file on disk.
  for (const auto& row : database.query("SELECT stored_name FROM files UNION SELECT stored_name FROM held_files")) {
    named.insert(study_server::textOf(row[0]));
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder / "files")) {
    EXPECT_TRUE(named.contains(entry.path().filename().string())) << "a file without a row: " << entry.path();
  }
  for (const auto& row : database.query("SELECT stored_name FROM files")) {
    EXPECT_TRUE(std::filesystem::exists(folder / "files" / study_server::textOf(row[0]))) << "a row without its file";
  }
}

// Rows and files are sorted because neither a SELECT without ORDER BY nor a directory listing
// promises an order; two dumps of the same state must be equal. A row of 1, null and "a" becomes
// "1|NULL|a|". Files count by name and size, not by content.
std::string RepeatRuleTest::everything() {
  study_server::Database database(folder / "study.sqlite3");
  std::string dump;
  for (const auto& table : database.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                          "'sqlite_%' ORDER BY name")) {
    std::vector<std::string> lines;
    for (const auto& row : database.query("SELECT * FROM " + study_server::textOf(table[0]))) {
      std::string line;
      for (const auto& value : row) line += study_server::textOf(value, "NULL") + "|";
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    dump += "[" + study_server::textOf(table[0]) + "]\n";
    for (const auto& line : lines) dump += line + "\n";
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "files")) {
    files.push_back(entry.path().filename().string() + " " + std::to_string(entry.file_size()));
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) dump += file + "\n";
  return dump;
}

void RepeatRuleTest::leaveAsBeforeTheCorrectionRules(const std::string& then) {
  // The server lets go of the database before its tables are altered underneath it.
  server.reset();
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "study.sqlite3").c_str(), &database), SQLITE_OK);
  const auto run = [database](const std::string& sql) {
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
  };
  // The keys' table without the columns the correction rules added, as that server kept it.
  run("DROP INDEX call_keys_by_acts; DROP INDEX call_keys_by_address;");
  // The indexes went first: SQLite refuses to drop a column that an index still uses.
  for (const char* column : {"acts", "correctable", "address", "kept_before_upgrade"}) {
    run(std::string("ALTER TABLE call_keys DROP COLUMN ") + column);
  }
  // Runs between the two schemas, so `then` sees `call_keys` without the four columns and the
  // migrations below meet whatever it wrote.
  run(then);
  // The upgrade to the correction rules, as their migrations carried it out.
  for (const std::string_view migration : study_server::migrations()) {
    // Only the migrations that add these columns run again, in their listed order. What the others
    // made is still in the database, so repeating them would clash with it.
    if (migration.find("ALTER TABLE call_keys ADD COLUMN acts") != std::string_view::npos ||
        migration.find("ALTER TABLE call_keys ADD COLUMN kept_before_upgrade") != std::string_view::npos) {
      run(std::string(migration));
    }
  }
  sqlite3_close(database);
  restart();
}

int RepeatRuleTest::addressStatus(const std::string& url) {
  const auto path = url.find("/pictures/");
  // Whatever stands before "/pictures/" is cut off, so the picture is asked of the server under
  // test whichever host the address names.
  if (path == std::string::npos) return 0;
  return loopbackClient().Get(url.substr(path))->status;
}

void RepeatRuleTest::answerScreening(std::initializer_list<const char*> answers) {
  for (const char* answer : answers) {
    data("POST", "/api/answers/save", {{"forward", "TRUE"}, {"answer", answer}, {"studyId", "1"}});
  }
}
// `fields` is a copy, so a caller can reuse its object for several steps. The three members set
// here replace any of the same name in it.
void RepeatRuleTest::step(const std::string& path, nlohmann::json fields, const char* forward, const std::string& answer) {
  fields["forward"] = forward;
  fields["answer"] = answer;
  fields["answerDescription"] = answer;
  data("POST", path, fields);
}

nlohmann::json surveyStep(const char* answer, const char* forward) {
  return {{"surveyId", "101"}, {"forward", forward}, {"answer", answer}, {"answerDescription", answer}};
}
// On a name found in both, `more` wins: {"answer": "A"} with {"answer": "B"} gives "B".
nlohmann::json withFields(nlohmann::json fields, const nlohmann::json& more) {
  fields.update(more);
  return fields;
}
nlohmann::json screeningStep(const char* answer) { return {{"forward", "TRUE"}, {"answer", answer}, {"studyId", "1"}}; }

std::string photographMarked(char mark) {
  const auto decoded = platform::base64Decode(StudyServerTest::photoBase64()).value();
  std::string bytes(decoded.begin(), decoded.end());
  // A JPEG opens with a two-byte start marker, and the comment segment goes right behind it:
  // marker FF FE, then the length 3, which counts its own two bytes and the mark. The explicit 4
  // is needed because the zero byte would otherwise end the literal early.
  return bytes.substr(0, 2) + std::string("\xFF\xFE\x00\x03", 4) + mark + bytes.substr(2);
}

httplib::MultipartFormDataItems profileForm(const std::string& firstName, const std::string& photo,
                                            const std::string& newPassword, const std::string& lastName,
                                            const std::string& oldPassword) {
  httplib::MultipartFormDataItems form{{"firstName", firstName, "", ""}, {"lastName", lastName, "", ""},
                                       {"newPassword", newPassword, "", ""}};
  // The old password goes along only with a new one, and the file part only with a photograph,
  // while an empty `newPassword` is still sent as a part.
  if (!newPassword.empty()) form.push_back({"oldPassword", oldPassword, "", ""});
  if (!photo.empty()) form.push_back({"file", photo, "image1700000000000.jpg", "application/octet-stream"});
  return form;
}

// Both names are sent either way, but just one signature is filled: the parent's or the patient's,
// as `byParent` says.
nlohmann::json consentBy(const char* parentName, const char* patientName, bool byParent) {
  const std::string signature = StudyServerTest::photoBase64();
  return {{"age", ""},
          {"parentName", parentName},
          {"patientName", patientName},
          {"parentSignature", byParent ? signature : ""},
          {"patientSignature", byParent ? "" : signature}};
}

nlohmann::json healthDays(std::initializer_list<const char*> dates) {
  // Starts as an array so that no dates give [] and not null. The days differ only in their date.
  nlohmann::json days = nlohmann::json::array();
  for (const char* date : dates) days.push_back({{"date", date}, {"steps", "1000"}, {"time", "420:400"}, {"status", "InBed:Asleep"}});
  return days;
}

nlohmann::json registrationOf(const char* email) {
  return {{"email", email}, {"password", "Secret#12"}, {"firstName", "Dana"}, {"lastName", "Demo"},
          {"dateOfBirth", "02/28/1990"}};
}

// The sign-up comes first, as the answers and the photograph are sent for the participant it
// creates.
void approved(RepeatRuleTest& test, const char* born) {
  test.signUp("demo@example.org", "Secret#12", born);
  test.answerScreening({"10101", "10202", "10302", "A moisturiser", "10501"});
  test.data("POST", "/api/images/save-part-image",
            {{"description", "Back"}, {"partImage", StudyServerTest::photoBase64()}});
}

std::string markedBase64(char mark) {
  // The mark is put into the decoded bytes and the whole encoded again, since it lies in the
  // middle of the picture.
  const std::string bytes = photographMarked(mark);
  return platform::base64Encode(platform::Data(bytes.begin(), bytes.end()));
}

Sent signInOf(const char* password) {
  // The final `true` keeps the bearer off the call even when the fixture holds a token.
  return {"/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", password}}, {}, true};
}

}  // namespace study_server_test
