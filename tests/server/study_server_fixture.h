#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "server/pictures.h"
#include "server/study_server.h"

namespace study_server_test {

// A client of the server on `port` that waits the patience of the server tests for every reply.
httplib::Client patientClient(int port);

// A JPEG of a fixed gradient as libjpeg writes it: `width` by `height` pixels given as `given`
// samples, kept in `kept`, progressive when asked.
struct JpegRecipe {
  int width = 64;
  int height = 48;
  J_COLOR_SPACE given = JCS_RGB;
  J_COLOR_SPACE kept = JCS_YCbCr;
  bool progressive = false;
};
std::string encodedJpeg(const JpegRecipe& recipe);

// Enrols the participant whose `bearer` a client of a server process carries, as `enrol(false)`
// does: what only an enrolled participant sends needs it. Whether every call succeeded.
bool enrolOver(httplib::Client& client, const httplib::Headers& bearer);

// A connection to the server on `port` from a loopback address of its own (127.0.0.1 unless
// named). A `window` of bytes, when given, bounds what the connection takes in before it is read.
int loopbackConnection(int port, const char* source = "127.0.0.1", int window = 0);

// A study server in the test process on a free loopback port, its data in a fresh folder, the
// verification code fixed and approval at once. `restart` stops it and starts a new one on the
// same folder.
class StudyServerTest : public ::testing::Test {
 public:
  static constexpr const char* code = "2468";
  // The demo screening answered as the app answers it, question by question: a choice of each
  // question's own (a doctor's diagnosis, 1 to 5 years, arms or hands), words, "A little".
  static constexpr const char* screeningAnswers[] = {"10101", "10202", "10302", "A moisturiser", "10501"};

  // A small JPEG photograph, Base64 as the app sends it: one camera shot, the same bytes on every
  // call, as the same photograph sent again is. Another photograph is another shot.
  static std::string photoBase64();
  // How long a test waits for a reply or for the server to act: far beyond what the slowest,
  // busiest machine takes, so that a test waits for the work and never for a clock.
  static constexpr std::chrono::seconds patience{600};
  // A socket's reads wait the patience for the server's reply.
  static void waitForReplies(int socket);
  // Whether `condition` came to hold within the patience, asked again every few milliseconds.
  static bool eventually(const std::function<bool()>& condition);
  // The bytes of an MPEG-4 AAC recording of that many seconds, as the app's recorder writes it.
  static std::string recordingBytes(double seconds);

  // A call the server must refuse with a 400 naming `message`.
  struct RefusedCall {
    const char* what;
    const char* path;
    nlohmann::json body;
    std::string message;
  };
  // Posts each call with the participant's token and checks its refusal and reason.
  void expectRefused(const std::vector<RefusedCall>& calls);

  // Takes every picture turn, as large pictures being checked do, until it is released or gone.
  class PictureTurnsHeld {
   public:
    explicit PictureTurnsHeld(study_server::DecodingTurns& turns, int count = 4);
    ~PictureTurnsHeld() { release(); }
    void release();

   private:
    std::promise<void> release_;
    std::vector<std::thread> holders_;
    bool released_ = false;
  };

 protected:
  void SetUp() override;
  void TearDown() override;
  void restart();

  // A client of this server that waits the patience for every reply.
  httplib::Client loopbackClient() const { return patientClient(server->port()); }
  // A call over HTTP with the current bearer token and the headers `told`; the reply's status and body.
  httplib::Result call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
                       const httplib::Headers& told = {});
  // The "data" of a call's reply, failing the test when the call did not succeed.
  nlohmann::json data(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr);

  // Signs up or signs in a participant and verifies the code, as the app does; the token is
  // kept for the next calls.
  void signUp(const std::string& email = "demo@example.org", const std::string& password = "Secret#12",
              const std::string& dateOfBirth = "02/28/1990");
  void signIn(const std::string& email = "demo@example.org", const std::string& password = "Secret#12");
  // Answers every screening question, sends a screening photograph (unless not `photographed`:
  // the photographs are optional) and, approved at once, signs an adult's consent.
  void enrol(bool photographed = true);
  // Answers every screening question: the screening photographs come after them.
  void answerEveryScreeningQuestion();
  // Every guided view of the week's photograph task, so that its head-area estimate is due.
  void photographTheWeeksViews();

  // `loopbackConnection` to this test's server.
  int connectFrom(const char* source = "127.0.0.1", int window = 0) {
    return loopbackConnection(server->port(), source, window);
  }
  // Whether the server has ended the connection (after whatever answer it sent), waiting at most
  // `wait` for it to.
  static bool endedByServer(int socket, std::chrono::milliseconds wait);

  // The loopback address `call` comes from, as a participant's phone or a stranger's.
  std::string callerAddress = "127.0.0.1";
  int approvalDelaySeconds = 0;
  study_server::ConnectionLimits connectionLimits;
  std::vector<std::string> trustedProxies;
  std::int64_t participantStorageBytes = study_server::ServerSettings{}.participantStorageBytes;
  // The zone whose midnights split the study's days; empty: the machine's.
  std::string zone;
  std::filesystem::path folder;
  std::string token;
  std::string console;
  std::unique_ptr<study_server::StudyServer> server;
};

}  // namespace study_server_test
