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

// Slow sign-in bodies from 127.0.7.1 onwards, each opened again at once when the server refuses or
// ends it, so that the server is kept at what it can take all the while; a body told to go on sends
// a byte a second: too slow for a body's floor rate, never silent.
class SlowBodyFlood {
 public:
  explicit SlowBodyFlood(int port) : port_(port), bodies_(floodAddresses * perAddress) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i].socket = open(i);
    sending_ = std::thread([this] { send(); });
  }
  ~SlowBodyFlood() {
    stopped_ = true;
    sending_.join();
    for (const Body& body : bodies_) close(body.socket);
  }
  // Whether every body has had its first answer: the server has met the whole flood.
  bool met() const { return answered_ == bodies_.size(); }

 private:
  struct Body {
    int socket = -1;
    bool toldToGoOn = false;
    bool answered = false;
  };
  int open(std::size_t number) const {
    const std::string source = "127.0.7." + std::to_string(1 + number % floodAddresses);
    const int socket = loopbackConnection(port_, source.c_str());
    const std::string head =
        "POST /api/qir/authenticate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: 1000000\r\nExpect: 100-continue\r\n\r\n";
    ::send(socket, head.data(), head.size(), MSG_NOSIGNAL);
    return socket;
  }
  void send() {
    for (int round = 0; !stopped_; ++round) {
      for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Body& body = bodies_[i];
        pollfd watched{body.socket, POLLIN, 0};
        if (poll(&watched, 1, 0) == 1) {
          char line[64] = "";
          const ssize_t got = recv(body.socket, line, sizeof line - 1, MSG_DONTWAIT);
          if (!body.answered) ++answered_;
          body.answered = true;
          if (got > 0 && !body.toldToGoOn && std::string(line).starts_with("HTTP/1.1 100")) {
            body.toldToGoOn = true;
            continue;
          }
          // Refused, cut or ended: opened again.
          close(body.socket);
          body.socket = open(i);
          body.toldToGoOn = false;
        } else if (body.toldToGoOn && round % 50 == 0) {
          ::send(body.socket, " ", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  const int port_;
  std::vector<Body> bodies_;
  std::atomic<std::size_t> answered_ = 0;
  std::atomic<bool> stopped_ = false;
  std::thread sending_;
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
    ASSERT_TRUE(StudyServerTest::eventually([&] { return flood->met(); }));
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
