// The app bounds every reply through its settings: a larger one fails however it was encoded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/log.h"
#include "src/base/app_config.h"
#include "src/network/reply_callbacks.h"
#include "src/network/router.h"
#include "tests/src/network/back_end_fixture.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

class ReplySizeLimitTest : public BackEndTest {
 protected:
  void SetUp() override {
    BackEndTest::SetUp();
    AppConfig::shared().maximumReplySize = std::size_t{1} << 20;
  }

  ReplyFailure call() {
    auto outcome = std::make_shared<std::optional<ReplyFailure>>();
    Router().requestJSON(WebApiType::UserLogout(), [outcome](auto, auto, auto failure) { *outcome = failure; });
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return outcome->has_value(); })) << "no completion";
    return outcome->value_or(std::nullopt);
  }
};

TEST_F(ReplySizeLimitTest, RepliesPastTheSettingFailWithAClearText) {
  // A JSON text of the given size.
  const auto reply = [](std::size_t size) { return "[\"" + std::string(size - 4, 'x') + "\"]"; };
  const std::size_t limit = AppConfig::shared().maximumReplySize;
  struct Case {
    const char* name;
    ScriptedReply scripted;
    bool fails;
  };
  const Case cases[] = {
      {"at the limit", ScriptedReply(200, reply(limit)), false},
      {"one byte past the limit", ScriptedReply(200, reply(limit + 1)).typed("text/plain"), true},
      {"gzip bomb", ScriptedReply(200, reply(std::size_t{32} << 20)).gzipped(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backEnd.reply("POST", "/api/logout", c.scripted);
    const auto failure = call();
    EXPECT_EQ(failure.has_value(), c.fails);
    if (!failure) continue;
    EXPECT_EQ(failure->kind(), RequestError::Kind::transport);
    EXPECT_EQ(failure->localizedDescription(), "resource exceeds maximum size");
  }
}

TEST(ReplySizeSettingTest, ComesFromTheEnvironmentWhenAPositiveWholeNumber) {
  platform::Log::setSink([](platform::Log::Level, std::string_view) {});
  const std::size_t defaultSize = AppConfig().maximumReplySize;
  EXPECT_GE(defaultSize, std::size_t{64} << 20) << "room for the largest photograph many times over";
  const std::pair<const char*, std::size_t> cases[] = {
      {"1048576", 1'048'576}, {"0", defaultSize}, {"-5", defaultSize}, {"12MB", defaultSize},
      {"", defaultSize},      {"99999999999999999999999", defaultSize},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(AppConfig::load(std::nullopt, {{"VELM_MAXIMUM_REPLY_SIZE", text}}).maximumReplySize, expected) << text;
  }
  platform::Log::setSink(nullptr);
}

}  // namespace
}  // namespace app
