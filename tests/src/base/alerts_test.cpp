/*
 * Drives the alert, loader and choice helpers against a real window and reads the result from the
 * presented controllers and the progress HUDs. The helpers are free functions that find their
 * presenter themselves, so the tests steer them by what they present over the fixture's root.
 * Presentation finishes on the main run loop, which is why lookups go through a helper that first
 * runs it idle. Alerts wait in line: a later one can be found only after the one on screen has
 * been answered or withdrawn.
 */
#include "src/base/alerts.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/base/loading_indicator.h"
#include "src/base/top_most_view_controller.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::ProgressHUD;
using platform::UIAlertAction;
using platform::UIAlertController;
using platform::UIModalPresentationStyle;
using platform::UIViewController;

class AlertsTest : public platform::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    show(root);
    platform::RunLoop::main().runUntilIdle();
  }
  // Lets pending presentations finish, then looks one level above the given controller. The result
  // is null both when nothing is presented and when what is presented is not an alert.
  std::shared_ptr<UIAlertController> shownAlert(const std::shared_ptr<UIViewController>& over) {
    platform::RunLoop::main().runUntilIdle();
    return std::dynamic_pointer_cast<UIAlertController>(over->presentedViewController());
  }
  // The style has to be set before presenting to take effect. Running the loop idle afterwards
  // lets the next call present from a controller that is already in place.
  void presentOver(const std::shared_ptr<UIViewController>& presenter,
                   const std::shared_ptr<UIViewController>& presented, UIModalPresentationStyle style) {
    presented->modalPresentationStyle = style;
    presenter->present(presented, false, nullptr);
    platform::RunLoop::main().runUntilIdle();
  }
  std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
};

TEST_F(AlertsTest, ShowAlertComesFromTheLastPresentedScreenAndHidesItsLoader) {
  auto sheet = std::make_shared<UIViewController>();
  auto overSheet = std::make_shared<UIViewController>();
  presentOver(root, sheet, UIModalPresentationStyle::pageSheet);
  presentOver(sheet, overSheet, UIModalPresentationStyle::overFullScreen);
  // Both the bottom and the top screen get a loader, so the test can tell hiding the presenter's
  // loader from hiding all of them.
  showLoader(overSheet->view());
  showLoader(root->view());

  showAlert("Request failed", "Try again", "OK");

  // Root presents the sheet and the sheet presents overSheet, so the alert has to hang on the last
  // link of that chain.
  auto alert = shownAlert(overSheet);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Request failed");
  EXPECT_EQ(alert->message(), "Try again");
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(alert->actions()[0]->style(), UIAlertAction::Style::cancel);
  EXPECT_FALSE(ProgressHUD::hudFor(*overSheet->view()));
  EXPECT_TRUE(ProgressHUD::hudFor(*root->view())) << "only the presenter's indicator is hidden";
}

// A missing button title yields an alert with no action at all, not one with a default button.
TEST_F(AlertsTest, ShowAlertWithoutButtonTitleHasNoAction) {
  showAlert("Data is tempered", "", std::nullopt);
  auto alert = shownAlert(root);
  ASSERT_TRUE(alert);
  EXPECT_TRUE(alert->actions().empty());
}

TEST_F(AlertsTest, ActionsRunTheirHandlersAndLeaveTheLoader) {
  showLoader(root->view());
  std::vector<std::string> tapped;
  showAlertWithTwoActions("Logout", "Sure?", "Cancel", [&] { tapped.push_back("cancel"); }, "Yes",
                          [&] { tapped.push_back("yes"); });
  auto alert = shownAlert(root);
  ASSERT_TRUE(alert);
  ASSERT_EQ(alert->actions().size(), 2u);
  EXPECT_EQ(alert->actions()[0]->style(), UIAlertAction::Style::cancel);
  EXPECT_EQ(alert->actions()[1]->style(), UIAlertAction::Style::defaultStyle);
  // The variants that take handlers leave the loader running, unlike showAlert, which takes the
  // presenter's loader down.
  EXPECT_TRUE(ProgressHUD::hudFor(*root->view()));
  ASSERT_TRUE(alert->simulateTapAction("Yes"));
  // The loop must run before the handlers' effects are read and before the next alert is asked
  // for, so that root is free to present again.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(tapped, std::vector<std::string>{"yes"});

  showAlertWithAction("Saved", "", "OK", [&] { tapped.push_back("ok"); });
  alert = shownAlert(root);
  ASSERT_TRUE(alert);
  ASSERT_TRUE(alert->simulateTapAction("OK"));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(tapped, (std::vector<std::string>{"yes", "ok"}));
}

