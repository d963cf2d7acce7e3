#include "platform/ui/controllers/alert_controller.h"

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
