#pragma once

#include <functional>
#include <optional>
#include <string>

namespace app {

using AlertHandler = std::function<void()>;

// Every alert of the app goes through these. They present from the last screen of the
// presentation chain that starts at the key window's root; with no key window there is nothing to
// present from and the alert is logged as dropped.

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

}  // namespace app