// Two equal requests share one alert, but each still takes down one loader, so two loaders and two
// requests leave none. The request titled Saved differs in its words and has to wait until the
// first is answered.
TEST_F(AlertsTest, TheSameAlertAskedTwiceComesUpOnceAndAnswersBoth) {
  showLoader(root->view());
  showLoader(root->view());
  int retried = 0;
  showAlert("Your session has expired. Please log in again.", "", "Retry");
  showAlert("Your session has expired. Please log in again.", "", "Retry");
  showAlertWithAction("Saved", "", "Retry", [&] { ++retried; });
  auto alert = shownAlert(root);
  ASSERT_TRUE(alert);
  EXPECT_FALSE(alert->presentedViewController()) << "no second alert over the first";
  EXPECT_TRUE(ProgressHUD::allHUDs(*root->view()).empty()) << "each request's loader comes down";
  ASSERT_TRUE(alert->simulateTapAction("Retry"));
  // A single tap closed the shared alert for both askers; had the second request been queued as
  // well, its copy would appear here before Saved.
  alert = shownAlert(root);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Saved") << "another question waits its turn";
  // Asked while the same alert is on screen, so its handler joins the one already there. The tap
  // then runs both: 1 + 10 = 11, where a lost handler would leave 1 or 10.
  showAlertWithAction("Saved", "", "Retry", [&] { retried += 10; });
  ASSERT_TRUE(alert->simulateTapAction("Retry"));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(retried, 11) << "one tap answers both askers";
  EXPECT_FALSE(root->presentedViewController());
}

// The question carries handlers and the confirmation does not, yet both use the same line: the
// question is neither stacked on top nor lost, and its handlers still work after the wait.
TEST_F(AlertsTest, AQuestionAskedOverAConfirmationComesAfterIt) {
  std::vector<std::string> answered;
  showAlert("Participant Information Survey was successfully completed.", "", "OK");
  showAlertWithTwoActions(
      "Do you agree to allow the app to sync Apple health data automatically?", "", "YES",
      [&] { answered.push_back("yes"); }, "NO", [&] { answered.push_back("no"); });
  auto alert = shownAlert(root);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Participant Information Survey was successfully completed.");
  EXPECT_FALSE(alert->presentedViewController());
  ASSERT_TRUE(alert->simulateTapAction("OK"));
  alert = shownAlert(root);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Do you agree to allow the app to sync Apple health data automatically?");
  ASSERT_TRUE(alert->simulateTapAction("NO"));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(answered, std::vector<std::string>{"no"});
}

// A word proved wrong is taken back wherever it stands: on screen (the alert waiting after it comes
// up), in the line, or held behind the lock. One the lock covers stays, and so does the lock.
TEST_F(AlertsTest, AWithdrawnAlertLeavesTheScreenTheLineAndTheHeldAlerts) {
  showAlert("Network connection was lost", "", "Retry");
  showAlert("Saved", "", "OK");
  // Same words and button as the alert on screen, so this request joins it. One withdrawal
  // therefore removes both, and Saved comes up next.
  showAlert("Network connection was lost", "", "Retry");
  withdrawAlert("Network connection was lost", "", "Retry");
  auto alert = shownAlert(root);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Saved") << "the alert that waited comes up";
  // Title and message match the alert on screen but its button is OK, so this withdrawal finds
  // nothing to remove.
  withdrawAlert("Saved", "", "Retry");
  EXPECT_EQ(shownAlert(root), alert) << "only the alert with those words and button goes";
  ASSERT_TRUE(alert->simulateTapAction("OK"));
  // Nothing follows Saved, which shows that no copy of the withdrawn alert was left in the line.
  EXPECT_FALSE(shownAlert(root));

  auto lock = std::make_shared<UIViewController>();
  showAlert("Asked before the lock", "", "Retry");
  ASSERT_TRUE(shownAlert(root));
  // Announced before the lock is presented. From here until the cover is lifted, new alerts are
  // held back instead of being shown over the lock.
  holdAlertsBehind(lock);
  presentOver(shownAlert(root), lock, UIModalPresentationStyle::fullScreen);
  showAlert("Asked behind the lock", "", "Retry");
  withdrawAlert("Asked behind the lock", "", "Retry");
  // The lock is presented by this very alert, and dismissing a presenter takes down what it
  // presents. The alert is therefore left standing under the lock.
  withdrawAlert("Asked before the lock", "", "Retry");
  EXPECT_TRUE(lock->view()->window()) << "the lock stays up";
  // The lock is dismissed first and the cover lifted after it, so held alerts are released only
  // once the lock is out of the way.
  lock->dismiss(false);
  liftAlertCover(true);
  alert = shownAlert(root);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Asked before the lock");
  ASSERT_TRUE(alert->simulateTapAction("Retry"));
  EXPECT_FALSE(shownAlert(root)) << "the alert held behind the lock never comes up";
}

