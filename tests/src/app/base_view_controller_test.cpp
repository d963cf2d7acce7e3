/*
 * Drives a real BaseViewController in a navigation stack to check its side menu: rows 0 to 5 push
 * a screen, row 6 logs out, other values do nothing. The destination screens are doubles
 * recognised by name, and a local test back end records the requests. The logout tests follow two
 * paths that run apart: on the phone the session ends and sign-in becomes the window's root, while
 * the request to the back end is still on its way and may have to be repeated. Both need the main
 * loop to run, so the tests settle or wait before they check results.
 */
#include "src/app/base_view_controller.h"

#include <gmock/gmock.h>


#include "platform/foundation/user_defaults.h"
#include "platform/net/http_client.h"
#include "platform/security/keychain.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/packages/progress_hud.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/hosts/command_session.h"
#include "src/base/alerts.h"
#include "src/base/app_config.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
#include "src/network/router.h"
#include "tests/src/app/participant_traces.h"
#include "tests/src/app/shell_test.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/snapshot_folder.h"
#include "tests/support/test_back_end.h"

namespace app {
namespace {

using platform::UINavigationController;
using platform::UserDefaults;

struct Route {
  const char* row;
  const char* storyboard;
  const char* identifier;
};

// Row strings as the menu hands them over, each with the screen it must push. Row 6 is absent
// because it logs out instead of pushing.
const Route routes[] = {
    {"0", "MyAccount", "MyAccountViewController"},   {"1", "MyDiary", "MyDiaryViewController"},
    {"2", "Medications", "MedTakenViewController"},  {"3", "PhotoGallery", "PhotoGalleryViewController"},
    {"4", "SideEffect", "SideEffectListViewController"}, {"5", "Settings", "SettingsViewController"},
};

class BaseViewControllerTest : public ShellTest {
 protected:
  // The shared configuration outlives a single test, so it is copied here and put back in
  // TearDown. backEnd.baseURL() already ends in a slash, so adding "api/" yields request paths
  // such as /api/logout.
  void SetUp() override {
    ShellTest::SetUp();
    saved_ = AppConfig::shared();
    AppConfig::shared().apiBaseURL = backEnd.baseURL() + "api/";
    for (const auto& route : routes) registerDouble(route.storyboard, route.identifier);
  }
  void TearDown() override {
    AppConfig::shared() = saved_;
    ShellTest::TearDown();
  }
  void showInNavigation() {
    show(navigation);
    settle();
  }
  // The sign-in screen becomes the window's root, alone on a new stack: nothing signed-in stays
  // behind it.
  void waitForSignInAsRoot() {
    // The stack size matters as much as the name: a sign-in screen pushed on top of the old
    // screens would also be the top one, but with more than one controller below the root.
    ASSERT_TRUE(testing_support::waitOnMainLoop([&] {
      auto root = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
      return root && root->viewControllers().size() == 1 && doubleName(root->topViewController()) == "LoginViewController";
    }));
  }

  testing_support::TestBackEnd backEnd;
  // Must stay declared before navigation, whose initialiser uses it: members are built in the
  // order of their declaration.
  std::shared_ptr<BaseViewController> screen = std::make_shared<BaseViewController>();
  std::shared_ptr<UINavigationController> navigation = UINavigationController::withRoot(screen);

