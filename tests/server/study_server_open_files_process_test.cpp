// velm-study-server as a process of its own, started at a limit of 1,024 open files as a shell
// commonly leaves it, beside a flood of slow sign-in bodies from sixteen addresses of 64: it sizes
// its bound on connections from the descriptors it has, or raises the limit where the hard limit
// allows, and a participant's calls are answered all the while, each refused place a flood's
// connection rather than a participant's call short of a descriptor (every task list and every
// photo-diary entry once failed with a 503 there).
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/study_server_fixture.h"
#include "tests/support/study_server_process.h"

namespace study_server_test {
namespace {

using nlohmann::json;
using testing_support::StudyServerProcess;

constexpr int floodAddresses = 16;
constexpr int perAddress = 64;

// The server program started by `prlimit` at `soft` open files and a hard limit of `hard`.
std::filesystem::path limitedProgram(const std::filesystem::path& folder, rlim_t soft, rlim_t hard) {
  const auto wrapper = folder / "limited-server";
  std::filesystem::create_directories(folder);
  std::ofstream(wrapper) << "#!/bin/sh\nexec prlimit --nofile=" << soft << ":" << hard << " -- "
                         << testing_support::studyServerProgram().string() << " \"$@\"\n";
  std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
  return wrapper;
}

// Slow sign-in bodies from 127.0.7.1 onwards, each told to go on or refused, then sending a byte a
// second for as long as the flood lasts: too slow for a body's floor rate, never silent.
class SlowBodyFlood {
 public:
  explicit SlowBodyFlood(int port) {
    const std::string head =
        "POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: 1000000\r\nExpect: 100-continue\r\n\r\n";
    for (int i = 0; i < floodAddresses * perAddress; ++i) {
      const std::string source = "127.0.7." + std::to_string(1 + i % floodAddresses);
      const int socket = loopbackConnection(port, source.c_str());
      send(socket, head.data(), head.size(), MSG_NOSIGNAL);
      sockets_.push_back(socket);
    }
    // Each is answered as the server takes it in or refuses it.
    for (const int socket : sockets_) {
      StudyServerTest::waitForReplies(socket);
      char line[16] = "";
      const ssize_t got = recv(socket, line, sizeof line - 1, 0);
      if (got > 0 && std::string(line).starts_with("HTTP/1.1 100")) ++held_;
    }
    trickle_ = std::thread([this] {
      while (!stopped_) {
        for (const int socket : sockets_) send(socket, " ", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        std::this_thread::sleep_for(std::chrono::seconds(1));
      }
    });
  }
  ~SlowBodyFlood() {
    stopped_ = true;
    trickle_.join();
    for (const int socket : sockets_) close(socket);
  }
  int held() const { return held_; }

 private:
  std::vector<int> sockets_;
  int held_ = 0;
  std::atomic<bool> stopped_ = false;
  std::thread trickle_;
};

TEST(StudyServerOpenFilesProcessTest, AParticipantsCallsAreAnsweredBesideAFloodAtAThousandOpenFiles) {
  // The flood's own sockets, beside this process's.
  rlimit own{};
  getrlimit(RLIMIT_NOFILE, &own);
  own.rlim_cur = own.rlim_max;
  setrlimit(RLIMIT_NOFILE, &own);
  if (own.rlim_max < 4096) GTEST_SKIP() << "the flood needs more open files than the hard limit of " << own.rlim_max;

  const struct {
    const char* what;
    rlim_t hard;
    const char* said;
  } limits[] = {
      {"at a hard limit of 1,024", 1024, "Open files: 1024 (the hard limit is 1024), so at most 448 connections at once"},
      {"with the hard limit above it", own.rlim_max,
       "(raised from 1024 to the hard limit), so at most 1024 connections at once"},
  };
  for (const auto& [what, hard, said] : limits) {
    SCOPED_TRACE(what);
    std::random_device random;
    const auto folder = std::filesystem::temp_directory_path() / ("velm-open-files-" + std::to_string(random()));
    StudyServerProcess server(limitedProgram(folder / "program", 1024, hard), folder / "data",
                              {"--demo-code", "2468", "--approval-delay", "0"});
    ASSERT_TRUE(server.start()) << server.console();
    EXPECT_NE(server.console().find(said), std::string::npos) << server.console();

    httplib::Client client = patientClient(server.port());
    const auto signedUp = client.Post(
        "/api/qir/registerUser", json{{"email", "pat@example.org"}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}}.dump(),
        "application/json");
    ASSERT_TRUE(signedUp && signedUp->status == 200);
    const httplib::Headers bearer{{"Authorization", "Bearer " + json::parse(signedUp->body)["data"]["authToken"].get<std::string>()}};
    client.Post("/api/otp/sendOtp?type=email", bearer, "", "application/json");
    ASSERT_EQ(client.Post("/api/otp/verifyOtp", bearer, json{{"code", "2468"}}.dump(), "application/json")->status, 200);
    ASSERT_TRUE(enrolOver(client, bearer));

    auto flood = std::make_unique<SlowBodyFlood>(server.port());
    EXPECT_GT(flood->held(), 0);
    // Every call on a connection of its own, as a phone that comes and goes makes it.
    for (int i = 0; i < 20; ++i) {
      const auto tasks = patientClient(server.port()).Get("/api/qir/patient/task-list", bearer);
      ASSERT_TRUE(tasks) << "task list " << i;
      EXPECT_EQ(tasks->status, 200) << "task list " << i << ": " << tasks->body;
    }
    for (int i = 0; i < 5; ++i) {
      const json entry{{"title", "Arm " + std::to_string(i)}, {"description", "Drier"}, {"photo", StudyServerTest::photoBase64()}};
      const auto saved = patientClient(server.port())
                             .Post("/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy", bearer, entry.dump(), "application/json");
      ASSERT_TRUE(saved) << "photo-diary entry " << i;
      EXPECT_EQ(saved->status, 200) << "photo-diary entry " << i << ": " << saved->body;
    }
    EXPECT_TRUE(server.running()) << server.console();
    // Its connections end before the server stops, which waits for every connection it serves.
    flood.reset();
    server.stop();
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace study_server_test
