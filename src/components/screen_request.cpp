#include "src/components/screen_request.h"

#include "src/base/unsent_words.h"
#include "platform/ui/view.h"

namespace app {

RequestStart routerStart(WebApiType route, RouterSend send) {
  return [route = std::move(route), send](NetworkRouterCompletion completion) mutable {
    Router router;
    switch (send) {
      case RouterSend::json:
        return router.requestJSON(std::move(route), std::move(completion));
      case RouterSend::jsonPassingErrorData:
        return router.requestJSONPassingErrorData(std::move(route), std::move(completion));
      case RouterSend::jsonWithoutErrorData:
        return router.requestJSONWithoutErrorData(std::move(route), std::move(completion));
      case RouterSend::data:
        return router.requestData(std::move(route), std::move(completion));
    }
  };
}

bool refuseWhenOffline(const std::shared_ptr<platform::UIView>& view, const RequestOptions& options) {
  if (!options.offlineTitle || platform::Reachability::shared().isReachable()) return false;
  if (options.whenOffline) options.whenOffline();
  // Posted, so the alert comes up after the action that asked has returned.
  std::weak_ptr<platform::UIView> weak = view;
  platform::RunLoop::main().post([weak, title = *options.offlineTitle, button = options.offlineButton] {
    auto alive = weak.lock();
    if (!alive) return;
    hideLoader(alive);
    showAlert(title, "", button);
  });
  return true;
}

bool refuseWhenOffline(const std::shared_ptr<platform::UIViewController>& screen, const RequestOptions& options) {
  return refuseWhenOffline(screen->view(), options);
}

void tellWhatReadsSettled(const platform::UIViewController& screen) {
  if (!dynamic_cast<const HoldsNoParticipantWords*>(&screen)) return;
  // Under the lock it waits: what the lock holds back goes unseen with a sign-out from it.
  const auto view = screen.viewIfLoaded();
  if (!view || !view->window() || shownAlertCover()) return;
  const std::vector<std::string> settled = FormThingKeys::tellSettled();
  if (settled.empty()) return;
  std::string message;
  for (std::size_t each = 1; each < settled.size(); ++each) message += (message.empty() ? "" : "\n") + settled[each];
  showAlert(settled.front(), message, "OK");
}

}  // namespace app
