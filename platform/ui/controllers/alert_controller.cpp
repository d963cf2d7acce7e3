#include "platform/ui/controllers/alert_controller.h"

#include "platform/ui/rendering/alert_layout.h"

namespace platform {

UIAlertController::UIAlertController(std::optional<std::string> title,
                                     std::optional<std::string> message, Style preferredStyle)
    : message_(std::move(message)), style_(preferredStyle) {
  setTitle(std::move(title));
  modalPresentationStyle = UIModalPresentationStyle::overFullScreen;
}

void UIAlertController::addAction(std::shared_ptr<UIAlertAction> action) {
  if (action) actions_.push_back(std::move(action));
}

void UIAlertController::addTextField(const std::function<void(UITextField&)>& configure) {
  auto field = std::make_shared<UITextField>();
  if (configure) configure(*field);
  textFields_.push_back(field);
  view()->addSubview(field);
}

void UIAlertController::viewDidLayoutSubviews() {
  // The view covers the screen to dim it, but its own coordinates start at the box's corner, as
  // on the phone, where the view is the box: what a screen adds to it lies in the box.
  const CGSize size = view()->bounds().size;
  const CGRect box = layoutAlert(*this, {{0, 0}, size}).box;
  view()->setBounds({{-box.minX(), -box.minY()}, size});
  const AlertLayout layout = layoutAlert(*this, view()->bounds());
  for (std::size_t i = 0; i < textFields_.size() && i < layout.fields.size(); ++i) {
    // The field's text keeps clear of the box's rounded outline.
    textFields_[i]->setFrame(layout.fields[i].insetBy(6, 0));
  }
}

std::shared_ptr<UIAlertAction> UIAlertController::action(std::string_view title) const {
  for (const auto& a : actions_) {
    if (a->isEnabled && a->title_ && *a->title_ == title) return a;
  }
  return nullptr;
}

bool UIAlertController::simulateTapAction(std::string_view title) {
  auto tapped = action(title);
  if (tapped == nullptr) return false;
  dismiss(true, [tapped] {
    if (tapped->handler_) tapped->handler_(*tapped);
  });
  return true;
}

}  // namespace platform
