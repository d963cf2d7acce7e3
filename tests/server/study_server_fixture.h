#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/study_server.h"

namespace study_server_test {

// A study server in the test process on a free loopback port, its data in a fresh folder, the
// verification code fixed and approval at once. `restart` stops it and starts a new one on the
// same folder.
class StudyServerTest : public ::testing::Test {
 public:
  static constexpr const char* code = "2468";
  // A small JPEG photograph, Base64 as the app sends it.
  static std::string photoBase64();
  // The bytes of an MPEG-4 AAC recording of that many seconds, as the app's recorder writes it.
  static std::string recordingBytes(double seconds);

 protected:

  void SetUp() override;
  void TearDown() override;
  void restart();

  // A call over HTTP with the current bearer token; the reply's status and body.
  httplib::Result call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr);
  // The "data" of a call's reply, failing the test when the call did not succeed.
  nlohmann::json data(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr);

  // Signs up or signs in a participant and verifies the code, as the app does; the token is
  // kept for the next calls.
  void signUp(const std::string& email = "demo@example.org", const std::string& password = "secret-12",
              const std::string& dateOfBirth = "");
  void signIn(const std::string& email = "demo@example.org", const std::string& password = "secret-12");
  // Answers every screening question, sends a screening photograph and, approved at once,
  // signs an adult's consent.
  void enrol();

  int approvalDelaySeconds = 0;
  study_server::ConnectionLimits connectionLimits;
  std::int64_t participantStorageBytes = study_server::ServerSettings{}.participantStorageBytes;
  std::filesystem::path folder;
  std::string token;
  std::string console;
  std::unique_ptr<study_server::StudyServer> server;
};

}  // namespace study_server_test
