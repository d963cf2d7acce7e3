#include "src/base/loading_indicator.h"

#include "platform/ui/packages/progress_hud.h"

namespace app {

void showLoader(const std::shared_ptr<platform::UIView>& view, const std::string& label) {
  if (!view) return;
  auto hud = platform::ProgressHUD::showAdded(view, true);
  hud->setMode(platform::ProgressHUD::Mode::indeterminate);
  hud->label()->setText(label);
}

void hideLoader(const std::shared_ptr<platform::UIView>& view) {
  if (view) platform::ProgressHUD::hide(*view, true);
}

}  // namespace app
