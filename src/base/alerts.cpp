#include "src/base/alerts.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/gestures/gesture_recognizer.h"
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

// An alert or sheet waiting behind the cover; `key` names an alert by its texts, so the same
// question asked twice behind the cover comes up once.
struct HeldAlert {
  std::string key;
  std::function<void()> show;
};

struct AlertCover {
  std::weak_ptr<platform::UIViewController> cover;
  std::vector<HeldAlert> held;
  int coverSpeaking = 0;
};

AlertCover& alertCover() {
  static AlertCover state;
  return state;
}

void presentNow(const std::shared_ptr<UIAlertController>& alert, bool hidingLoader);
void presentChoicesNow(platform::UIViewController& screen, const std::shared_ptr<UIAlertController>& controller,
                       OutsideTap outsideTap);

// True (and `show` waits) while a cover is up and not speaking itself.
bool holdBehindCover(const std::string& key, std::function<void()> show) {
  auto& state = alertCover();
  auto cover = state.cover.lock();
  // A cover no longer in a window (its window went away) holds nothing back.
  const bool covered = cover && cover->isViewLoaded() && cover->view()->window();
  if (!covered || state.coverSpeaking != 0) return false;
  platform::Log::info("Alert held until the passcode lock is gone");
  const bool same = !key.empty() && std::ranges::any_of(state.held, [&](const HeldAlert& held) { return held.key == key; });
  if (!same) state.held.push_back({key, std::move(show)});
  return true;
}

std::string textsOf(const UIAlertController& alert) {
  std::string key = alert.title().value_or("") + '\n' + alert.message().value_or("");
  for (const auto& action : alert.actions()) key += '\n' + action->title().value_or("");
  return key;
}

void present(const std::shared_ptr<UIAlertController>& alert, bool hidingLoader) {
  if (holdBehindCover(textsOf(*alert), [alert, hidingLoader] { presentNow(alert, hidingLoader); })) return;
  presentNow(alert, hidingLoader);
}

void presentNow(const std::shared_ptr<UIAlertController>& alert, bool hidingLoader) {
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

void holdAlertsBehind(const std::shared_ptr<platform::UIViewController>& cover) { alertCover().cover = cover; }

void liftAlertCover(bool showHeld) {
  auto& state = alertCover();
  state.cover.reset();
  auto held = std::exchange(state.held, {});
  if (!showHeld) return;
  for (const auto& waiting : held) waiting.show();
}

CoverAlerts::CoverAlerts() { ++alertCover().coverSpeaking; }
CoverAlerts::~CoverAlerts() { --alertCover().coverSpeaking; }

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

void postAlert(const std::string& title, const std::string& buttonTitle) {
  platform::RunLoop::main().post([title, buttonTitle] { showAlert(title, "", buttonTitle); });
}

void presentChoices(platform::UIViewController& screen, ChoiceStyle style, const std::optional<std::string>& title,
                    const std::optional<std::string>& message, const std::vector<AlertChoice>& choices,
                    const std::shared_ptr<platform::UIView>& accessory, OutsideTap outsideTap) {
  using platform::UIAlertAction;
  auto controller = std::make_shared<platform::UIAlertController>(
      title, message,
      style == ChoiceStyle::actionSheet ? platform::UIAlertController::Style::actionSheet
                                        : platform::UIAlertController::Style::alert);
  if (accessory) controller->view()->addSubview(accessory);
  for (const AlertChoice& choice : choices) {
    auto action = std::make_shared<UIAlertAction>(
        choice.title,
        choice.role == AlertChoice::Role::cancel ? UIAlertAction::Style::cancel : UIAlertAction::Style::defaultStyle,
        [handler = choice.handler](UIAlertAction&) {
          if (handler) handler();
        });
    action->titleTextColor = choice.titleColor;
    controller->addAction(action);
  }
  std::weak_ptr<platform::UIViewController> weakScreen =
      std::static_pointer_cast<platform::UIViewController>(screen.shared_from_this());
  auto show = [weakScreen, controller, outsideTap] {
    auto owner = weakScreen.lock();
    if (!owner) return;
    // Behind the cover other alerts may have come up on the screen since: the sheet goes on top.
    auto presenter = owner;
    while (auto presented = presenter->presentedViewController()) presenter = presented;
    presentChoicesNow(*presenter, controller, outsideTap);
  };
  if (holdBehindCover("", show)) return;
  presentChoicesNow(screen, controller, outsideTap);
}

namespace {

void presentChoicesNow(platform::UIViewController& screen, const std::shared_ptr<platform::UIAlertController>& controller,
                       OutsideTap outsideTap) {
  if (outsideTap == OutsideTap::ignored) return screen.present(controller, true);
  std::weak_ptr<platform::UIAlertController> weak = controller;
  screen.present(controller, true, [weak] {
    auto shown = weak.lock();
    auto surround = shown ? shown->view()->superview() : nullptr;
    if (!surround || surround->subviews().empty()) return;
    auto dimmed = surround->subviews().front();
    dimmed->setUserInteractionEnabled(true);
    dimmed->addGestureRecognizer(std::make_shared<platform::UITapGestureRecognizer>([weak](platform::UIGestureRecognizer&) {
      if (auto open = weak.lock()) open->dismiss(true);
    }));
  });
}

}  // namespace

}  // namespace app
