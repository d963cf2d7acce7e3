#include "platform/ui/controls/activity_indicator_view.h"

namespace platform {

UIActivityIndicatorView::UIActivityIndicatorView(Style style) : style(style) {
  const CGFloat side = style == Style::large ? 37 : 20;
  setBounds({0, 0, side, side});
  setHidden(true);
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  if (!animating_) setHidden(hides);
}

void UIActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void UIActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

CGSize UIActivityIndicatorView::intrinsicContentSize() const {
  const CGFloat side = style == Style::large ? 37 : 20;
  return {side, side};
}

}  // namespace platform
