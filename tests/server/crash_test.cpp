// A server killed in the middle of writes keeps every write it confirmed.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "platform/security/base64.h"
#include "server/database.h"
#include "tests/server/study_server_fixture.h"
#include "tests/support/study_server_process.h"

namespace study_server_test {
namespace {

using nlohmann::json;
using testing_support::StudyServerProcess;

// Returns the session token, or "" when the account call or the code check fails, so callers need
// only test for an empty string. Both modes send the same account: a test registers it once, then
// authenticates after the restart, which works only if the registration outlived the kill.
std::string signIn(const StudyServerProcess& server, bool newAccount) {
  httplib::Client client = patientClient(server.port());
  const json account{{"email", "crash@example.org"}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}};
  auto reply = client.Post(newAccount ? "/api/qir/registerUser" : "/api/qir/authenticate", account.dump(),
                           "application/json");
  if (!reply || reply->status != 200) return "";
  const std::string token = json::parse(reply->body)["data"]["authToken"].get<std::string>();
  const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
  client.Post("/api/otp/sendOtp?type=email", bearer, "", "application/json");
  // The code must match the value each test passes after --demo-code. Only this reply decides the
  // result, as the reply to sendOtp is not looked at.
  auto verified = client.Post("/api/otp/verifyOtp", bearer, json{{"code", "2468"}}.dump(), "application/json");
  return verified && verified->status == 200 ? token : "";
}

TEST(StudyServerCrashTest, AKillMidWriteLosesNothingConfirmed) {
  std::random_device random;
  // The random suffix keeps data from another run out of this one. A failed ASSERT returns before
  // remove_all, so the folder then stays on disk.
  const auto folder = std::filesystem::temp_directory_path() / ("velm-crash-" + std::to_string(random()));
  StudyServerProcess server(testing_support::studyServerProgram(), folder, {"--demo-code", "2468"});
  ASSERT_TRUE(server.start()) << server.console();
  const std::string token = signIn(server, true);
  ASSERT_FALSE(token.empty());

  // Guards confirmed, which the four writers and the waiting loop share; killed is atomic and is
  // read without it.
  std::mutex lock;
  std::set<std::string> confirmed;
  std::atomic<bool> killed = false;
  std::vector<std::thread> writers;
  const std::string attachment = StudyServerTest::photoBase64();
  const platform::Data bytes = platform::base64Decode(attachment).value();
  const std::string picture(bytes.begin(), bytes.end());
  for (int writer = 0; writer < 4; ++writer) {
    // The writer number is captured by value because the loop changes it while the threads run.
    // Each thread has a client of its own, so up to four saves are under way at once.
    writers.emplace_back([&, writer] {
      httplib::Client client = patientClient(server.port());
      for (int i = 0; !killed; ++i) {
        // Titles are unique across threads, such as 2-5 for the sixth ticket of writer 2, so the
        // set merges no two tickets.
        const std::string title = std::to_string(writer) + "-" + std::to_string(i);
        const json ticket{{"title", title}, {"description", "written before the crash"}, {"attachment", attachment}};
        auto reply = client.Post("/api/suggestionTicket/saveSuggestionTicket",
                                 {{"Authorization", "Bearer " + token}}, ticket.dump(), "application/json");
        // A title counts only once its 200 has arrived. A save cut off by the kill has no reply
        // and stays out of the set, whether or not its ticket was stored.
        if (reply && reply->status == 200) {
          std::lock_guard guard(lock);
          confirmed.insert(title);
        }
      }
    });
  }
  while (true) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Held only within one turn of the loop, so the writers can record titles during the next
    // sleep.
    std::lock_guard guard(lock);
    if (confirmed.size() >= 200) break;
  }
  // The kill comes before the flag. The other way round, the writers could finish their calls and
  // stop, and the kill would strike an idle server.
  server.kill();
  killed = true;
  // After the joins nobody changes confirmed, so the check at the end reads it without the lock.
  for (auto& writer : writers) writer.join();

