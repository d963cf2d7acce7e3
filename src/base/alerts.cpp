#include "src/base/alerts.h"

#include <memory>

#include "platform/foundation/log.h"
#include "platform/ui/application.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/window.h"
#include "src/base/loading_indicator.h"

namespace app {
namespace {

using platform::UIAlertAction;
using platform::UIAlertController;

std::shared_ptr<platform::UIViewController> alertPresenter() {
  auto window = platform::UIApplication::shared().keyWindow();
  auto presenter = window ? window->rootViewController() : nullptr;
  while (presenter && presenter->presentedViewController()) {
    presenter = presenter->presentedViewController();
  }
  return presenter;
}

void addAction(UIAlertController& alert, const std::optional<std::string>& title,
               UIAlertAction::Style style, AlertHandler handler) {
  if (!title) return;
  alert.addAction(std::make_shared<UIAlertAction>(
      title, style, [handler = std::move(handler)](UIAlertAction&) {
        if (handler) handler();
      }));
}

void present(const std::shared_ptr<UIAlertController>& alert, bool hidingLoader) {
  auto presenter = alertPresenter();
  if (!presenter) {
    platform::Log::warning("Alert \"" + alert->title().value_or("") + "\" dropped: no key window");
    return;
  }
  if (hidingLoader) hideLoader(presenter->view());
  presenter->present(alert, true, nullptr);
}

std::shared_ptr<UIAlertController> makeAlert(const std::string& title, const std::string& message) {
  return std::make_shared<UIAlertController>(title, message, UIAlertController::Style::alert);
}

}  // namespace

void showAlert(const std::string& title, const std::string& message,
               const std::optional<std::string>& buttonTitle) {
  auto alert = makeAlert(title, message);
  addAction(*alert, buttonTitle, UIAlertAction::Style::cancel, nullptr);
  present(alert, true);
}

void showAlertWithAction(const std::string& title, const std::string& message,
                         const std::optional<std::string>& actionTitle, AlertHandler handler) {
  auto alert = makeAlert(title, message);
  addAction(*alert, actionTitle, UIAlertAction::Style::cancel, std::move(handler));
  present(alert, false);
}

void showAlertWithTwoActions(const std::string& title, const std::string& message,
                             const std::optional<std::string>& firstTitle, AlertHandler firstHandler,
                             const std::optional<std::string>& secondTitle,
                             AlertHandler secondHandler) {
  auto alert = makeAlert(title, message);
  addAction(*alert, firstTitle, UIAlertAction::Style::cancel, std::move(firstHandler));
  addAction(*alert, secondTitle, UIAlertAction::Style::defaultStyle, std::move(secondHandler));
  present(alert, false);
}

}  // namespace app
