// Which base URLs the road accepts: https anywhere, plain http only to this machine, so that the
// bearer token never crosses a network in clear.
#include "src/network/base_url.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "src/base/app_config.h"
#include "src/network/reply_callbacks.h"
#include "src/network/router.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

TEST(BaseURLTest, PlainHTTPOnlyToThisMachine) {
  // The host has to match as a whole: a name that merely begins with a loopback host is refused.
  // What stands before an @ is a user name, so a loopback address there does not help, while a
  // user name before a real loopback host does no harm.
  const std::pair<const char*, bool> cases[] = {
      {"https://api.velm-qir.org/api/", true},
      {"HTTPS://api.velm-qir.org:8443/api/", true},
      {"https://10.0.0.5/api/", true},
      {"http://127.0.0.1:8080/api/", true},
      {"http://127.0.0.1/", true},
      {"http://localhost:3000/api/", true},
      {"http://LocalHost/api/", true},
      {"http://[::1]:8080/api/", true},
      {"http://tester@127.0.0.1:8080/api/", true},
      {"http://api.velm-qir.org/api/", false},
      {"HTTP://api.velm-qir.org/api/", false},
      {"http://10.0.0.5:8080/api/", false},
      {"http://127.0.0.1.example.org/api/", false},
      {"http://127.0.0.1@api.velm-qir.org/api/", false},
      {"http://localhost.example.org/", false},
      {"http://localhostx/", false},
      {"http://[::2]/", false},
      {"http://[::1/", false},
      {"http:///api/", false},
      {"ftp://127.0.0.1/api/", false},
  };
  for (const auto& [base, usable] : cases) {
    EXPECT_EQ(urlByAppendingPathComponent(base, "qir/authenticate").has_value(), usable) << base;
  }
  // A base without a final slash gets one, and the space is percent-encoded.
  EXPECT_EQ(urlByAppendingPathComponent("http://[::1]:8080/api", "a b"), "http://[::1]:8080/api/a%20b");
}

class RemotePlainHTTPTest : public testing_support::AppTest {
 protected:
  // The sink holds a reference to a local of the test body, which is gone by now, so it must be
  // removed before anything else logs.
  void TearDown() override {
    AppConfig::shared() = saved_;
    platform::Log::setSink(nullptr);
    AppTest::TearDown();
  }

 private:
  // Copied when the fixture is constructed, before the test body changes the shared settings.
  AppConfig saved_ = AppConfig::shared();
};

TEST_F(RemotePlainHTTPTest, IsReportedAsUnusableAndNothingIsSent) {
  std::vector<std::string> lines;
  platform::Log::setSink([&](platform::Log::Level, std::string_view line) { lines.emplace_back(line); });
  AppConfig::shared().apiBaseURL = "http://api.velm-qir.org/api/";
  // Shared with the callback, so the result stays alive however long the router keeps the
  // callback.
  auto failure = std::make_shared<ReplyFailure>();
  Router().requestJSON(WebApiType::UserLogout(), [failure](auto, auto, auto error) { *failure = error; });
  // Lets queued callbacks run; if none came, the failure would still be empty and the ASSERT would
  // stop the test.
  platform::RunLoop::main().runUntilIdle();
  ASSERT_TRUE(*failure);
  // Refused before any transfer: a lookup or connection would fail with another kind.
  EXPECT_EQ((*failure)->kind(), RequestError::Kind::baseURLNotConfigured);
  EXPECT_EQ((*failure)->localizedDescription(), "baseURL could not be configured.");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "baseURL could not be configured."), lines.end());
}

}  // namespace
}  // namespace app
