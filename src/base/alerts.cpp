#include "src/base/alerts.h"

#include <algorithm>
#include <deque>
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

// Per button, every handler of everyone who asked for the alert: the same alert asked for twice
// comes up once, and its button answers each asker.
using HandlerList = std::shared_ptr<std::vector<AlertHandler>>;

struct AppAlert {
  // The texts and buttons: two alerts with the same key are the same question.
  std::string key;
  std::shared_ptr<UIAlertController> controller;
  std::vector<HandlerList> handlers;
  bool hidingLoader = false;
  // Raised by the cover itself: it comes up over the cover, in a line of the cover's own.
  bool fromCover = false;
};

void showNextWaiting();

void addAction(AppAlert& alert, const std::optional<std::string>& title, UIAlertAction::Style style,
               AlertHandler handler) {
  if (!title) return;
  auto handlers = std::make_shared<std::vector<AlertHandler>>();
  if (handler) handlers->push_back(std::move(handler));
  alert.handlers.push_back(handlers);
  alert.key += '\n' + *title;
  alert.controller->addAction(std::make_shared<UIAlertAction>(title, style, [handlers](UIAlertAction&) {
    for (const AlertHandler& run : std::vector<AlertHandler>(*handlers)) run();
    showNextWaiting();
  }));
}

void mergeInto(AppAlert& shown, const AppAlert& asked) {
  for (std::size_t button = 0; button < shown.handlers.size() && button < asked.handlers.size(); ++button) {
    shown.handlers[button]->insert(shown.handlers[button]->end(), asked.handlers[button]->begin(),
                                   asked.handlers[button]->end());
  }
}

// An alert or sheet waiting behind the cover; sheets have no alert to merge with.
struct HeldAlert {
  std::shared_ptr<AppAlert> alert;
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

// The app's alert on screen, and those that wait for its answer, in the order they were asked.
struct AlertLine {
  std::shared_ptr<AppAlert> shown;
  std::deque<std::shared_ptr<AppAlert>> waiting;
};

// The screens' alerts and the cover's own: an alert of the screens the cover hides must not keep
// the cover's from coming up over it.
AlertLine& alertLine(bool ofCover) {
  static AlertLine screens;
  static AlertLine cover;
  return ofCover ? cover : screens;
}

// True while the cover is up and what is asked now is its own.
bool coverSpeaks();

void presentNow(const std::shared_ptr<AppAlert>& alert);
void presentChoicesNow(platform::UIViewController& screen, const std::shared_ptr<UIAlertController>& controller,
                       OutsideTap outsideTap);

// True (and `show` waits) while a cover is up and not speaking itself. An alert the same as one
// held joins it.
bool holdBehindCover(const std::shared_ptr<AppAlert>& alert, std::function<void()> show) {
  auto& state = alertCover();
  // A cover no longer in a window (its window went away) holds nothing back.
  if (!shownAlertCover() || coverSpeaks()) return false;
  platform::Log::info("Alert held until the passcode lock is gone");
  for (const HeldAlert& held : state.held) {
    if (alert && held.alert && held.alert->key == alert->key) {
      mergeInto(*held.alert, *alert);
      return true;
    }
  }
  state.held.push_back({alert, std::move(show)});
  return true;
}

// The screen the participant looks at: the last presented one that is no alert.
std::shared_ptr<platform::UIViewController> frontScreen() {
  auto window = platform::UIApplication::shared().keyWindow();
  auto screen = window ? window->rootViewController() : nullptr;
  while (screen) {
    auto next = screen->presentedViewController();
    if (!next || std::dynamic_pointer_cast<UIAlertController>(next)) break;
    screen = next;
  }
  return screen;
}

// The line's alert still on screen that waits for a button; none once it has been answered.
std::shared_ptr<AppAlert> alertAwaitingAnswer(AlertLine& line) {
  if (line.shown && (!line.shown->controller->presentingViewController() || line.shown->handlers.empty())) {
    line.shown.reset();
  }
  return line.shown;
}

// Asked while the same alert is up or waiting: one alert, whose button answers both. Asked while
// another one waits for its answer: it comes up after that one.
void present(const std::shared_ptr<AppAlert>& alert) {
  if (!alert->fromCover && holdBehindCover(alert, [alert] { present(alert); })) return;
  auto& line = alertLine(alert->fromCover);
  auto shown = alertAwaitingAnswer(line);
  if (!shown) return presentNow(alert);
  if (alert->hidingLoader) {
    if (auto screen = frontScreen()) hideLoader(screen->view());
  }
  for (const auto& queued : line.waiting) {
    if (queued->key != alert->key) continue;
    queued->hidingLoader = false;
    return mergeInto(*queued, *alert);
  }
  if (shown->key == alert->key) return mergeInto(*shown, *alert);
  alert->hidingLoader = false;
  line.waiting.push_back(alert);
}

void presentNow(const std::shared_ptr<AppAlert>& alert) {
  auto presenter = alertPresenter();
  if (!presenter) {
    platform::Log::warning("Alert \"" + alert->controller->title().value_or("") + "\" dropped: no key window");
    return;
  }
  if (alert->hidingLoader) hideLoader(presenter->view());
  alertLine(alert->fromCover).shown = alert;
  presenter->present(alert->controller, true, nullptr);
}

void showNextWaiting() {
  for (bool ofCover : {true, false}) {
    auto& line = alertLine(ofCover);
    if (alertAwaitingAnswer(line) || line.waiting.empty()) continue;
    auto next = line.waiting.front();
    line.waiting.pop_front();
    present(next);
  }
}

std::shared_ptr<AppAlert> makeAlert(const std::string& title, const std::string& message, bool hidingLoader) {
  auto alert = std::make_shared<AppAlert>();
  alert->key = title + '\n' + message;
  alert->controller = std::make_shared<UIAlertController>(title, message, UIAlertController::Style::alert);
  alert->hidingLoader = hidingLoader;
  alert->fromCover = coverSpeaks();
  return alert;
}

bool coverSpeaks() { return alertCover().coverSpeaking != 0 && shownAlertCover(); }

}  // namespace