  ASSERT_TRUE(server.start()) << server.console();
  const std::string again = signIn(server, false);
  ASSERT_FALSE(again.empty());
  httplib::Client client = patientClient(server.port());
  auto list = client.Get("/api/suggestionTicket/getAllSuggestionTicket", {{"Authorization", "Bearer " + again}});
  ASSERT_TRUE(list && list->status == 200);
  // May hold more than confirmed, since a ticket can be committed and its reply lost. Each stored
  // ticket must still have its whole attachment, confirmed or not.
  std::set<std::string> stored;
  const json tickets = json::parse(list->body)["data"];
  for (const auto& ticket : tickets) {
    stored.insert(ticket["title"].get<std::string>());
    auto file = client.Get("/api/suggestionTicket/getTicketAttachment?imagePath=" + ticket["attachment"].get<std::string>(),
                           {{"Authorization", "Bearer " + again}});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200) << "a stored ticket's attachment is whole";
    EXPECT_EQ(file->body, picture);
  }
  // Checked in one direction only: a stored title that was never confirmed is no failure.
  for (const auto& title : confirmed) EXPECT_TRUE(stored.contains(title)) << title;
  server.stop();
  std::filesystem::remove_all(folder);
}

// Lists the direct entries in no set order. It throws if the folder does not exist, so the folder
// must be there even when no file is expected in it.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// The server killed between a ticket's attached file and its row, and between its row and the
// transaction's commit: the start after finds no file that no row names, and no row.
TEST(StudyServerCrashTest, AKillBetweenAFileAndItsRowLeavesNeitherAfterTheRestart) {
  for (const char* point : {"file-written", "file-named"}) {
    SCOPED_TRACE(point);
    std::random_device random;
    const auto folder = std::filesystem::temp_directory_path() / ("velm-crash-" + std::to_string(random()));
    StudyServerProcess server(testing_support::studyServerProgram(), folder, {"--demo-code", "2468"});
    // Set only around the first start, since the process takes its environment as it is launched;
    // the restart below must run without the stop. It is unset before the ASSERT, so that a failed
    // start does not leave it set for later tests.
    setenv("VELM_STUDY_SERVER_STOP_AT", point, 1);
    const bool started = server.start();
    unsetenv("VELM_STUDY_SERVER_STOP_AT");
    ASSERT_TRUE(started) << server.console();
    const std::string token = signIn(server, true);
    ASSERT_FALSE(token.empty());
    httplib::Client client("127.0.0.1", server.port());
    const json ticket{{"title", "Arm"}, {"description", "A rash"}, {"attachment", StudyServerTest::photoBase64()}};
    const auto reply = client.Post("/api/suggestionTicket/saveSuggestionTicket", {{"Authorization", "Bearer " + token}},
                                   ticket.dump(), "application/json");
    EXPECT_FALSE(reply) << "the server stopped at " << point;
    server.kill();
    // Counted before the restart, which is expected to remove the file. Without this check, the
    // empty folder afterwards would also pass if no file had ever been written.
    EXPECT_EQ(filesIn(folder / "files").size(), 1u) << "the file was written whole before the stop";

    ASSERT_TRUE(server.start()) << server.console();
    EXPECT_TRUE(filesIn(folder / "files").empty()) << "no row names it";
    const std::string again = signIn(server, false);
    httplib::Client restarted("127.0.0.1", server.port());
    auto listed = restarted.Get("/api/suggestionTicket/getAllSuggestionTicket", {{"Authorization", "Bearer " + again}});
    ASSERT_TRUE(listed && listed->status == 200);
    EXPECT_TRUE(json::parse(listed->body)["data"].empty());
    server.stop();
    // Looks in the table itself, because the list of tickets would not show a leftover row in
    // files. The server is stopped first.
    EXPECT_TRUE(study_server::Database(folder / "study.sqlite3").query("SELECT 1 FROM files").empty());
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace study_server_test
