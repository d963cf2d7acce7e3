#include "src/signin/screen_routing.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/app/alerts.h"

namespace app {

void pushScene(platform::UIViewController& screen, const std::string& identifier,
               const std::function<void(platform::UIViewController&)>& prepare) {
  auto navigation = screen.navigationController();
  if (!navigation) return;
  auto storyboard = platform::UIStoryboard::named("Main");
  auto next = storyboard ? storyboard->instantiateViewController(identifier) : nullptr;
  if (!next) {
    platform::Log::warning("No scene " + identifier + " in storyboard Main");
    return;
  }
  if (prepare) prepare(*next);
  navigation->pushViewController(next, true);
}

void postAlert(const std::string& title, const std::string& buttonTitle) {
  platform::RunLoop::main().post([title, buttonTitle] { showAlert(title, "", buttonTitle); });
}

}  // namespace app
