/*
 * Checks the rules behind the sign-up form without a screen: plain texts and flags go in, and
 * error words, focus moves, a verdict or the JSON request body come out. The end and change calls
 * judge one field at a time and leave their results as flags in SignUpFormRules. check() then
 * weighs those flags together with the texts, so most tests bring the flags up to date before they
 * ask for a verdict. The current year is passed in as an argument, which keeps the results
 * independent of the clock.
 */
#include "src/signin/sign_up_form_rules.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Years are judged against this value and must lie before it: below, 2025 passes while 2026 and
// 2030 are refused.
constexpr int thisYear = 2026;

// The values are matched to the members of SignUpTexts by position, with the year ahead of month
// and day. All are strings, so reordering the members would still compile and put the values in
// the wrong fields.
SignUpTexts completeTexts() {
  return {"Ana", "Smith", "1990", "02", "28", "555", "123", "4567", "ana@example.org", "Secret#12"};
}

// Every flag as a participant who filled the form well leaves it.
SignUpFormRules validRules() {
  SignUpFormRules rules;
  const SignUpTexts texts = completeTexts();
  rules.endEmail(texts.email);
  rules.endPassword(texts.password);
  rules.endDatePart(DatePart::month, texts, thisYear);
  rules.endDatePart(DatePart::day, texts, thisYear);
  rules.endDatePart(DatePart::year, texts, thisYear);
  rules.endPhonePart(PhonePart::number, texts.number);
  // The terms flag is not set here because it starts out true, which is why the "all well" case
  // passes without touching it.
  rules.selectCondition("Eczema");
  return rules;
}