 private:
  AppConfig saved_;
};

TEST_F(BaseViewControllerTest, EachRowPushesItsScreenWithoutAnimationAndSetsTheFlags) {
  showInNavigation();
  for (const auto& route : routes) {
    // Both flags start at the opposite of the expected value, so a row that leaves them untouched
    // fails, whichever row ran before it.
    isFromSideMenu = false;
    isTabBarItemSelected = true;
    screen->didSelectSideMenuItem(route.row);
    EXPECT_EQ(doubleName(navigation->topViewController()), route.identifier) << route.row;
    EXPECT_TRUE(isFromSideMenu);
    EXPECT_FALSE(isTabBarItemSelected);
    // Returns to the root alone, so that each row is judged from the same starting stack.
    navigation->popToRootViewController(false);
  }
  screen->didSelectSideMenuItem("0");
  screen->didSelectSideMenuItem("0");
  // The root plus two equal screens make 3.
  EXPECT_EQ(navigation->viewControllers().size(), 3u) << "the same row again pushes a second screen";
}

TEST_F(BaseViewControllerTest, OtherRowsDoNothing) {
  showInNavigation();
  // Rows are matched as whole strings. "7" lies past the last row, "00" and " 0" would pass for
  // row 0 if they were read as numbers, and a row may also be empty or missing.
  for (std::optional<std::string> row : {std::optional<std::string>("7"), std::optional<std::string>(""),
                                         std::optional<std::string>("00"), std::optional<std::string>(" 0"),
                                         std::optional<std::string>()}) {
    screen->didSelectSideMenuItem(row);
  }
  settle();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_FALSE(isFromSideMenu);
  // No request means that none of these values set off a logout either.
  EXPECT_TRUE(backEnd.requests().empty());
}

// Counts the calls instead of ending a session, which shows that row 6 goes through the virtual
// logout() and that a subclass can replace what it does.
class OwnLogout : public BaseViewController {
 public:
  void logout() override { ++logouts; }
  int logouts = 0;
};

TEST_F(BaseViewControllerTest, RowSixRunsTheScreensOwnLogout) {
  // This screen is never shown: with logout replaced, row 6 needs neither a window nor a
  // navigation stack.
  auto own = std::make_shared<OwnLogout>();
  own->didSelectSideMenuItem("6");
  EXPECT_EQ(own->logouts, 1);
}

TEST_F(BaseViewControllerTest, TheStatusBarStripIsPaintedInTheWindow) {
  // The top inset of 47 is the height the strip must take; it is set before the screen is shown.
  window->setSafeAreaInsets({47, 0, 34, 0});
  showInNavigation();
  bool found = false;
  for (const auto& child : window->subviews()) {
    // The strip has no name to look for, so it is recognised among the window's direct subviews by
    // its colour together with its height.
    if (child->backgroundColor() == appDarkBlue() && child->frame().size.height == 47) found = true;
  }
  EXPECT_TRUE(found);
}

TEST_F(BaseViewControllerTest, LogoutEndsTheSessionAtOnceAndTellsTheBackEndWithItsBearer) {
  backEnd.reply("POST", "/api/logout", testing_support::ScriptedReply(200, R"({"data":{}})"));
  UserDefaults::standard().set(true, SessionKey::loggedIn);
  UserDefaults::standard().set("Ada", SessionKey::userName);
  UserDefaults::standard().set(true, SessionKey::isVelmPasscodeValid);
  SessionStore::setAccessToken("token-1");
  showInNavigation();

  screen->didSelectSideMenuItem("6");
  // Before any reply: nothing signed-in stays usable while the back end takes its time.
  EXPECT_FALSE(UserDefaults::standard().object(SessionKey::loggedIn));
  // The stored token is gone already, yet the request checked below still carries it, so the
  // logout has to take hold of the token before it clears the session.
  EXPECT_FALSE(SessionStore::storedAccessToken());
  waitForSignInAsRoot();
  // The fixture still holds the old navigation controller, so its stack can be examined after the
  // window has let go of it.
  EXPECT_EQ(navigation->viewControllers().size(), 1u) << "nothing was pushed on the old stack";

  // The log line shows that the logout has been handled to its end, so the requests are counted
  // after it.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return loggedLineContaining("Logout message:"); }));
  ASSERT_EQ(backEnd.requests().size(), 1u);
  EXPECT_EQ(backEnd.requests()[0].path, "/api/logout");
  EXPECT_EQ(backEnd.requests()[0].headers.value("Authorization"), "Bearer token-1") << "the session it ends";
  // The pattern must match the whole value, so a missing header, turned into an empty string here,
  // fails as well.
  EXPECT_THAT(backEnd.requests()[0].headers.value("Idempotency-Key").value_or(""), testing::MatchesRegex("[0-9a-f]{32}"));
  // Stored false, then removed with the rest of the session: it reads as false.
  EXPECT_FALSE(UserDefaults::standard().boolForKey(SessionKey::loggedIn));
  EXPECT_FALSE(UserDefaults::standard().object(SessionKey::userName));
  EXPECT_FALSE(SessionStore::storedAccessToken());
  // Unlike the user name, the passcode flag outlives the session: a logout must not clear it.
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::isVelmPasscodeValid));
  EXPECT_TRUE(isFromSideMenu);
  EXPECT_FALSE(loggedLineContaining("token-1"));
}

