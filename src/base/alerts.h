#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"

namespace platform {
class UIView;
class UIViewController;
}

namespace app {

using AlertHandler = std::function<void()>;

// Every alert of the app goes through these. They present from the last screen of the
// presentation chain that starts at the key window's root; with no key window there is nothing to
// present from and the alert is logged as dropped. An alert asked for while another one waits for
// its answer comes up after it; asked for again while it is up or waiting, it stays one alert
// whose button runs every asker's handler.

// One cancel-style button without a handler, or no button at all. Hides the loading indicator on
// the presenting screen first.
void showAlert(const std::string& title, const std::string& message,
               const std::optional<std::string>& buttonTitle);

// One cancel-style button that runs `handler`. Leaves the loading indicator alone.
void showAlertWithAction(const std::string& title, const std::string& message,
                         const std::optional<std::string>& actionTitle, AlertHandler handler);

// Up to two buttons: the first cancel-style, the second default-style, each added when its title
// is given. Leaves the loading indicator alone.
void showAlertWithTwoActions(const std::string& title, const std::string& message,
                             const std::optional<std::string>& firstTitle, AlertHandler firstHandler,
                             const std::optional<std::string>& secondTitle,
                             AlertHandler secondHandler);

// Takes back the alert `showAlert(title, message, buttonTitle)` asked for, whoever asked it, once
// what it told has proved wrong (a step told as lost that a later read shows stored): it leaves the
// screen unanswered, or the line of alerts waiting, or the alerts held behind the lock. One that a
// presentation covers (the lock over it) stays: dismissing it would take that along.
void withdrawAlert(const std::string& title, const std::string& message,
                   const std::optional<std::string>& buttonTitle);

// Whether the alert with these texts (asked with or without a handler) waits for an answer: on
// screen, in the line of alerts, or held behind the lock. One the participant answered, or one
// dropped with what presented it (a sign-out), is not.
bool isAlertAsked(const std::string& title, const std::string& message, const std::optional<std::string>& buttonTitle);

// Queues `showAlert` (title only, one button) on the main queue, so it comes up after the action
// that asked for it has returned.
void postAlert(const std::string& title, const std::string& buttonTitle);

// One button of `presentChoices`.
struct AlertChoice {
  enum class Role { normal, cancel };
  std::string title;
  AlertHandler handler;
  Role role = Role::normal;
  // The button's title colour in place of the alert's tint.
  std::optional<platform::UIColor> titleColor = std::nullopt;
};

enum class ChoiceStyle { alert, actionSheet };
// Whether a tap on the dimmed screen around the choices closes them without a choice.
enum class OutsideTap { ignored, closes };

// An alert or an action sheet of the screen with these buttons, in order. An `accessory` (a picker)
// sits inside the alert, under a title of blank lines that leaves it room. Leaves the loading
// indicator alone.
void presentChoices(platform::UIViewController& screen, ChoiceStyle style, const std::optional<std::string>& title,
                    const std::optional<std::string>& message, const std::vector<AlertChoice>& choices,
                    const std::shared_ptr<platform::UIView>& accessory = nullptr,
                    OutsideTap outsideTap = OutsideTap::ignored);

// While a cover (the passcode lock) is up, alerts of the screens behind it wait, in order, and come
// up once the cover is lifted; what the cover raises inside a `CoverAlerts` scope comes up over it,
// in a line of its own that an alert of the screens under it never holds up, and goes with it.
// A participant who cannot see the screen behind must not be asked about it, and an alert over
// the lock would keep the passcode from being typed.
void holdAlertsBehind(const std::shared_ptr<platform::UIViewController>& cover);
// Ends the hold; the held alerts come up when `showHeld`, otherwise they are dropped (the
// participant signed out from the cover).
void liftAlertCover(bool showHeld);

// The cover that holds alerts back, while it is up in a window; none otherwise.
std::shared_ptr<platform::UIViewController> shownAlertCover();
// Drops the alerts held behind the cover, which stays up: the screens that asked are gone.
void dropHeldAlerts();

// Marks the alerts raised during its lifetime as the cover's own.
class CoverAlerts {
 public:
  CoverAlerts();
  ~CoverAlerts();
  CoverAlerts(const CoverAlerts&) = delete;
  CoverAlerts& operator=(const CoverAlerts&) = delete;
};

}  // namespace app
