// The server's files: the owner's only wherever its folder is, named beyond guessing, read outside
// the lock the calls share, and a full disk fails the calls that write without stopping the
// server or losing what it confirmed.
#include <gtest/gtest.h>
#include <httplib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <thread>

#include "platform/graphics/cg_image.h"
#include "platform/graphics/image.h"
#include "platform/security/base64.h"
#include "tests/server/study_server_fixture.h"
#include "tests/support/study_server_process.h"

namespace study_server_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::perms permissionsOf(const fs::path& path) { return fs::status(path).permissions(); }

class StudyServerFilesTest : public StudyServerTest {};

// A square picture of noise, which JPEG cannot make small (some 1.5 bytes a pixel), in Base64.
std::string noisePicture(std::size_t side) {
  std::mt19937 noise(7);
  platform::Data pixels(side * side * 4);
  for (auto& byte : pixels) byte = static_cast<std::uint8_t>(noise());
  return platform::base64Encode(
      platform::UIImage::withCGImage(platform::CGImage::create(side, side, std::move(pixels), side * 4))->jpegData(1.0));
}

// A participant signed up, verified and enrolled on the server process: the header their calls
// carry.
httplib::Headers signedUpOn(const testing_support::StudyServerProcess& server) {
  httplib::Client client = patientClient(server.port());
  const json account{{"email", "full@example.org"}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}};
  auto signedUp = client.Post("/api/qir/registerUser", account.dump(), "application/json");
  if (!signedUp || signedUp->status != 200) return {};
  const httplib::Headers bearer{
      {"Authorization", "Bearer " + json::parse(signedUp->body)["data"]["authToken"].get<std::string>()}};
  client.Post("/api/otp/sendOtp?type=email", bearer, "", "application/json");
  const auto verified = client.Post("/api/otp/verifyOtp", bearer, json{{"code", "2468"}}.dump(), "application/json");
  return verified && verified->status == 200 && enrolOver(client, bearer) ? bearer : httplib::Headers{};
}

TEST_F(StudyServerFilesTest, FoldersAndFilesAreTheOwnersOnlyWhereverTheDataFolderIs) {
  // A data folder two levels below a folder that is readable by all.
  const fs::path outside = folder / "elsewhere";
  fs::create_directories(outside);
  fs::permissions(outside, fs::perms::all, fs::perm_options::replace);
  folder = outside / "velm" / "server";
  restart();
  signUp();
  data("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", "Camera"}, {"description", "Dark"}, {"attachment", photoBase64()}});

  for (const fs::path& made : {outside / "velm", folder, folder / "files"}) {
    EXPECT_EQ(permissionsOf(made), fs::perms::owner_all) << made;
  }
  const auto ownerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
  for (const char* file : {"study.sqlite3", "study.sqlite3-wal", "study.sqlite3-shm"}) {
    EXPECT_EQ(permissionsOf(folder / file), ownerReadWrite) << file;
  }
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(folder / "files")) {
    EXPECT_EQ(permissionsOf(entry.path()), ownerReadWrite) << entry.path();
    ++pictures;
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(permissionsOf(outside), fs::perms::all) << "a folder that was there is left as it was";
  folder = outside.parent_path();
}

// A file the server cannot write whole (a full disk, a size limit) leaves nothing behind: the
// call fails, and the folder holds only files that rows name.
TEST_F(StudyServerFilesTest, AFileThatCannotBeWrittenWholeLeavesNothingBehind) {
  signUp();
  data("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", "Small"}, {"description", "Fits"}, {"attachment", photoBase64()}});
  const std::string large = noisePicture(1200);
  ASSERT_GT(large.size(), 2u * 1024 * 1024 * 4 / 3);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // Writes past 1 MiB fail in this process as on a full disk; the signal would end the test.
  const auto signal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  limited.rlim_cur = 1024 * 1024;
  setrlimit(RLIMIT_FSIZE, &limited);
  const auto reply = call("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", "Large"}, {"description", "Too large"}, {"attachment", large}});
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, signal);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 507);
  EXPECT_EQ(json::parse(reply->body)["error"]["message"],
            "The study's server has no room to store this now. Please try again later.");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder / "files")) files.push_back(entry.path().filename().string());
  ASSERT_EQ(files.size(), 1u) << files.back();
  EXPECT_FALSE(files[0].ends_with(".partial"));
  EXPECT_EQ(data("GET", "/api/suggestionTicket/getAllSuggestionTicket").size(), 1u);

  // What a crash left half written goes at the next start.
  std::ofstream(folder / "files" / "ticket_1_00000000000000aa.jpg.partial") << "half";
  restart();
  EXPECT_FALSE(fs::exists(folder / "files" / "ticket_1_00000000000000aa.jpg.partial"));
  EXPECT_TRUE(fs::exists(folder / "files" / files[0]));
}