TEST_F(AlertsTest, WithoutAKeyWindowTheAlertIsDroppedAndLogged) {
  // After the reset there is no key window to find a presenter in. The request must end in a log
  // line and not wait for a window to appear.
  platform::UIApplication::shared().reset();
  showAlert("Nobody sees this", "", "OK");
  EXPECT_TRUE(loggedLineContaining("dropped"));
}

TEST_F(AlertsTest, LoadersStackAndHideMostRecentFirst) {
  showLoader(root->view());
  showLoader(root->view());
  EXPECT_EQ(ProgressHUD::allHUDs(*root->view()).size(), 2u);
  EXPECT_EQ(ProgressHUD::hudFor(*root->view())->label()->text(), "Loading");
  hideLoader(root->view());
  hideLoader(root->view());
  // There are two loaders and three hides: the last one finds nothing and has to pass quietly, so
  // callers need not balance their calls exactly.
  hideLoader(root->view());
  EXPECT_TRUE(ProgressHUD::allHUDs(*root->view()).empty());
}

// The search goes from the tab bar to the selected tab, from there to the top of its navigation
// stack, and then on to whatever is presented. A null start gives null.
TEST_F(AlertsTest, TopMostFollowsTabsNavigationAndPresentation) {
  auto tabs = std::make_shared<platform::UITabBarController>();
  auto first = std::make_shared<UIViewController>();
  auto navigation = platform::UINavigationController::withRoot(first);
  tabs->setViewControllers({navigation, std::make_shared<UIViewController>()}, false);
  show(tabs);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(topMostViewControllerOfKeyWindow(), first);

  auto modal = std::make_shared<UIViewController>();
  presentOver(first, modal, UIModalPresentationStyle::fullScreen);
  EXPECT_EQ(topMostViewController(tabs), modal);
  EXPECT_EQ(topMostViewController(nullptr), nullptr);
}

TEST_F(AlertsTest, ChoicesTakeTheirTitleColourAndATapAroundClosesThemWhereAsked) {
  int chosen = 0;
  // Both handlers raise the same counter, so a count of zero later proves that neither choice ran.
  // The second choice leaves its colour unset to show that the alert's tint is kept.
  const std::vector<AlertChoice> choices{
      {.title = "Tablets", .handler = [&chosen] { ++chosen; }, .titleColor = platform::UIColor::black()},
      {.title = "Cream", .handler = [&chosen] { ++chosen; }}};
  platform::ScreenDriver driver;

  presentChoices(*root, ChoiceStyle::actionSheet, std::nullopt, std::nullopt, choices, nullptr, OutsideTap::closes);
  auto sheet = shownAlert(root);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->actions()[0]->titleTextColor, platform::UIColor::black());
  EXPECT_FALSE(sheet->actions()[1]->titleTextColor) << "the alert's tint";
  ASSERT_TRUE(driver.tapAroundAlert());
  platform::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(root->presentedViewController()) << "closed without a choice";
  EXPECT_EQ(chosen, 0);
  // The tap that closes the sheet must not outlive it, or touches on the screen behind would still
  // be caught.
  EXPECT_TRUE(root->view()->gestureRecognizers().empty()) << "the screen behind keeps no tap of the sheet";

  // The same sheet without the outside tap argument: by default a tap around it does nothing and
  // the sheet stays.
  presentChoices(*root, ChoiceStyle::actionSheet, std::nullopt, std::nullopt, choices);
  sheet = shownAlert(root);
  ASSERT_TRUE(sheet);
  EXPECT_FALSE(driver.tapAroundAlert());
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(root->presentedViewController(), sheet) << "only a choice closes it";
}

}  // namespace
}  // namespace app
