/*
 * Puts a centred panel with a spinner and two labels over a view and takes it off again. No list
 * of shown panels is kept: the static hide searches the host's subviews for the last one and
 * removes it. The panel's size is worked out on layout from the texts and from whether the spinner
 * is visible.
 */
#include "platform/ui/packages/progress_hud.h"

#include <algorithm>

namespace platform {

ProgressHUD::ProgressHUD() {
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  bezel_->setBackgroundColor(UIColor::white(0.8, 0.6));
  bezel_->layer()->cornerRadius = 5;
  label_->setFont(UIFont::boldSystemFont(16));
  label_->setTextAlignment(NSTextAlignment::center);
  detailsLabel_->setFont(UIFont::boldSystemFont(12));
  detailsLabel_->setNumberOfLines(0);
  detailsLabel_->setTextAlignment(NSTextAlignment::center);
  indicator_->startAnimating();
}

std::shared_ptr<ProgressHUD> ProgressHUD::showAdded(const std::shared_ptr<UIView>& to, bool animated) {
  if (to == nullptr) return nullptr;
  auto hud = std::make_shared<ProgressHUD>();
  hud->setFrame(to->bounds());
  // The constructor only styles the parts; they are joined here, so an object made without
  // showAdded has an empty view.
  hud->addSubview(hud->bezel_);
  hud->bezel_->addSubview(hud->indicator_);
  hud->bezel_->addSubview(hud->label_);
  hud->bezel_->addSubview(hud->detailsLabel_);
  to->addSubview(hud);
  if (animated) {
    hud->setAlpha(0);
    UIView::animate(0.3, [&] { hud->setAlpha(1); });
  }
  return hud;
}

std::vector<std::shared_ptr<ProgressHUD>> ProgressHUD::allHUDs(const UIView& view) {
  std::vector<std::shared_ptr<ProgressHUD>> huds;
  // Only direct subviews count, and their order is kept, since hudFor takes the last as the most
  // recent.
  for (const auto& sub : view.subviews()) {
    if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(sub)) huds.push_back(hud);
  }
  return huds;
}

std::shared_ptr<ProgressHUD> ProgressHUD::hudFor(const UIView& view) {
  auto huds = allHUDs(view);
  return huds.empty() ? nullptr : huds.back();
}

bool ProgressHUD::hide(const UIView& view, bool animated) {
  // This reference keeps the object alive while its hide takes it off the superview.
  auto hud = hudFor(view);
  if (hud == nullptr) return false;
  hud->hide(animated);
  return true;
}

void ProgressHUD::hide(bool animated) {
  // Taken off at once so the next hide finds the one below; the fade only affects the look.
  if (animated) UIView::animate(0.3, [this] { setAlpha(0); });
  removeFromSuperview();
}

void ProgressHUD::setMode(Mode mode) {
  mode_ = mode;
  if (mode_ == Mode::indeterminate) {
    indicator_->startAnimating();
  } else {
    indicator_->stopAnimating();
  }
  // The panel's height depends on whether the spinner takes up room.
  setNeedsLayout();
}

void ProgressHUD::layoutSubviews() {
  const CGFloat margin = 20;
  const CGSize spinner = indicator_->isHidden() ? CGSize::zero() : indicator_->intrinsicContentSize();
  const CGSize title = label_->intrinsicContentSize();
  // Four margins: one on each side outside the panel and one on each side within it. A view 320
  // wide leaves 240 for the text and a panel of at most 280; a view under 80 wide gives 0, not a
  // negative width.
  const CGFloat maxWidth = std::max(0.0, bounds().width() - 4 * margin);
  const CGSize details = detailsLabel_->sizeThatFits({maxWidth, 0});
  const CGFloat width = std::min(maxWidth, std::max({spinner.width, title.width, details.width})) + 2 * margin;
  const CGFloat height = spinner.height + title.height + details.height + 2 * margin;
  bezel_->setFrame({bounds().midX() - width / 2, bounds().midY() - height / 2, width, height});
  CGFloat y = margin;
  // These frames are in the panel's own coordinates; y moves down past each part, and a hidden
  // spinner adds nothing.
  indicator_->setFrame({width / 2 - spinner.width / 2, y, spinner.width, spinner.height});
  y += spinner.height;
  label_->setFrame({margin, y, width - 2 * margin, title.height});
  y += title.height;
  detailsLabel_->setFrame({margin, y, width - 2 * margin, details.height});
}

}  // namespace platform