// SQLite rolls a transaction back itself after some failures, a full disk among them; the
// transaction left behind must not roll back again and throw out of its destructor.
TEST(StudyServerDatabaseTest, ATransactionSQLiteHasAlreadyRolledBackEndsQuietly) {
  std::random_device random;
  const fs::path folder = fs::temp_directory_path() / ("velm-database-" + std::to_string(random()));
  fs::create_directories(folder);
  {
    study_server::Database database(folder / "study.sqlite3");
    EXPECT_THROW(
        {
          study_server::Transaction transaction(database);
          database.run("INSERT INTO studies (id, title, description, consent_html) VALUES (7, 'a', 'b', 'c')");
          database.script("ROLLBACK;");
          throw study_server::DatabaseError("database or disk is full");
        },
        study_server::DatabaseError);
    {
      study_server::Transaction transaction(database);
      database.script("ROLLBACK;");
    }
    study_server::Transaction transaction(database);
    database.run("INSERT INTO studies (id, title, description, consent_html) VALUES (8, 'a', 'b', 'c')");
    transaction.commit();
    EXPECT_EQ(database.query("SELECT id FROM studies WHERE id IN (7, 8)").size(), 1u);
  }
  fs::remove_all(folder);
}

// A stored file that cannot be read yet (here a pipe nobody writes to) holds only its own
// fetch: the others' calls are answered meanwhile, because a file is read after the lock.
TEST_F(StudyServerFilesTest, AFileBeingReadHoldsNoOtherCall) {
  signUp();
  data("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", "Camera"}, {"description", "Dark"}, {"attachment", photoBase64()}});
  const std::string name = data("GET", "/api/suggestionTicket/getAllSuggestionTicket")[0]["attachment"];
  EXPECT_TRUE(std::regex_match(name, std::regex("ticket_1_[0-9a-f]{32}\\.jpg"))) << name << ": 128 random bits";
  const fs::path stored = folder / "files" / name;
  fs::remove(stored);
  ASSERT_EQ(mkfifo(stored.c_str(), 0600), 0);

  std::thread fetch([&] {
    httplib::Client client = loopbackClient();
    client.Get("/api/suggestionTicket/getTicketAttachment?imagePath=" + name, {{"Authorization", "Bearer " + token}});
  });
  // Once the server has the pipe open for reading, a writer may open it without waiting.
  int writer = -1;
  EXPECT_TRUE(eventually([&] { return (writer = open(stored.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }))
      << "the server never opened the file";

  httplib::Client client = loopbackClient();
  const auto listed = client.Get("/api/suggestionTicket/getAllSuggestionTicket", {{"Authorization", "Bearer " + token}});
  EXPECT_TRUE(listed && listed->status == 200) << "a listing waits for the file being read";
  if (writer >= 0) close(writer);
  fetch.join();
}

// The server in a file system of its own of 3 MiB, when the test may make one (a mount in a
// user namespace of its own).
TEST(StudyServerFullDiskTest, AFullDiskFailsTheUploadAndTheServerAnswersOn) {
  std::random_device random;
  const fs::path folder = fs::temp_directory_path() / ("velm-full-disk-" + std::to_string(random()));
  fs::create_directories(folder);
  const auto wrapper = testing_support::smallDiskWrapper(folder, "3m");
  if (!wrapper) {
    fs::remove_all(folder);
    GTEST_SKIP() << "no small file system can be made here";
  }
  testing_support::StudyServerProcess server(*wrapper, folder / "server",
                                             {testing_support::studyServerProgram().string(), "--demo-code", "2468",
                                              "--approval-delay", "0"});
  ASSERT_TRUE(server.start()) << server.console();
  const httplib::Headers bearer = signedUpOn(server);
  ASSERT_FALSE(bearer.empty()) << server.console();
  httplib::Client client = patientClient(server.port());

  // Uploads of four days of health data, 256 KiB each (in the two text fields of a day, 32 KiB
  // each, within the longest text a field keeps), until the disk is full.
  std::string measure;
  for (int word = 0; word < 16 * 1024; ++word) measure += "x ";
  int confirmed = 0;
  bool full = false;
  for (int upload = 0; upload < 40 && !full; ++upload) {
    json days = json::array();
    // Days of their own: a day sent again takes the place of the one kept.
    for (int day = 0; day < 4; ++day) {
      const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} +
                                             std::chrono::days{upload * 4 + day}};
      char text[16];
      std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                    static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
      json record{{"date", text}};
      for (const char* field : {"status", "studyId"}) record[field] = measure;
      days.push_back(record);
    }
    auto reply = client.Post("/api/appleHealth/saveAppleHeathAndSleepData", bearer, days.dump(), "application/json");
    ASSERT_TRUE(reply) << "the server stopped answering: " << server.console();
    if (reply->status == 200) confirmed += 4;
    full = reply->status != 200;
    EXPECT_TRUE(reply->status == 200 || reply->status == 507) << reply->status << " " << reply->body;
  }
  EXPECT_TRUE(full) << "the disk never filled";
  auto listed = client.Get("/api/appleHealth/getPatientAppleHeathInfo/1/week", bearer);
  ASSERT_TRUE(listed) << "the server stopped answering: " << server.console();
  EXPECT_EQ(listed->status, 200);
  EXPECT_EQ(json::parse(listed->body)["data"].size(), static_cast<std::size_t>(confirmed)) << "each confirmed day kept";
  server.stop();
  fs::remove_all(folder);
}

