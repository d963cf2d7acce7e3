#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/text/text_field.h"
#include "platform/ui/view_controller.h"

namespace platform {

class UIAlertAction {
 public:
  enum class Style { defaultStyle, cancel, destructive };
  using Handler = std::function<void(UIAlertAction&)>;

  UIAlertAction(std::optional<std::string> title, Style style, Handler handler)
      : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

  const std::optional<std::string>& title() const { return title_; }
  Style style() const { return style_; }
  bool isEnabled = true;
  // The title's colour in place of the alert's tint (the action's "titleTextColor" key).
  std::optional<UIColor> titleTextColor;

 private:
  friend class UIAlertController;
  std::optional<std::string> title_;
  Style style_;
  Handler handler_;
};

// An alert or action sheet. It is presented over its presenter, which stays on screen. A
// user's tap on an action dismisses the alert and then runs the action's handler.
class UIAlertController : public UIViewController {
 public:
  enum class Style { actionSheet, alert };

  UIAlertController(std::optional<std::string> title, std::optional<std::string> message,
                    Style preferredStyle);

  const std::optional<std::string>& message() const { return message_; }
  void setMessage(std::optional<std::string> message) { message_ = std::move(message); }
  Style preferredStyle() const { return style_; }
  const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }
  void addAction(std::shared_ptr<UIAlertAction> action);
  std::shared_ptr<UIAlertAction> preferredAction;
  const std::vector<std::shared_ptr<UITextField>>& textFields() const { return textFields_; }
  void addTextField(const std::function<void(UITextField&)>& configure);

  // The first enabled action with that title; none when there is no such action.
  std::shared_ptr<UIAlertAction> action(std::string_view title) const;
  // Taps the action with that title; false when there is none or it is disabled.
  bool simulateTapAction(std::string_view title);

  // Starts the view's coordinates at the alert's box and puts the text fields in it.
  void viewDidLayoutSubviews() override;

 private:
  std::optional<std::string> message_;
  Style style_;
  std::vector<std::shared_ptr<UIAlertAction>> actions_;
  std::vector<std::shared_ptr<UITextField>> textFields_;
};

}  // namespace platform
