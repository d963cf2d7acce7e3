#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/notification_center.h"
#include "platform/graphics/geometry.h"

namespace app {

// The keyboard notifications, by the platform's names. The end frame travels in the user info
// under `keyboardFrameEndUserInfoKey` as {"x", "y", "width", "height"} in screen coordinates.
inline constexpr const char* keyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* keyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* keyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

nlohmann::json keyboardUserInfo(const platform::CGRect& endFrame);

// Tracks whether the software keyboard is shown and where it ends up; the drop-down list keeps
// clear of it. One shared instance, made on first use, listening once asked to.
class KeyboardListener {
 public:
  static KeyboardListener& shared();
  KeyboardListener() = default;
  // The registrations' blocks point at this listener, so it stays where it was made.
  KeyboardListener(const KeyboardListener&) = delete;
  KeyboardListener& operator=(const KeyboardListener&) = delete;

  // Registers for the will-show and will-hide notifications once; later calls do nothing.
  void startListening();

  bool isVisible = false;
  platform::CGRect keyboardFrame;
  bool isListening = false;

  void keyboardWillShow(const platform::Notification& notification);
  void keyboardWillHide(const platform::Notification& notification);

 private:
  static platform::CGRect endFrame(const platform::Notification& notification);

  // Held here, the registrations end with the listener; the blocks may use `this` for that.
  std::vector<platform::NotificationCenter::Token> observers_;
};

}  // namespace app