// The server process under a file-size limit of 4 MiB (`ulimit -f`), a participant signed up.
class StudyServerFileSizeLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.limitFileSize(4 * 1024 * 1024);
    ASSERT_TRUE(server.start()) << server.console();
    bearer = signedUpOn(server);
    ASSERT_FALSE(bearer.empty()) << server.console();
  }
  void TearDown() override {
    server.stop();
    fs::remove_all(folder);
  }
  static fs::path freshFolder() {
    std::random_device random;
    return fs::temp_directory_path() / ("velm-file-size-" + std::to_string(random()));
  }

  const fs::path folder = freshFolder();
  testing_support::StudyServerProcess server{testing_support::studyServerProgram(), folder, {"--demo-code", "2468", "--approval-delay", "0"}};
  httplib::Headers bearer;
  static constexpr const char* full = "The study's server has no room to store this now. Please try again later.";
};

// A picture past the limit fails its write, which is answered as a full disk, and the server
// answers on with nothing half written.
TEST_F(StudyServerFileSizeLimitTest, APicturePastItFailsTheUploadAndTheServerAnswersOn) {
  httplib::Client client = patientClient(server.port());
  const std::string large = noisePicture(2000);
  ASSERT_GT(large.size(), 5'000'000u * 4 / 3) << "a picture of over 5 MB";
  // The consent's signature is kept before.
  const auto filesKept = [&] { return std::distance(fs::directory_iterator(folder / "files"), fs::directory_iterator{}); };
  const auto signature = filesKept();
  const auto reply = client.Post("/api/suggestionTicket/saveSuggestionTicket", bearer,
                                 json{{"title", "Large"}, {"description", "Too large"}, {"attachment", large}}.dump(), "application/json");
  ASSERT_TRUE(reply) << "no answer: " << server.console();
  EXPECT_EQ(reply->status, 507);
  EXPECT_EQ(json::parse(reply->body)["error"]["message"], full);
  EXPECT_TRUE(server.running());
  EXPECT_EQ(filesKept(), signature) << "nothing half written";
  const auto listed = client.Get("/api/suggestionTicket/getAllSuggestionTicket", bearer);
  ASSERT_TRUE(listed) << "the server stopped answering: " << server.console();
  EXPECT_EQ(listed->status, 200);
  EXPECT_TRUE(json::parse(listed->body)["data"].empty());
}

// The database growing with notes until the limit: SQLite fails the write with an I/O error
// whose cause is the limit, which is answered as a full disk. A smaller write after it (a wrong
// password, a note's correction) is carried out while it fits and answered as a full disk when
// it does not, never as a fault; every note confirmed is kept, and the server answers on.
TEST_F(StudyServerFileSizeLimitTest, ADatabasePastItIsAnsweredAsAFullDisk) {
  httplib::Client client = patientClient(server.port());
  const auto post = [&](const std::string& path, const json& body, const std::string& key) {
    httplib::Headers headers = bearer;
    headers.emplace("Idempotency-Key", key);
    return client.Post(path, headers, body.dump(), "application/json");
  };
  const std::string noteText(60'000, 'x');
  const std::string notePath = "/api/userTextDiary/saveUserTextDiary";
  int confirmed = 0;
  int status = 200;
  for (int note = 0; note < 200 && status == 200; ++note) {
    const auto reply = post(notePath, {{"title", "Night " + std::to_string(note)}, {"text", noteText}},
                            "note-" + std::to_string(note));
    ASSERT_TRUE(reply) << "the server stopped answering: " << server.console();
    status = reply->status;
    if (status == 200) ++confirmed;
    if (status == 507) {
      EXPECT_EQ(json::parse(reply->body)["error"]["message"], full);
    }
  }
  ASSERT_EQ(status, 507) << "the database never reached the limit: " << server.console();

  const auto wrongPassword =
      client.Post("/api/qir/authenticate", json{{"email", "full@example.org"}, {"password", "Guess#1"}}.dump(), "application/json");
  ASSERT_TRUE(wrongPassword);
  EXPECT_TRUE(wrongPassword->status == 401 || wrongPassword->status == 507) << wrongPassword->body;
  const auto correction = post(notePath, {{"title", "Night 0"}, {"text", "Short"}}, "note-0");
  ASSERT_TRUE(correction);
  EXPECT_TRUE(correction->status == 200 || correction->status == 507) << correction->body;
  EXPECT_TRUE(server.running());
  const auto listed = client.Get("/api/userTextDiary/getUserTextDiaries/1", bearer);
  ASSERT_TRUE(listed) << "the server stopped answering: " << server.console();
  EXPECT_EQ(listed->status, 200);
  EXPECT_EQ(json::parse(listed->body)["data"].size(), static_cast<std::size_t>(confirmed)) << "each confirmed note kept";
}

}  // namespace
}  // namespace study_server_test
