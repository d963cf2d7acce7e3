#pragma once

namespace platform {

// The keyboard-avoidance package: when enabled it keeps the edited field above the keyboard.
// Headless there is no keyboard to avoid; the app only switches it on at launch.
class KeyboardManager {
 public:
  static KeyboardManager& shared();

  bool enable = false;
  bool shouldResignOnTouchOutside = false;
  bool enableAutoToolbar = true;
  double keyboardDistanceFromTextField = 10;

 private:
  KeyboardManager() = default;
};

}  // namespace platform
