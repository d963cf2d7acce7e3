// The gateway counts the calls to one address in the order the program sent them, even where a
// read sent while a step is on its way reaches it first over a connection of its own.
#include "tests/e2e/failing_gateway.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// A back end that answers every call at once with what it was sent, and keeps the order.
class RecordingBackEnd {
 public:
  RecordingBackEnd() {
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        heard_.push_back(request.body);
      }
      response.set_content(request.body, "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~RecordingBackEnd() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  std::vector<std::string> heard() {
    std::lock_guard lock(mutex_);
    return heard_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> heard_;
};

// Sends `body` to the gateway's `address` ("answer" unless told), keyed or not, giving up after
// `seconds` as the program does; the answer's body, or none when it gave up.
std::optional<std::string> post(const FailingGateway& gateway, const std::string& body, bool keyed, int seconds,
                                const std::string& address = "answer") {
  httplib::Client client(gateway.baseURL());
  client.set_read_timeout(seconds, 0);
  httplib::Headers headers;
  if (keyed) headers.emplace("Idempotency-Key", "step-key");
  const auto answer = client.Post("/api/" + address, headers, body, "text/plain");
  if (!answer) return std::nullopt;
  return answer->body;
}

TEST(FailingGatewayTest, AReadThatOvertakesAWithheldStepWaitsForItAndReleasesIt) {
  RecordingBackEnd backEnd;
  FailingGateway gateway(backEnd.port());
  gateway.withholdReplyUntilNextCall("POST", "answer", 1);

  auto read = std::async(std::launch::async, [&] { return post(gateway, "read", false, 30); });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (gateway.arrivals().empty() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  ASSERT_EQ(gateway.arrivals().size(), 1u) << "the read never reached the gateway";
  EXPECT_TRUE(backEnd.heard().empty()) << "the read went on before the step it overtook";

  // The step's reply is withheld; the program gives up on it once the read has left.
  EXPECT_EQ(post(gateway, "step", true, 1), std::nullopt);
  EXPECT_EQ(read.get(), "read");
  EXPECT_THAT(backEnd.heard(), testing::ElementsAre("step", "read"));
}

// The same where the read that releases the step goes to another address: named by its number, it
// waits for the step it overtook, and an earlier call there goes on at once.
TEST(FailingGatewayTest, AReadElsewhereNamedToReleaseAWithheldStepWaitsForIt) {
  RecordingBackEnd backEnd;
  FailingGateway gateway(backEnd.port());
  gateway.withholdReplyUntilNextCall("POST", "answer", 1, "POST", "read", 2);
  EXPECT_EQ(post(gateway, "earlier read", false, 30, "read"), "earlier read");

  auto read = std::async(std::launch::async, [&] { return post(gateway, "read", false, 30, "read"); });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (gateway.arrivals().size() < 2 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  ASSERT_EQ(gateway.arrivals().size(), 2u) << "the read never reached the gateway";
  EXPECT_THAT(backEnd.heard(), testing::ElementsAre("earlier read")) << "the read went on before the step";

  EXPECT_EQ(post(gateway, "step", true, 1), std::nullopt);
  EXPECT_EQ(read.get(), "read");
  EXPECT_THAT(backEnd.heard(), testing::ElementsAre("earlier read", "step", "read"));
}

// Two reads in flight heard the other way round: the first reaches the server first, and the
// program hears its reply only after the next call's.
TEST(FailingGatewayTest, AReplyAnsweredAfterTheNextCallWaitsForItsReply) {
  RecordingBackEnd backEnd;
  FailingGateway gateway(backEnd.port());
  gateway.answerAfterTheNextCall("POST", "answer", 1);

  auto first = std::async(std::launch::async, [&] { return post(gateway, "first", false, 30); });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (backEnd.heard().empty() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  ASSERT_THAT(backEnd.heard(), testing::ElementsAre("first"));
  EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "answered before the next call";

  EXPECT_EQ(post(gateway, "second", false, 30), "second");
  EXPECT_EQ(first.get(), "first");
  EXPECT_THAT(backEnd.heard(), testing::ElementsAre("first", "second"));
}

// A step overtaken by a read sent after it: the read reaches the server and is answered first, then
// the step goes on and its reply comes back as usual.
TEST(FailingGatewayTest, AnOvertakenStepGoesOnOnceTheReadHasItsReply) {
  RecordingBackEnd backEnd;
  FailingGateway gateway(backEnd.port());
  gateway.holdUntilAnswered("POST", "answer", 1, "POST", "read", 1);

  auto step = std::async(std::launch::async, [&] { return post(gateway, "step", true, 30); });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (gateway.arrivals().empty() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  ASSERT_EQ(gateway.arrivals().size(), 1u) << "the step never reached the gateway";
  EXPECT_EQ(step.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << "the step went on first";

  EXPECT_EQ(post(gateway, "read", false, 30, "read"), "read");
  EXPECT_EQ(step.get(), "step");
  EXPECT_THAT(backEnd.heard(), testing::ElementsAre("read", "step"));
}

// A call late on its way: the program gives up on it, a call elsewhere goes on meanwhile, and it
// reaches the server only just before the next call to its address.
TEST(FailingGatewayTest, ACallLateOnItsWayReachesTheServerJustBeforeTheNextToItsAddress) {
  RecordingBackEnd backEnd;
  FailingGateway gateway(backEnd.port());
  gateway.deliverBeforeTheNextCall("POST", "answer", 1);

  EXPECT_EQ(post(gateway, "first", true, 1), std::nullopt);
  EXPECT_EQ(post(gateway, "check", false, 30, "check"), "check");
  EXPECT_THAT(backEnd.heard(), testing::ElementsAre("check"));
  EXPECT_EQ(post(gateway, "second", true, 30), "second");
  EXPECT_THAT(backEnd.heard(), testing::ElementsAre("check", "first", "second"));
}

}  // namespace
}  // namespace e2e
