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

// Where a start with a verified session begins.
enum class SignedInStart {
  tabs,       // enrolled: the tabs, behind the lock
  studyList,  // still enrolling: the study list, behind the lock
  signIn,     // no passcode kept on this phone: the lock would have nothing to ask for
};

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
  static constexpr const char* signInForPasscode =
      "No passcode is kept on this phone. Please sign in again and choose your passcode.";
  static constexpr const char* notStored = "Your passcode could not be saved";
  static constexpr const char* notStoredMessage =
      "This phone could not store it. Free some storage space and tap Set again.";

  // The screen's mode from how it was opened: a new participant's flag decides (true sets, false
  // unlocks), else the settings flag (true changes); none when neither says.
  static std::optional<PasscodeMode> modeFor(std::optional<bool> isFromNewUser, std::optional<bool> isFromSettings);

  // Set: a code of four digits is stored; a new participant's only once the confirmation matches,
  // so a mistyped code never locks them out. The lock stores nothing: four digits typed there
  // would open the app for whoever holds the phone.
  static PasscodeStep set(PasscodeMode mode, const PasscodeDigits& entered, const PasscodeDigits& confirmation);
  // A session without a passcode is sent to sign in, where its owner proves who they are and then
  // chooses one.
  static SignedInStart signedInStart(bool enrolmentFinished, bool passcodeStored);
  // Submit on the lock: the entered code against the stored one.
  static PasscodeStep submit(const PasscodeDigits& entered, const std::string& stored);
  // The last confirmation digit typed: an alert (and cleared confirmation boxes) on a mismatch.
  static PasscodeStep confirmationTyped(const PasscodeDigits& entered, const PasscodeDigits& confirmation);
};

}  // namespace app
