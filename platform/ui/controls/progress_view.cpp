#include "platform/ui/controls/progress_view.h"

#include <algorithm>
#include <cmath>

namespace platform {

UIProgressView::UIProgressView(Style style) : UIView(CGRect{0, 0, 150, 4}), progressViewStyle(style) {}

void UIProgressView::setProgress(float progress, bool) {
  // Not a number counts as no progress rather than poisoning the bar.
  progress_ = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
}

}  // namespace platform