void holdAlertsBehind(const std::shared_ptr<platform::UIViewController>& cover) { alertCover().cover = cover; }

std::shared_ptr<platform::UIViewController> shownAlertCover() {
  auto cover = alertCover().cover.lock();
  return cover && cover->isViewLoaded() && cover->view()->window() ? cover : nullptr;
}

void dropHeldAlerts() { alertCover().held.clear(); }

void liftAlertCover(bool showHeld) {
  auto& state = alertCover();
  state.cover.reset();
  auto held = std::exchange(state.held, {});
  // Whatever the cover still meant to say goes with it.
  alertLine(true).waiting.clear();
  if (!showHeld) return;
  for (const auto& waiting : held) waiting.show();
}

CoverAlerts::CoverAlerts() { ++alertCover().coverSpeaking; }
CoverAlerts::~CoverAlerts() { --alertCover().coverSpeaking; }

void showAlert(const std::string& title, const std::string& message,
               const std::optional<std::string>& buttonTitle) {
  auto alert = makeAlert(title, message, true);
  addAction(*alert, buttonTitle, UIAlertAction::Style::cancel, nullptr);
  present(alert);
}

void showAlertWithAction(const std::string& title, const std::string& message,
                         const std::optional<std::string>& actionTitle, AlertHandler handler) {
  auto alert = makeAlert(title, message, false);
  addAction(*alert, actionTitle, UIAlertAction::Style::cancel, std::move(handler));
  present(alert);
}

void showAlertWithTwoActions(const std::string& title, const std::string& message,
                             const std::optional<std::string>& firstTitle, AlertHandler firstHandler,
                             const std::optional<std::string>& secondTitle,
                             AlertHandler secondHandler) {
  auto alert = makeAlert(title, message, false);
  addAction(*alert, firstTitle, UIAlertAction::Style::cancel, std::move(firstHandler));
  addAction(*alert, secondTitle, UIAlertAction::Style::defaultStyle, std::move(secondHandler));
  present(alert);
}

void withdrawAlert(const std::string& title, const std::string& message,
                   const std::optional<std::string>& buttonTitle) {
  const std::string key = title + '\n' + message + (buttonTitle ? '\n' + *buttonTitle : std::string());
  std::erase_if(alertCover().held, [&key](const HeldAlert& held) { return held.alert && held.alert->key == key; });
  for (bool ofCover : {false, true}) {
    auto& line = alertLine(ofCover);
    std::erase_if(line.waiting, [&key](const std::shared_ptr<AppAlert>& waiting) { return waiting->key == key; });
    auto shown = alertAwaitingAnswer(line);
    if (!shown || shown->key != key || shown->controller->presentedViewController()) continue;
    line.shown.reset();
    shown->controller->dismiss(true, [] { showNextWaiting(); });
  }
}

bool isAlertAsked(const std::string& title, const std::string& message, const std::optional<std::string>& buttonTitle) {
  const std::string key = title + '\n' + message + (buttonTitle ? '\n' + *buttonTitle : std::string());
  const auto& held = alertCover().held;
  if (std::any_of(held.begin(), held.end(), [&key](const HeldAlert& one) { return one.alert && one.alert->key == key; })) {
    return true;
  }
  for (bool ofCover : {false, true}) {
    auto& line = alertLine(ofCover);
    if (const auto shown = alertAwaitingAnswer(line); shown && shown->key == key) return true;
    for (const auto& waiting : line.waiting) {
      if (waiting->key == key) return true;
    }
  }
  return false;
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
  if (holdBehindCover(nullptr, show)) return;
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