// The logout's reply is lost: the phone has left the session, the back end may not have. The
// token stays in the keychain until the back end answers a logout for it: the next call of the
// road, after a restart too, sends that logout first, with the old bearer and under its key; a
// gateway's 502 is no answer, a 401 is (the session had ended). It never goes to another back end,
// nor into a log.
TEST_F(BaseViewControllerTest, ALogoutWhoseAnswerNeverCameGoesAgainUnderItsKeyUntilTheBackEndAnswers) {
  using testing_support::ScriptedReply;
  // The replies are used up in order, one for each logout sent: the first connection closes
  // without a reply, the second gives 502, the third 401. Three logouts are therefore expected in
  // all, and the 401 ends the series.
  backEnd.replyInTurn("POST", "/api/logout",
                      {ScriptedReply(200, R"({"data":{}})").closedWithoutReply(), ScriptedReply(502, ""),
                       ScriptedReply(401, R"({"error":{"code":401,"message":"Your session has expired."}})")});
  backEnd.reply("GET", "/api/notifications/list", ScriptedReply(200, R"({"data":[]})"));
  UserDefaults::standard().set(true, SessionKey::loggedIn);
  SessionStore::setAccessToken("token-1");
  showInNavigation();
  screen->logout();
  waitForSignInAsRoot();
  // Logouts are counted once no request is in flight; counted earlier, a repeat still under way
  // could be missed.
  const auto settled = [] {
    return testing_support::waitOnMainLoop([] { return platform::HTTPClient::requestsInFlight().empty(); });
  };
  ASSERT_TRUE(settled());
  const auto logouts = [&] {
    std::vector<testing_support::ReceivedRequest> sent;
    for (const auto& request : backEnd.requests()) {
      if (request.path == "/api/logout") sent.push_back(request);
    }
    return sent;
  };
  ASSERT_EQ(logouts().size(), 1u);
  // The key of the first attempt, kept to compare with the repeats. A fresh key on a repeat would
  // make it look like a new logout.
  const auto key = logouts()[0].headers.value("Idempotency-Key");
  // An ordinary request, whose own result is ignored: what counts is whether a waiting logout is
  // sent along with it.
  const auto aCall = [&] {
    Router().requestData(WebApiType::GetNotification(), [](auto, auto, auto) {});
    return settled();
  };

  testing_support::TestBackEnd elsewhere;
  // The held token belongs to the first back end. While the configuration points elsewhere, a call
  // must leave the waiting logout alone, and it must still be waiting once the address is set
  // back.
  AppConfig::shared().apiBaseURL = elsewhere.baseURL() + "api/";
  ASSERT_TRUE(aCall());
  for (const auto& request : elsewhere.requests()) EXPECT_NE(request.path, "/api/logout") << "another back end's";
  AppConfig::shared().apiBaseURL = backEnd.baseURL() + "api/";

  // The numbers are the running totals of logouts. The 502 answers the second, so one more call
  // has to send a third.
  for (const std::size_t sent : {2u, 3u}) {
    // Resetting the keychain object before each call stands for a restart: the bearer and the key
    // must be found again in what was stored, not in memory.
    platform::Keychain::resetStandard();
    ASSERT_TRUE(aCall());
    ASSERT_EQ(logouts().size(), sent);
    EXPECT_EQ(logouts().back().headers.value("Authorization"), "Bearer token-1") << "the session it ends";
    EXPECT_EQ(logouts().back().headers.value("Idempotency-Key"), key) << "the first one's repeat";
  }
  // The total stays at 3, since the 401 has settled the matter and this call has nothing left to
  // repeat.
  ASSERT_TRUE(aCall());
  EXPECT_EQ(logouts().size(), 3u) << "answered: the token is gone";
  EXPECT_FALSE(platform::Keychain::standard().get(KeychainItem::unansweredLogouts));
  EXPECT_FALSE(loggedLineContaining("token-1"));
}

