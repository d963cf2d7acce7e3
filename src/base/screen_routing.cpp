/*
 * Moves between screens named by storyboard and identifier. pushScene picks a navigation stack,
 * creates the scene, prepares it and pushes it; returnToScene searches the stack first and falls
 * back on pushScene.
 */
#include "src/base/screen_routing.h"

#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/driver/class_name.h"
#include "platform/ui/storyboard.h"

namespace app {

void pushScene(platform::UIViewController& screen, const std::string& storyboard, const std::string& identifier,
               const std::function<void(platform::UIViewController&)>& prepare, PushOptions options) {
  auto navigation = screen.navigationController();
  if (options.overTabs) {
    // Without a tab bar that has a navigation controller of its own, the screen's own stack stays
    // chosen.
    if (auto tabs = screen.tabBarController(); tabs && tabs->navigationController()) {
      navigation = tabs->navigationController();
    }
  }
  if (!navigation) return;
  auto scenes = platform::UIStoryboard::named(storyboard);
  auto next = scenes ? scenes->instantiateViewController(identifier) : nullptr;
  if (!next) {
    platform::Log::warning("No scene " + identifier + " in storyboard " + storyboard);
    return;
  }
  // Preparation comes before the push, so the scene has its values by the time it is shown.
  if (prepare) prepare(*next);
  navigation->pushViewController(next, options.animated);
}

void returnToScene(platform::UIViewController& screen, const std::string& storyboard, const std::string& identifier) {
  auto navigation = screen.navigationController();
  if (!navigation) return;
  const auto stack = navigation->viewControllers();
  // The walk starts at the top, so the nearest match wins. The screen itself is skipped: it may
  // have the wanted class, and popping to it would go nowhere.
  for (auto below = stack.rbegin(); below != stack.rend(); ++below) {
    if (below->get() == &screen) continue;
    if (platform::className(**below) == identifier) {
      navigation->popToViewController(**below, true);
      return;
    }
  }
  pushScene(screen, storyboard, identifier);
}

}  // namespace app
