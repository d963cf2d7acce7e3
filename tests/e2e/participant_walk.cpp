#include "tests/e2e/participant_walk.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/foundation/app_folders.h"
#include "platform/security/keychain.h"
#include "src/base/session_store.h"
#include "tests/support/snapshot_folder.h"

namespace e2e {

void ParticipantWalkTest::SetUp() {
  std::random_device random;
  folder = std::filesystem::temp_directory_path() / ("velm-walk-" + std::to_string(random()));
  std::filesystem::create_directories(folder / "phone");
  server = std::make_unique<testing_support::StudyServerProcess>(
      testing_support::studyServerProgram(), folder / "server",
      std::vector<std::string>{"--demo-code", verificationCode, "--approval-delay", std::to_string(approvalDelaySeconds)});
  ASSERT_TRUE(server->start()) << server->console();
}

void ParticipantWalkTest::TearDown() {
  server.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

int ParticipantWalkTest::walk(const std::string& script) {
  const auto file = folder / "walk.txt";
  std::ofstream(file) << script;
  const std::string base = server->baseURL();
  const std::string environment =
      "VELM_DATA_DIR='" + (folder / "phone").string() + "' VELM_API_BASE_URL=" + base +
      "/api/ VELM_DEVELOPMENT_BASE_URL=" + base + "/api/ VELM_STUDY_ACCESS_CODE=" + accessCode +
      " VELM_IMAGE_QUALITY_URL=" + base + "/quality/ VELM_IMAGE_QUALITY_USER=demo VELM_IMAGE_QUALITY_SECRET=demo" +
      " VELM_WEATHER_BASE_URL=" + base + "/weather/ VELM_WEATHER_API_KEY=demo VELM_LOCATION=51.5,-0.12";
  FILE* program = popen((environment + " '" + std::string(VELM_APP_PROGRAM) + "' --script '" + file.string() + "' 2>&1")
                            .c_str(),
                        "r");
  if (!program) return -1;
  output.clear();
  char buffer[4096];
  while (const std::size_t read = fread(buffer, 1, sizeof buffer, program)) output.append(buffer, read);
  const int status = pclose(program);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ParticipantWalkTest::picture(const std::string& step) const {
  return testing_support::snapshotPath(folder, "walk-" + step).string();
}

std::string ParticipantWalkTest::screenAfter(const std::string& after) const {
  const auto start = output.find("> " + after + "\n");
  if (start == std::string::npos) return "";
  const auto end = output.find("\n> ", start + 1);
  return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool ParticipantWalkTest::waitForApproval() const {
  // The program's own session, as it stored it on the phone: the study status it would ask for
  // with Reload. A session of the test's own would end the program's at its verification.
  platform::AppFolders::setDataRoot(folder / "phone");
  platform::Keychain::resetStandard();
  const std::string token = app::SessionStore::accessToken();
  if (token.empty()) return false;
  httplib::Client client("127.0.0.1", server->port());
  const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (const auto status = client.Get("/api/patient/getPatientStudyStatus", bearer); status && status->status == 200) {
      const auto body = nlohmann::json::parse(status->body, nullptr, false);
      if (body.contains("data") && body["data"].value("status", std::string()) == "ENROLLED") return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace e2e