// A session found ended under the passcode lock (a 401 at a cold start): sign-in takes the
// screens' place under the lock, which stays until it is answered; what they asked is dropped.
TEST_F(BaseViewControllerTest, ALogoutUnderThePasscodeLockLeavesTheLockUpOverTheSignIn) {
  backEnd.reply("POST", "/api/logout", testing_support::ScriptedReply(200, R"({"data":{}})"));
  SessionStore::setAccessToken("token-1");
  showInNavigation();
  auto lock = std::make_shared<SceneDouble>("SetPasscodeViewController");
  lock->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  // From here on, alerts asked for by other screens are held back until liftAlertCover is called.
  holdAlertsBehind(lock);
  navigation->present(lock, false);
  settle();
  // This alert is asked for before the logout, so it belongs to the session that is about to end
  // and has to be dropped with it.
  showAlert("Asked by the screen behind", "", "OK");

  screen->logout();
  waitForSignInAsRoot();
  EXPECT_EQ(navigation->presentedViewController(), lock) << "the lock stays up";
  // A controller can still count as presented after its view has left the window, so the view is
  // checked too.
  EXPECT_TRUE(lock->view()->window());
  EXPECT_FALSE(SessionStore::storedAccessToken());

  lock->dismiss(false);
  // Lifting the cover is the moment a held alert would appear. The lock is dismissed first, so
  // nothing else could hide one from the check below.
  liftAlertCover(true);
  settle();
  EXPECT_FALSE(navigation->presentedViewController()) << "nothing the ended session asked comes up";
  EXPECT_EQ(doubleName(navigation->topViewController()), "LoginViewController");
  // Lets the logout's own request finish before the fixture and its back end are torn down.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return loggedLineContaining("Logout message:"); }));
}

TEST_F(BaseViewControllerTest, ASignOutLeavesNoneOfTheParticipantsPicturesOrRecordings) {
  backEnd.reply("POST", "/api/logout", testing_support::ScriptedReply(200, R"({"data":{}})"));
  SessionStore::setAccessToken("token-1");
  // Must be built before the sign-out; expectNoneLeft at the end checks the same traces. The
  // unsent recording among them is what makes row 6 ask first instead of logging out at once.
  const ParticipantTraces traces(backEnd);
  showInNavigation();
  screen->didSelectSideMenuItem("6");
  settle();
  // The recording among the traces is not sent: the sign-out says so first.
  platform::ScreenDriver driver;
  auto told = driver.alert();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->title, "Kept on this phone");
  EXPECT_EQ(told->message,
            "1 voice recording on this phone is not sent yet. It stays here, out of reach of anyone else who signs "
            "in, and comes back to My Diary, to send from there, when you sign in again.");
  // Nothing sends it by itself: no "Wait" promises otherwise.
  EXPECT_EQ(told->buttons, (std::vector<std::string>{"Cancel", "Logout"}));
  EXPECT_TRUE(platform::writeSnapshot(driver, testing_support::snapshotPath(dataFolder(), "app-4-sign-out-notice")));
  ASSERT_TRUE(driver.tapAlertButton("Cancel"));
  settle();
  EXPECT_FALSE(SessionStore::accessToken().empty()) << "cancelling keeps the participant signed in";
  // Cancelling uses nothing up: the same row raises the notice again, and this time it is
  // confirmed.
  screen->didSelectSideMenuItem("6");
  settle();
  ASSERT_TRUE(driver.tapAlertButton("Logout"));
  waitForSignInAsRoot();
  traces.expectNoneLeft();
}

TEST_F(BaseViewControllerTest, AFailedLogoutStillEndsOnSignInFromABareTabBar) {
  // Nothing is expected to listen on port 1 of the loopback address, so the request fails at the
  // connection and no HTTP reply ever comes.
  AppConfig::shared().apiBaseURL = "http://127.0.0.1:1/api/";
  UserDefaults::standard().set(true, SessionKey::loggedIn);
  auto tabs = std::make_shared<platform::UITabBarController>();
  auto tab = UINavigationController::withRoot(screen);
  // The window's root is the tab bar controller, with the screen's stack inside it. A logout that
  // changed its own stack alone would leave the tabs as the root, and the wait below would fail.
  tabs->setViewControllers({tab}, false);
  show(tabs);
  settle();

  screen->logout();
  waitForSignInAsRoot();
  EXPECT_FALSE(UserDefaults::standard().boolForKey(SessionKey::loggedIn));
}

}  // namespace
}  // namespace app
