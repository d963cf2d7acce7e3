// Every end of a session tells, over the sign-in screen, what stays on the phone for the
// participant, read while the session still names them: one the back end ended (under its words),
// the lock's sign-out and a sign-out the program makes itself. The side menu's Logout asks with it
// first and does not tell it again; a withdrawal or a deactivation, after which no one signs in to
// send it, does not tell it at all.
#include <gmock/gmock.h>

#include <functional>

#include "platform/ui/driver/screen_driver.h"
#include "src/app/base_view_controller.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/base/sign_in_return.h"
#include "src/base/sign_out_notices.h"
#include "tests/src/app/shell_test.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"

namespace app {
namespace {

constexpr const char* endedElsewhere =
    "Your account was signed in on another phone, so this session has ended. Please log in again.";

class SessionEndNoticesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    saved_ = AppConfig::shared();
    AppConfig::shared().apiBaseURL = backEnd.baseURL() + "api/";
    backEnd.reply("POST", "/api/logout", testing_support::ScriptedReply(200, R"({"data":{}})"));
    // Read too late, once the session is gone, it would say so.
    SignOutNotices::add("stays", []() -> std::optional<std::string> {
      return Stored::loggedIn.valueOr(false) ? "1 voice recording stays here." : "read after the session ended";
    });
  }
  void TearDown() override {
    SignOutNotices::add("stays", nullptr);
    AppConfig::shared() = saved_;
    ShellTest::TearDown();
  }

  testing_support::TestBackEnd backEnd;

 private:
  AppConfig saved_;
};

TEST_F(SessionEndNoticesTest, EveryEndOfASessionTellsWhatStaysOnThePhoneUnlessToldOrLeftForGood) {
  const struct {
    const char* road;
    std::function<void()> end;
    std::optional<std::string> title;  // none: no alert at all
  } roads[] = {
      {"ended elsewhere", [] { endSessionAsTold(SessionStore::accessToken(), endedElsewhere); }, endedElsewhere},
      {"the lock's sign-out", [] { signOut(); }, "Signed out"},
      {"the side menu's Logout, once asked", [] { BaseViewController().logout(); }, std::nullopt},
      {"a withdrawal", [] { endSessionAndShowSignIn(std::nullopt, TellWhatStays::no); }, std::nullopt},
  };
  platform::ScreenDriver driver;
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    Stored::loggedIn.set(true);
    SessionStore::setAccessToken("token-1");
    show(platform::UINavigationController::withRoot(std::make_shared<BaseViewController>()));
    settle();
    road.end();
    settle();
    const auto alert = driver.alert();
    ASSERT_EQ(static_cast<bool>(alert), road.title.has_value());
    if (!alert) continue;
    EXPECT_EQ(alert->title, road.title);
    EXPECT_EQ(alert->message, "1 voice recording stays here.");
    ASSERT_TRUE(driver.tapAlertButton("OK"));
    settle();
  }
}

}  // namespace
}  // namespace app
