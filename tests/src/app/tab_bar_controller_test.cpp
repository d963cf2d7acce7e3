/*
 * Checks how the tab bar builds its five tabs and what it does as they are tapped, covered or
 * opened after a logout. Doubles registered under the storyboard names take the place of the real
 * screens, so a test can swap or remove one before launching. Each tab is a navigation controller
 * with its bar hidden and one root screen. Registration has to come before launch(), because the
 * tabs are made from whatever the storyboards hold at that time.
 */
#include "src/app/tab_bar_controller.h"

#include "platform/graphics/image.h"
#include "src/app/base_view_controller.h"
#include "src/base/palette.h"
#include "tests/src/app/shell_test.h"

namespace app {
namespace {

using platform::UINavigationController;

class TabBarControllerTest : public ShellTest {
 protected:
  // The base setup goes first, since it registers the app's scenes along with the Home and Data
  // doubles. These three then complete the set of five.
  void SetUp() override {
    ShellTest::SetUp();
    registerDouble("Main", "ChatViewController");
    registerDouble("Calendar", "CalendarViewController");
    registerDouble("Main", "CameraViewController");
  }
  // The settle() at the end lets the queued work of coming on screen finish before a test looks at
  // the tabs.
  std::shared_ptr<TabBarController> launch() {
    auto tabs = platform::UIStoryboard::named("Main")->instantiateViewController<TabBarController>("TabBarController");
    show(UINavigationController::withRoot(tabs));
    settle();
    return tabs;
  }
  static std::shared_ptr<UINavigationController> tab(const std::shared_ptr<TabBarController>& tabs, std::size_t index) {
    // An index past the last tab throws, while a tab that is not a navigation controller gives
    // null.
    return std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers().at(index));
  }
};

TEST_F(TabBarControllerTest, FiveTabsEachInABarlessNavigationWithTheChatAtIndexTwo) {
  auto tabs = launch();
  struct Tab {
    const char* title;
    const char* screen;
    const char* image;
  };
  // The rows stand in tab order, because the loop uses one index for both. The selected picture's
  // name is derived: "calendar-tab" becomes "calendar-tab-active".
  const Tab expected[] = {{"Home", "HomeViewController", "home"},
                          {"Data", "DataViewController", "data"},
                          {"Chat", "ChatViewController", "chat"},
                          {"Calendar", "CalendarViewController", "calendar-tab"},
                          {"Body Map", "CameraViewController", "bodymap"}};
  ASSERT_EQ(tabs->viewControllers().size(), std::size(expected));
  EXPECT_EQ(tabs->selectedIndex(), 0);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    auto navigation = tab(tabs, i);
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(doubleName(navigation->topViewController()), expected[i].screen);
    EXPECT_EQ(navigation->tabBarItem()->title, expected[i].title);
    ASSERT_TRUE(navigation->tabBarItem()->image && navigation->tabBarItem()->selectedImage);
    EXPECT_EQ(navigation->tabBarItem()->image->name(), expected[i].image);
    EXPECT_EQ(navigation->tabBarItem()->selectedImage->name(), std::string(expected[i].image) + "-active");
    EXPECT_TRUE(navigation->tabBarItem()->image->size().width > 0) << "drawn, not missing: " << expected[i].image;
  }
  EXPECT_EQ(tabs->tabBar().unselectedItemTintColor, appCyan());
  EXPECT_EQ(tabs->tabBar().tintColor(), appDarkBlue());
}

TEST_F(TabBarControllerTest, TappingATabSetsTheFlagAndLeavesTheStacksAlone) {
  auto tabs = launch();
  tabs->simulateTapTab(1);
  EXPECT_EQ(tabs->selectedIndex(), 1);
  EXPECT_TRUE(isTabBarItemSelected);
  EXPECT_TRUE(loggedLineContaining("Selected view controller"));
  // Going back to Home does not lower the flag: it says that a tab was tapped, not which one.
  tabs->simulateTapTab(0);
  EXPECT_TRUE(isTabBarItemSelected);
  EXPECT_EQ(tab(tabs, 0)->viewControllers().size(), 1u);
  EXPECT_EQ(tab(tabs, 1)->viewControllers().size(), 1u);
}

TEST_F(TabBarControllerTest, WithoutAHomeSceneThereIsNoTabAndWithoutDataOnlyHome) {
  // A factory that returns null acts as a missing scene. Chat, Calendar and Body Map are still
  // registered, yet just Home remains, so building stops at the first gap and does not skip over
  // it.
  platform::UIStoryboard::registerScene("Main", "DataViewController", [] { return nullptr; });
  EXPECT_EQ(launch()->viewControllers().size(), 1u);
  platform::UIStoryboard::registerScene("Main", "HomeViewController", [] { return nullptr; });
  // Data is put back so that the empty result comes from the missing Home alone.
  registerDouble("Main", "DataViewController");
  EXPECT_TRUE(launch()->viewControllers().empty());
}

// A tab's own screen as the app's screens are: on the base screen, which asks the tab bar.
class TabRootScreen : public BaseViewController {};

// Whatever hid the bar above it, a tab's screen has it back as it comes on screen: by Back, and
// under a full-screen cover that went while the stack went back beneath it.
TEST_F(TabBarControllerTest, ATabsOwnScreenShowsTheBarWhateverHidItAbove) {
  // Replaces the plain double, which does nothing to the tab bar, with a screen on the app's base
  // class, whose behaviour is under test here.
  platform::UIStoryboard::registerScene("Main", "DataViewController", [] { return std::make_shared<TabRootScreen>(); });
  auto tabs = launch();
  tabs->simulateTapTab(1);
  auto data = tab(tabs, 1);
  data->pushViewController(std::make_shared<SceneDouble>("PhotoGalleryViewController"), false);
  // The pushed double does not hide the bar itself, so the test does it by hand.
  tabs->tabBar().setHidden(true);
  data->popViewController(false);
  settle();
  EXPECT_FALSE(tabs->tabBar().isHidden()) << "Back";

  data->pushViewController(std::make_shared<SceneDouble>("MedTakenViewController"), false);
  tabs->tabBar().setHidden(true);
  auto cover = std::make_shared<SceneDouble>("Camera");
  cover->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  data->topViewController()->present(cover, false);
  settle();
  // The stack returns to its root while the cover is up. The root is not on screen yet, so the bar
  // must wait until the cover is dismissed.
  data->popToRootViewController(false);
  EXPECT_TRUE(tabs->tabBar().isHidden()) << "still under the cover";
  cover->dismiss(false);
  settle();
  EXPECT_FALSE(tabs->tabBar().isHidden()) << "the cover gone";
}

TEST_F(TabBarControllerTest, FromLogoutPushesSignIn) {
  // Built by hand and not through launch(), because the flag has to be set before the controller
  // is shown.
  auto tabs = platform::UIStoryboard::named("Main")->instantiateViewController<TabBarController>("TabBarController");
  tabs->isFromLogout = true;
  auto navigation = UINavigationController::withRoot(tabs);
  show(navigation);
  settle();
  EXPECT_EQ(doubleName(navigation->topViewController()), "LoginViewController");
}

}  // namespace
}  // namespace app
