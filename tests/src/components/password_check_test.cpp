#include "src/components/password_check.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Only the sign-in's own refusals of the credentials say "no": a wait after too many tries, though
// its words name bad credentials, tells nothing of the password, so the read fails and nothing
// that rests on it goes again.
TEST(PasswordCheckTest, OnlyTheExactRefusalsSayNo) {
  enum class Told { yes, no, unread };
  struct Case {
    const char* reply;
    Told told;
  };
  const Case cases[] = {
      {R"({"data":{"authToken":"other-session","firstName":"Alex"}})", Told::yes},
      {R"({"error":{"code":401,"message":"Bad credentials"}})", Told::no},
      {R"({"error":{"code":401,"message":"User not found"}})", Told::no},
      {R"({"error":{"code":429,"message":"Bad credentials were entered too many times. To keep your )"
       R"(account safe, please wait 15 minutes before signing in again."}})",
       Told::unread},
      {R"({"error":{"code":401,"message":"No user found with bad credentials"}})", Told::unread},
      {R"({"error":{"code":401,"message":"Your account is deactivated. Please contact the study team."}})",
       Told::unread},
      {R"({"data":{"firstName":"Alex"}})", Told::unread},
  };
  for (const Case& c : cases) {
    std::optional<PasswordCheck> check;
    std::optional<std::string> text;
    bool called = false;
    decodePasswordCheck(platform::dataFromString(c.reply), std::nullopt, std::nullopt,
                        [&](std::optional<PasswordCheck> model, std::optional<FailureModel> envelope,
                            std::optional<std::string> failure) {
                          called = true;
                          check = std::move(model);
                          text = std::move(failure);
                          EXPECT_FALSE(envelope) << "never the back end's envelope: " << c.reply;
                        });
    ASSERT_TRUE(called) << c.reply;
    switch (c.told) {
      case Told::yes:
        ASSERT_TRUE(check) << c.reply;
        EXPECT_TRUE(check->signsIn) << c.reply;
        break;
      case Told::no:
        ASSERT_TRUE(check) << c.reply;
        EXPECT_FALSE(check->signsIn) << c.reply;
        break;
      case Told::unread:
        EXPECT_FALSE(check) << c.reply;
        EXPECT_TRUE(text && !text->empty()) << c.reply;
        break;
    }
  }
}

}  // namespace
}  // namespace app
