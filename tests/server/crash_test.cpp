// A server killed in the middle of writes keeps every write it confirmed.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "tests/server/study_server_fixture.h"
#include "tests/support/study_server_process.h"

namespace study_server_test {
namespace {

using nlohmann::json;
using testing_support::StudyServerProcess;

std::string signIn(const StudyServerProcess& server, bool newAccount) {
  httplib::Client client = patientClient(server.port());
  const json account{{"email", "crash@example.org"}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}};
  auto reply = client.Post(newAccount ? "/api/qir/registerUser" : "/api/qir/authenticate", account.dump(),
                           "application/json");
  if (!reply || reply->status != 200) return "";
  const std::string token = json::parse(reply->body)["data"]["authToken"].get<std::string>();
  const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
  client.Post("/api/otp/sendOtp?type=email", bearer, "", "application/json");
  auto verified = client.Post("/api/otp/verifyOtp", bearer, json{{"code", "2468"}}.dump(), "application/json");
  return verified && verified->status == 200 ? token : "";
}

TEST(StudyServerCrashTest, AKillMidWriteLosesNothingConfirmed) {
  std::random_device random;
  const auto folder = std::filesystem::temp_directory_path() / ("velm-crash-" + std::to_string(random()));
  StudyServerProcess server(testing_support::studyServerProgram(), folder, {"--demo-code", "2468"});
  ASSERT_TRUE(server.start()) << server.console();
  const std::string token = signIn(server, true);
  ASSERT_FALSE(token.empty());

  std::mutex lock;
  std::set<std::string> confirmed;
  std::atomic<bool> killed = false;
  std::vector<std::thread> writers;
  // Base64 of bytes that begin as a JPEG does: stored as a file.
  const std::string attachment = "/9j/" + std::string(4092, 'A');
  for (int writer = 0; writer < 4; ++writer) {
    writers.emplace_back([&, writer] {
      httplib::Client client = patientClient(server.port());
      for (int i = 0; !killed; ++i) {
        const std::string title = std::to_string(writer) + "-" + std::to_string(i);
        const json ticket{{"title", title}, {"description", "written before the crash"}, {"attachment", attachment}};
        auto reply = client.Post("/api/suggestionTicket/saveSuggestionTicket",
                                 {{"Authorization", "Bearer " + token}}, ticket.dump(), "application/json");
        if (reply && reply->status == 200) {
          std::lock_guard guard(lock);
          confirmed.insert(title);
        }
      }
    });
  }
  while (true) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard guard(lock);
    if (confirmed.size() >= 200) break;
  }
  server.kill();
  killed = true;
  for (auto& writer : writers) writer.join();

  ASSERT_TRUE(server.start()) << server.console();
  const std::string again = signIn(server, false);
  ASSERT_FALSE(again.empty());
  httplib::Client client = patientClient(server.port());
  auto list = client.Get("/api/suggestionTicket/getAllSuggestionTicket", {{"Authorization", "Bearer " + again}});
  ASSERT_TRUE(list && list->status == 200);
  std::set<std::string> stored;
  const json tickets = json::parse(list->body)["data"];
  for (const auto& ticket : tickets) {
    stored.insert(ticket["title"].get<std::string>());
    auto file = client.Get("/api/suggestionTicket/getTicketAttachment?imagePath=" + ticket["attachment"].get<std::string>(),
                           {{"Authorization", "Bearer " + again}});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200) << "a stored ticket's attachment is whole";
    EXPECT_EQ(file->body.size(), 3072u);
  }
  for (const auto& title : confirmed) EXPECT_TRUE(stored.contains(title)) << title;
  server.stop();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace study_server_test
