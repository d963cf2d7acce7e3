#include "platform/ui/controllers/toolbar.h"

namespace platform {

UIToolbar::UIToolbar(CGRect frame) : UIView(frame) { setBackgroundColor(UIColor::white(0.97, 1)); }

void UIToolbar::setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
  for (const auto& button : buttons_) button->removeFromSuperview();
  buttons_.clear();
  items_ = std::move(items);
  if (items_.empty()) return;
  const CGFloat width = bounds().size.width / static_cast<CGFloat>(items_.size());
  for (std::size_t index = 0; index < items_.size(); ++index) {
    const auto& item = items_[index];
    auto button = std::make_shared<UIButton>(UIButton::ButtonType::system);
    button->setFrame(CGRect{width * static_cast<CGFloat>(index), 0, width, bounds().size.height});
    button->setTitle(item->title, UIControlStateNormal);
    button->setImage(item->image, UIControlStateNormal);
    button->setEnabled(item->isEnabled);
    std::weak_ptr<UIBarButtonItem> weak = item;
    button->addTarget(
        item.get(),
        [weak](UIControl&) {
          if (auto tapped = weak.lock()) tapped->simulateTap();
        },
        UIControlEventTouchUpInside);
    addSubview(button);
    buttons_.push_back(button);
  }
}

std::shared_ptr<UIButton> UIToolbar::buttonFor(const UIBarButtonItem& item) const {
  for (std::size_t index = 0; index < items_.size(); ++index) {
    if (items_[index].get() == &item) return buttons_[index];
  }
  return nullptr;
}

}  // namespace platform
