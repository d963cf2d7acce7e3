/*
 * Checks the passcode rules as pure functions, with no screen involved: typed boxes go in, and a
 * step comes back saying whether to do nothing, alert, store or unlock. A small helper turns short
 * strings into boxes, so each case reads as what a participant typed. The cases keep apart a box
 * without text, which yields no step, and an empty box, which yields an alert. Mode selection and
 * the start screen of a signed-in session are checked in the same way.
 */
#include "src/app/passcode_rules.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using Kind = PasscodeStep::Kind;

// "1234" as four boxes; "12 4" leaves the third box empty, "12?4" leaves it without text.
PasscodeDigits boxes(const std::string& typed) {
  PasscodeDigits digits;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const char c = i < typed.size() ? typed[i] : '?';
    if (c == '?') continue;
    digits[i] = c == ' ' ? std::string() : std::string(1, c);
  }
  return digits;
}

// The second argument counts only when the first is nullopt: true then gives change, while false
// or nullopt gives no mode at all.
TEST(PasscodeRulesTest, ModeFollowsTheNewUserFlagFirst) {
  EXPECT_EQ(PasscodeRules::modeFor(true, true), PasscodeMode::set);
  EXPECT_EQ(PasscodeRules::modeFor(false, true), PasscodeMode::unlock);
  EXPECT_EQ(PasscodeRules::modeFor(std::nullopt, true), PasscodeMode::change);
  EXPECT_EQ(PasscodeRules::modeFor(std::nullopt, false), std::nullopt);
  EXPECT_EQ(PasscodeRules::modeFor(std::nullopt, std::nullopt), std::nullopt);
}

TEST(PasscodeRulesTest, SetStoresOnlyACompleteCodeAndANewParticipantsOnlyWhenConfirmed) {
  struct Case {
    PasscodeMode mode;
    const char* entered;
    const char* confirmation;
    Kind kind;
    // Read according to kind: the expected alert title for an alert, the expected code for a
    // store, and not looked at for nothing.
    const char* alertOrCode;
  };
  const Case cases[] = {
      {PasscodeMode::set, "123?", "1234", Kind::nothing, ""},
      {PasscodeMode::set, "1234", "12??", Kind::nothing, ""},
      {PasscodeMode::set, "12 4", "1234", Kind::alert, PasscodeRules::fillAllDigits},
      {PasscodeMode::set, "1234", "12 4", Kind::alert, PasscodeRules::enterConfirmation},
      {PasscodeMode::set, "1234", "1235", Kind::alert, PasscodeRules::confirmationMismatch},
      {PasscodeMode::set, "1234", "1234", Kind::store, "1234"},
      // Settings change the code without a confirmation, but its boxes still need text.
      {PasscodeMode::change, "9876", "    ", Kind::store, "9876"},
      {PasscodeMode::change, "9876", "????", Kind::nothing, ""},
      {PasscodeMode::change, " 876", "    ", Kind::alert, PasscodeRules::fillAllDigits},
      // The lock never takes four digits as a new code, confirmed or not.
      {PasscodeMode::unlock, "9999", "    ", Kind::nothing, ""},
      {PasscodeMode::unlock, "9999", "9999", Kind::nothing, ""},
  };
  for (const Case& c : cases) {
    const auto step = PasscodeRules::set(c.mode, boxes(c.entered), boxes(c.confirmation));
    // An expectation rather than an assertion, so one failing row does not hide the rows after it;
    // the streamed boxes tell which row failed.
    EXPECT_EQ(step.kind, c.kind) << c.entered << " / " << c.confirmation;
    if (c.kind == Kind::alert) {
      EXPECT_EQ(step.alertTitle, c.alertOrCode) << c.entered << " / " << c.confirmation;
      EXPECT_EQ(step.alertButton, "OK");
    }
    if (c.kind == Kind::store) {
      EXPECT_EQ(step.passcode, c.alertOrCode);
    }
  }
}

TEST(PasscodeRulesTest, ASessionWithoutAStoredPasscodeStartsAtSignIn) {
  struct Case {
    bool enrolled;
    bool passcodeStored;
    SignedInStart start;
  };
  // A missing passcode outweighs enrolment: both rows without one expect signIn, and enrolment
  // decides between tabs and studyList only once a passcode is stored.
  const Case cases[] = {{true, true, SignedInStart::tabs},
                        {false, true, SignedInStart::studyList},
                        {true, false, SignedInStart::signIn},
                        {false, false, SignedInStart::signIn}};
  for (const Case& c : cases) {
    EXPECT_EQ(PasscodeRules::signedInStart(c.enrolled, c.passcodeStored), c.start)
        << "enrolled " << c.enrolled << ", passcode " << c.passcodeStored;
  }
}

TEST(PasscodeRulesTest, SubmitUnlocksOnlyWithTheStoredCode) {
  EXPECT_EQ(PasscodeRules::submit(boxes("4321"), "4321").kind, Kind::unlock);
  EXPECT_EQ(PasscodeRules::submit(boxes("43?1"), "4321").kind, Kind::nothing);
  // The empty second box must be reported as unfilled, not as a wrong code, although "4 21"
  // doesn't match "4321" either.
  const auto empty = PasscodeRules::submit(boxes("4 21"), "4321");
  EXPECT_EQ(empty.alertTitle, PasscodeRules::fillAllDigits);
  const auto wrong = PasscodeRules::submit(boxes("4320"), "4321");
  EXPECT_EQ(wrong.kind, Kind::alert);
  EXPECT_EQ(wrong.alertTitle, PasscodeRules::incorrectPasscode);
  EXPECT_EQ(wrong.alertButton, "Retry");
  // No stored code: nothing typed matches it.
  EXPECT_EQ(PasscodeRules::submit(boxes("0000"), "").kind, Kind::alert);
}

TEST(PasscodeRulesTest, TheLastConfirmationDigitWarnsOfAMismatchAtOnce) {
  EXPECT_EQ(PasscodeRules::confirmationTyped(boxes("1234"), boxes("1234")).kind, Kind::nothing);
  // "1243" has the same digits as "1234" in another order, so a comparison that ignored position
  // would miss this mismatch.
  const auto step = PasscodeRules::confirmationTyped(boxes("1234"), boxes("1243"));
  EXPECT_EQ(step.kind, Kind::alert);
  EXPECT_EQ(step.alertTitle, PasscodeRules::confirmationMismatchWhileTyping);
}

}  // namespace
}  // namespace app
