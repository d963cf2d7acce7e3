/*
 * Builds the signed-in participant's tabs from storyboard scenes and lets screens work with the
 * bar around them. viewDidLoad sets Home first and then adds the others, each wrapped in its own
 * navigation controller, skipping scenes that cannot be found. screenWillAppear brings the bar
 * back for screens of a tab's starting kind. The two free functions find the bar through the
 * screen they are given, so they also work for screens outside a tab bar.
 */
#include "src/base/screen_routing.h"
#include "src/app/tab_bar_controller.h"

#include <string>
#include <typeinfo>

#include "platform/foundation/log.h"
#include "platform/graphics/image.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/storyboard.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "platform/ui/window.h"

namespace app {

using platform::UIImage;
using platform::UINavigationController;

namespace {

// Gives null, after a warning, when the storyboard or the scene is missing; callers check for it
// and leave that tab out.
std::shared_ptr<platform::UIViewController> scene(const std::string& storyboardName, const std::string& identifier) {
  auto storyboard = platform::UIStoryboard::named(storyboardName);
  auto found = storyboard ? storyboard->instantiateViewController(identifier) : nullptr;
  if (!found) platform::Log::warning("No scene " + identifier + " in storyboard " + storyboardName);
  return found;
}

std::shared_ptr<platform::UIViewController> mainScene(const std::string& identifier) { return scene("Main", identifier); }

// The image is a base name: tab() uses "chat" for the normal icon and "chat-active" for the
// selected one, so both pictures must exist.
struct ExtraTab {
  const char* storyboard;
  const char* identifier;
  const char* title;
  const char* image;
};

// After Home and Data, in this order: the chat's tab is the badge item at index 2.
constexpr ExtraTab extraTabs[] = {
    {"Main", "ChatViewController", "Chat", "chat"},
    {"Calendar", "CalendarViewController", "Calendar", "calendar-tab"},
    {"Main", "CameraViewController", "Body Map", "bodymap"},
};

std::shared_ptr<UINavigationController> tab(const std::shared_ptr<platform::UIViewController>& screen,
                                            const std::string& title, const std::string& image) {
  auto navigation = UINavigationController::withRoot(screen);
  navigation->setTitle(title);
  navigation->setNavigationBarHidden(true, false);
  navigation->setTabBarItem(std::make_shared<platform::UITabBarItem>(title, UIImage::named(image),
                                                                     UIImage::named(image + "-active")));
  return navigation;
}

}  // namespace

void TabBarController::viewDidLoad() {
  platform::UITabBarController::viewDidLoad();
  delegate = sharedAs<TabBarController>();
  setSelectedIndex(0);
  tabBar().unselectedItemTintColor = appCyan();
  tabBar().setTintColor(appDarkBlue());

  // Home is set alone and the list read back below, so a missing Home leaves it empty and stops
  // the rest. A missing Data leaves Home by itself. A missing extra is skipped, and those after it
  // move up one index.
  if (auto home = mainScene("HomeViewController")) setViewControllers({tab(home, "Home", "home")}, false);
  auto data = mainScene("DataViewController");
  if (!data) return;
  auto tabs = viewControllers();
  // A tab bar without tabs keeps none, as the Data tab is only ever added after Home.
  if (tabs.empty()) return;
  tabs.push_back(tab(data, "Data", "data"));
  for (const ExtraTab& extra : extraTabs) {
    if (auto screen = scene(extra.storyboard, extra.identifier)) tabs.push_back(tab(screen, extra.title, extra.image));
  }
  setViewControllers(tabs, false);
}

// Compares classes, not objects: another instance of a tab's starting class also brings the bar
// back. The match is exact, so a subclass does not count. Without a match the bar is left as it
// is, hidden or not.
void TabBarController::screenWillAppear(const platform::UIViewController& screen) {
  for (const auto& tab : viewControllers()) {
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(tab);
    // An empty stack has no first screen to read, so it is passed over before front() is called.
    if (!navigation || navigation->viewControllers().empty()) continue;
    const platform::UIViewController& root = *navigation->viewControllers().front();
    if (typeid(root) != typeid(screen)) continue;
    tabBar().setHidden(false);
    return;
  }
}

void TabBarController::viewDidAppear(bool animated) {
  platform::UITabBarController::viewDidAppear(animated);
  // A flag that was never set counts as false, so an ordinary appearance pushes nothing.
  if (!isFromLogout.value_or(false)) return;
  pushScene(*this, "Main", "LoginViewController");
}

void TabBarController::tabBarDidSelectItem(platform::UITabBar&, platform::UITabBarItem& item) {
  isTabBarItemSelected = true;
  platform::Log::info("Tab bar item selected: " + item.title.value_or(""));
}

void TabBarController::didSelect(platform::UITabBarController&, platform::UIViewController&) {
  platform::Log::info("Selected view controller");
}

platform::CGFloat bottomAboveTabBar(platform::UIViewController& screen) {
  auto tabs = screen.tabBarController();
  if (!tabs || tabs->tabBar().isHidden()) return screen.view()->bounds().height();
  // The tab bar controller's view fills the window; the screen's own may not be laid out yet.
  const platform::CGFloat bottom = tabs->view()->bounds().height();
  auto window = platform::UIApplication::shared().keyWindow();
  const platform::CGFloat safeBottom = window ? window->safeAreaInsets().bottom : 0;
  // For example, with a height of 844, an item height of 49 and a bottom inset of 34, controls may
  // reach down to 844 - (49 + 34) = 761. Without a key window the inset counts as 0.
  return bottom - (platform::UITabBar::itemHeight + safeBottom);
}

// Sets the state outright and keeps no count of callers: one call with true undoes any number of
// calls with false, so overlapping uploads would need their own bookkeeping.
void setTabBarItemsEnabled(platform::UIViewController& screen, bool enabled) {
  auto tabs = screen.tabBarController();
  if (!tabs) return;
  for (const auto& item : tabs->tabBar().items()) {
    if (item) item->isEnabled = enabled;
  }
}

}  // namespace app
