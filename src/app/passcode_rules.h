#pragma once

#include <array>
#include <optional>
#include <string>

namespace app {

// The four boxes of a passcode row as the fields hold them: no text differs from empty text.
using PasscodeDigits = std::array<std::optional<std::string>, 4>;

// Which of its three jobs the passcode screen does: a new participant sets a code with
// confirmation, settings change it, and the lock asks for the stored one.
enum class PasscodeMode { set, change, unlock };

// What a tap on Set or Submit, or the last confirmation digit, comes to.
struct PasscodeStep {
  enum class Kind {
    nothing,  // a box has no text yet: the tap does nothing
    alert,    // `alertTitle` with the one button `alertButton`
    store,    // the code `passcode` becomes the lock
    unlock,   // the code matches the stored one
  };
  Kind kind = Kind::nothing;
  std::string alertTitle;
  std::string alertButton;
  std::string passcode;

  friend bool operator==(const PasscodeStep&, const PasscodeStep&) = default;
};

// The passcode screen's rules without its views.
class PasscodeRules {
 public:
  static constexpr const char* fillAllDigits = "Please fill a valid 4 digit Pass code!";
  static constexpr const char* enterConfirmation = "Please enter passcode in confirm passcode field";
  static constexpr const char* confirmationMismatch =
      "Confirm passcode doesn't match, please re-enter passcode and confirm passcode";
  static constexpr const char* confirmationMismatchWhileTyping =
      "Confirm passcode doesn't match, please re-enter confirm passcode";
  static constexpr const char* incorrectPasscode = "Incorrect Passcode!";

  // The screen's mode from how it was opened: a new participant's flag decides (true sets, false
  // unlocks), else the settings flag (true changes); none when neither says.
  static std::optional<PasscodeMode> modeFor(std::optional<bool> isFromNewUser, std::optional<bool> isFromSettings);

  // Set: a code of four digits is stored; a new participant's only once the confirmation matches,
  // so a mistyped code never locks them out.
  static PasscodeStep set(PasscodeMode mode, const PasscodeDigits& entered, const PasscodeDigits& confirmation);
  // Submit on the lock: the entered code against the stored one.
  static PasscodeStep submit(const PasscodeDigits& entered, const std::string& stored);
  // The last confirmation digit typed: an alert (and cleared confirmation boxes) on a mismatch.
  static PasscodeStep confirmationTyped(const PasscodeDigits& entered, const PasscodeDigits& confirmation);
};

}  // namespace app
