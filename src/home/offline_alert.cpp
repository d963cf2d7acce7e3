#include "src/home/offline_alert.h"

#include "platform/foundation/run_loop.h"
#include "platform/net/reachability.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"

namespace app {

bool alertIfOffline(const std::shared_ptr<platform::UIViewController>& screen) {
  if (platform::Reachability::shared().isReachable()) return false;
  std::weak_ptr<platform::UIViewController> weak = screen;
  platform::RunLoop::main().post([weak] {
    auto alive = weak.lock();
    if (!alive) return;
    hideLoader(alive->view());
    showAlert("Please check network connection.", "", "Retry");
  });
  return true;
}

}  // namespace app