TEST(SignUpFormRules, PasswordNeedsEachKindAndAListedSymbol) {
  struct Case {
    const char* password;
    bool valid;
  };
  // Each refused password breaks one rule. "Sec#1" has every kind of character but is too short,
  // "Secret#ab" has no digit, and "Secret 12#" holds a blank, which is outside the allowed
  // characters.
  const Case cases[] = {
      {"Secret#12", true},  {"Secret12d", false},  // a plain "d" is no symbol
      {"secret#12", false}, {"SECRET#12", false}, {"Secret#ab", false}, {"Sec#1", false}, {"Secret 12#", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SignUpFormRules::isValidPassword(c.password), c.valid) << c.password;

  SignUpFormRules rules;
  EXPECT_EQ(rules.endPassword(""), "Please enter password");
  EXPECT_EQ(rules.endPassword("Secret12d"), "Password is invalid");
  EXPECT_FALSE(rules.isPassValid);
}

// Each part is judged with whatever the other parts hold at that moment. Day 29 passes for month
// 02 while the year is blank and fails once the year is 2023, which has no 29 February. Day 45
// fails even without a month, and "2" or "5" fails because two digits are required.
TEST(SignUpFormRules, DatePartsCheckRealMonthsDaysAndPastYears) {
  struct Case {
    const char* month;
    const char* day;
    const char* year;
    DatePart part;
    const char* error;
  };
  const Case cases[] = {
      {"02", "", "", DatePart::month, ""},       {"13", "", "", DatePart::month, "MM"},
      {"1a", "", "", DatePart::month, "MM"},     {"2", "", "", DatePart::month, "MM"},
      {"02", "29", "", DatePart::day, ""},       {"02", "30", "", DatePart::day, "DD"},
      {"04", "31", "", DatePart::day, "DD"},     {"", "45", "", DatePart::day, "DD"},
      {"02", "29", "2023", DatePart::day, "DD"}, {"", "5", "", DatePart::day, "DD"},
      {"", "", "2025", DatePart::year, ""},      {"", "", "2026", DatePart::year, "YYYY"},
      {"", "", "2030", DatePart::year, "YYYY"},  {"", "", "19x0", DatePart::year, "YYYY"},
  };
  for (const Case& c : cases) {
    // Fresh rules for each case keep the flags of one date from reaching the next.
    SignUpFormRules rules;
    SignUpTexts texts;
    texts.month = c.month;
    texts.day = c.day;
    texts.year = c.year;
    EXPECT_EQ(rules.endDatePart(c.part, texts, thisYear), c.error) << c.month << "/" << c.day << "/" << c.year;
  }
}

TEST(SignUpFormRules, PartFieldsMoveOnAtTheirLengthAndEmptyWhenOverfull) {
  SignUpFormRules rules;
  // The length alone decides here: for the month one character stays, two move on and three clear
  // the field. The year and the last phone part are full at four characters, the other two phone
  // parts at three.
  EXPECT_EQ(rules.changeDatePart(DatePart::month, "1", thisYear), PartChange::none);
  EXPECT_EQ(rules.changeDatePart(DatePart::month, "12", thisYear), PartChange::moveToNext);
  EXPECT_EQ(rules.changeDatePart(DatePart::month, "123", thisYear), PartChange::clearText);
  EXPECT_EQ(rules.changeDatePart(DatePart::year, "1990", thisYear), PartChange::moveToNext);
  EXPECT_TRUE(rules.isYearValid);
  // Overfilling also withdraws the flag that the complete year had earned, so a cleared field
  // cannot count as a valid year.
  EXPECT_EQ(rules.changeDatePart(DatePart::year, "19901", thisYear), PartChange::clearText);
  EXPECT_FALSE(rules.isYearValid);
  EXPECT_EQ(rules.changePhonePart(PhonePart::countryCode, "555"), PartChange::moveToNext);
  EXPECT_EQ(rules.changePhonePart(PhonePart::ext, "5555"), PartChange::clearText);
  EXPECT_EQ(rules.changePhonePart(PhonePart::number, "4567"), PartChange::moveToNext);
  EXPECT_TRUE(rules.isPhnValid);
  // A short last part is flagged on the field but still counts as entered; the pattern catches it.
  EXPECT_EQ(rules.endPhonePart(PhonePart::number, "456"), "xxxx");
  EXPECT_TRUE(rules.isPhnValid);
  EXPECT_EQ(rules.endPhonePart(PhonePart::ext, "12"), "xxx");
}

// Some cases break two things at once to pin down the order. With first name and email both blank
// the first name is reported; a missing condition comes before an invalid email flag, and unticked
// terms come before a bad year. Blank texts are reported on their field, while failed flags end in
// an alert.
TEST(SignUpFormRules, ChecksRunInOrderAndTheFirstFailureWins) {
  using Field = SignUpVerdict::Field;
  using Kind = SignUpVerdict::Kind;
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing and must do their work
    // through the two arguments.
    void (*change)(SignUpTexts&, SignUpFormRules&);
    SignUpVerdict verdict;
  };
  const Case cases[] = {
      {"all well", [](SignUpTexts&, SignUpFormRules&) {}, {}},
      {"no names",
       [](SignUpTexts& t, SignUpFormRules&) { t.firstName = t.email = ""; },
       {Kind::fieldError, Field::firstName, "Please enter first name"}},
      {"no last name",
       [](SignUpTexts& t, SignUpFormRules&) { t.lastName = ""; },
       {Kind::fieldError, Field::lastName, "Please enter last name"}},
      {"no day",
       [](SignUpTexts& t, SignUpFormRules&) { t.day = ""; },
       {Kind::fieldError, Field::dateOfBirth, "Please enter date of birth"}},
      {"no email",
       [](SignUpTexts& t, SignUpFormRules&) { t.email = ""; },
       {Kind::fieldError, Field::email, "Please enter email"}},
      {"no phone part",
       [](SignUpTexts& t, SignUpFormRules&) { t.ext = ""; },
       {Kind::fieldError, Field::phoneNumber, "Please enter phone number"}},
      {"letters in phone",
       [](SignUpTexts& t, SignUpFormRules&) { t.ext = "abc"; },
       {Kind::fieldError, Field::phoneNumber, "Please enter a valid phone number"}},
      {"no password",
       [](SignUpTexts& t, SignUpFormRules&) { t.password = ""; },
       {Kind::fieldError, Field::password, "Please enter password"}},
      {"no condition",
       [](SignUpTexts&, SignUpFormRules& r) {
         r.patientTypeSelected = "";
         r.isEmailValid = false;
       },
       {Kind::alert, Field::none, "Please select the condition of patient."}},
      {"terms unticked",
       [](SignUpTexts&, SignUpFormRules& r) {
         r.isTermsChecked = false;
         r.isYearValid = false;
       },
       {Kind::alert, Field::none, "Please select the Terms of Use to proceed"}},
      {"year not past",
       [](SignUpTexts&, SignUpFormRules& r) { r.isYearValid = false; },
       {Kind::alert, Field::none, "Please enter correct dob"}},
      // The day passed while the year was still unknown.
      {"29 February of a common year",
       [](SignUpTexts& t, SignUpFormRules& r) {
         // The texts now say 02/29/1990, but the day flag is earned from a copy that has no year,
         // so it stays good. check() therefore has to test the whole date again. The trailing true
         // sets this verdict apart from "year not past", which carries the same words.
         t.day = "29";
         SignUpTexts yearUnknown;
         yearUnknown.month = "02";
         yearUnknown.day = "29";
         r.endDatePart(DatePart::day, yearUnknown, thisYear);
       },
       {Kind::alert, Field::none, "Please enter correct dob", true}},
      {"short day",
       [](SignUpTexts&, SignUpFormRules& r) { r.isDayValid = false; },
       {Kind::alert, Field::none, "Please check the error above"}},
      {"phone not entered",
       [](SignUpTexts&, SignUpFormRules& r) { r.isPhnValid = false; },
       {Kind::alert, Field::none, "Please enter a valid phone number"}},
  };
  for (const Case& c : cases) {
    // Texts and rules are rebuilt for each case, so one change cannot leak into the next.
    SignUpTexts texts = completeTexts();
    SignUpFormRules rules = validRules();
    c.change(texts, rules);
    EXPECT_EQ(rules.check(texts), c.verdict) << c.name;
  }
}

TEST(SignUpFormRules, BodyKeepsTheDateAsTypedAndNamesTheCondition) {
  // The body is const, so operator[] cannot add a missing key; each key read below has to be one
  // that requestBody writes.
  const auto body = SignUpFormRules::requestBody(completeTexts(), "Healthy Control", "");
  EXPECT_EQ(body["dateOfBirth"], "02/28/1990");
  EXPECT_EQ(body["phone"], "5551234567");
  EXPECT_EQ(body["phoneCode"], "+1");
  EXPECT_EQ(body["healthConditions"], "HEALTHY_CONTROL");
  EXPECT_EQ(body["userRoles"], nlohmann::json::array({"PATIENT"}));
  EXPECT_EQ(body["deviceId"], "");
  EXPECT_EQ(SignUpFormRules::requestBody(completeTexts(), "Eczema", "t")["healthConditions"], "ECZEMA");
}

// Each call answers whether to show the pop-up, and the answers alternate: true, false. The close
// uses up the next true, so the third call gives false and the fourth gives true again.
TEST(SignUpFormRules, PasswordPopUpAlternatesAndTheCloseButtonSkipsOneShow) {
  SignUpFormRules rules;
  EXPECT_TRUE(rules.togglePasswordPopUp());
  EXPECT_FALSE(rules.togglePasswordPopUp());
  rules.closePasswordPopUp();
  EXPECT_FALSE(rules.togglePasswordPopUp());
  EXPECT_TRUE(rules.togglePasswordPopUp());
}

}  // namespace
}  // namespace app
