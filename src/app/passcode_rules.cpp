/*
 * Decides what a passcode entry leads to, without storing or showing anything. The functions work
 * only on their arguments and return a result for the caller to carry out. Checks run from boxes
 * without text, to empty boxes, to the comparison, and the first that applies decides.
 */
#include "src/app/passcode_rules.h"

namespace app {
namespace {

// Tells a box with no text at all from one holding "", which anyEmpty catches; the first ends in
// no step, the second in an alert.
bool anyMissing(const PasscodeDigits& digits) {
  for (const auto& digit : digits) {
    if (!digit) return true;
  }
  return false;
}

bool anyEmpty(const PasscodeDigits& digits) {
  for (const auto& digit : digits) {
    if (digit.value_or("").empty()) return true;
  }
  return false;
}

// Joins the boxes in order, so "1", "2", "3", "4" gives "1234". The callers have ruled out missing
// and empty boxes before.
std::string joined(const PasscodeDigits& digits) {
  std::string passcode;
  for (const auto& digit : digits) passcode += digit.value_or("");
  return passcode;
}

PasscodeStep step(PasscodeStep::Kind kind) {
  PasscodeStep made;
  made.kind = kind;
  return made;
}

PasscodeStep alert(const char* title, const char* button = "OK") {
  auto made = step(PasscodeStep::Kind::alert);
  made.alertTitle = title;
  made.alertButton = button;
  return made;
}

}  // namespace

std::optional<PasscodeMode> PasscodeRules::modeFor(std::optional<bool> isFromNewUser,
                                                   std::optional<bool> isFromSettings) {
  // The new participant's flag wins even when false: false together with a true settings flag
  // gives unlock, not change.
  if (isFromNewUser) return *isFromNewUser ? PasscodeMode::set : PasscodeMode::unlock;
  if (isFromSettings == true) return PasscodeMode::change;
  return std::nullopt;
}

PasscodeStep PasscodeRules::set(PasscodeMode mode, const PasscodeDigits& entered, const PasscodeDigits& confirmation) {
  // The confirmation boxes count here in change mode too, although their content is not compared
  // there. They have to hold at least empty text, or the tap does nothing.
  if (mode == PasscodeMode::unlock || anyMissing(entered) || anyMissing(confirmation)) return {};
  if (anyEmpty(entered)) return alert(fillAllDigits);
  if (mode == PasscodeMode::set) {
    // Tested before the comparison, so a blank confirmation gets its own message instead of the
    // mismatch one.
    if (anyEmpty(confirmation)) return alert(enterConfirmation);
    if (entered != confirmation) return alert(confirmationMismatch);
  }
  auto store = step(PasscodeStep::Kind::store);
  store.passcode = joined(entered);
  return store;
}

SignedInStart PasscodeRules::signedInStart(bool enrolmentFinished, bool passcodeStored) {
  // The passcode is checked first, so even a finished enrolment leads to sign-in when no code is
  // stored.
  if (!passcodeStored) return SignedInStart::signIn;
  return enrolmentFinished ? SignedInStart::tabs : SignedInStart::studyList;
}

PasscodeStep PasscodeRules::submit(const PasscodeDigits& entered, const std::string& stored) {
  if (anyMissing(entered)) return {};
  if (anyEmpty(entered)) return alert(fillAllDigits);
  // The boxes are all non-empty by now, so an empty stored code cannot match.
  if (joined(entered) == stored) return step(PasscodeStep::Kind::unlock);
  return alert(incorrectPasscode, "Retry");
}

PasscodeStep PasscodeRules::confirmationTyped(const PasscodeDigits& entered, const PasscodeDigits& confirmation) {
  // Compared box by box, where a box without text differs from one with empty text.
  if (entered == confirmation) return {};
  return alert(confirmationMismatchWhileTyping);
}

}  // namespace app
