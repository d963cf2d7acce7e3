#include "src/signin/sign_up_form_rules.h"

#include <algorithm>
#include <regex>

#include "platform/foundation/locale.h"
#include "src/components/email_pattern.h"
#include "src/signin/name_format.h"

namespace app {

namespace {

constexpr const char* datePartErrors[] = {"MM", "DD", "YYYY"};
constexpr std::size_t datePartLengths[] = {2, 2, 4};
constexpr const char* phonePartErrors[] = {"xxx", "xxx", "xxxx"};
constexpr const char* phonePartPlaceholders[] = {"XXX", "XXX", "XXXX"};
constexpr std::size_t phonePartLengths[] = {3, 3, 4};

std::size_t indexOf(DatePart part) { return static_cast<std::size_t>(part); }
std::size_t indexOf(PhonePart part) { return static_cast<std::size_t>(part); }

std::optional<int> digitsValue(const std::string& text, std::size_t length) {
  if (text.size() != length || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(text);
}

std::optional<int> monthValue(const std::string& month) {
  const auto value = digitsValue(month, 2);
  if (!value || *value < 1 || *value > 12) return std::nullopt;
  return value;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Without a known year February keeps its 29th, until the year says otherwise.
int daysIn(int month, std::optional<int> year) {
  static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year && !isLeapYear(*year)) return 28;
  return days[month - 1];
}

bool dayExists(const std::string& day, const std::string& month, std::optional<int> year) {
  const auto value = digitsValue(day, 2);
  if (!value || *value < 1) return false;
  const auto monthNumber = monthValue(month);
  return *value <= (monthNumber ? daysIn(*monthNumber, year) : 31);
}

}  // namespace

std::string SignUpFormRules::firstNameError(const std::string& text) {
  return text.empty() ? "Please enter first name" : "";
}

std::string SignUpFormRules::lastNameError(const std::string& text) {
  return text.empty() ? "Please enter last name" : "";
}

std::string SignUpFormRules::endEmail(const std::string& text) {
  isEmailValid = characterCount(text) > 2 && matchesEmailPattern(text);
  return isEmailValid ? "" : "Invalid Email";
}

bool SignUpFormRules::isValidPassword(const std::string& text) {
  // A lower-case and an upper-case letter, a digit and one of the listed symbols, eight or more
  // characters from the allowed set.
  static const std::regex rule(R"(^(?=.*[a-z])(?=.*[A-Z])(?=.*\d)(?=.*[$@!%*?&#])[A-Za-z\dd$@$!%*?&#]{8,}$)");
  return std::regex_match(text, rule);
}

std::string SignUpFormRules::endPassword(const std::string& text) {
  if (text.empty()) {
    isPassValid = false;
    return "Please enter password";
  }
  isPassValid = isValidPassword(text);
  return isPassValid ? "" : "Password is invalid";
}

bool SignUpFormRules::isYearBeforeCurrentYear(const std::string& year, int currentYear) {
  const auto value = digitsValue(year, 4);
  return value && *value < currentYear;
}

std::string SignUpFormRules::datePartPlaceholder(DatePart part) { return datePartErrors[indexOf(part)]; }

std::string SignUpFormRules::phonePartPlaceholder(PhonePart part) { return phonePartPlaceholders[indexOf(part)]; }

PartChange SignUpFormRules::changeDatePart(DatePart part, const std::string& text, int currentYear) {
  const std::size_t length = characterCount(text);
  const std::size_t required = datePartLengths[indexOf(part)];
  if (length == required) {
    if (part == DatePart::year) isYearValid = isYearBeforeCurrentYear(text, currentYear);
    return PartChange::moveToNext;
  }
  if (length > required) {
    if (part == DatePart::year) isYearValid = false;
    return PartChange::clearText;
  }
  return PartChange::none;
}

std::string SignUpFormRules::endDatePart(DatePart part, const SignUpTexts& texts, int currentYear) {
  bool valid = false;
  switch (part) {
    case DatePart::month:
      valid = monthValue(texts.month).has_value();
      isMonthValid = valid;
      break;
    case DatePart::day:
      valid = dayExists(texts.day, texts.month, digitsValue(texts.year, 4));
      isDayValid = valid;
      break;
    case DatePart::year:
      valid = isYearBeforeCurrentYear(texts.year, currentYear);
      isYearValid = valid;
      break;
  }
  return valid ? "" : datePartErrors[indexOf(part)];
}

PartChange SignUpFormRules::changePhonePart(PhonePart part, const std::string& text) {
  const std::size_t length = characterCount(text);
  const std::size_t required = phonePartLengths[indexOf(part)];
  if (length == required) {
    if (part == PhonePart::number) isPhnValid = true;
    return PartChange::moveToNext;
  }
  if (length > required) {
    if (part == PhonePart::number) isPhnValid = false;
    return PartChange::clearText;
  }
  return PartChange::none;
}

std::string SignUpFormRules::endPhonePart(PhonePart part, const std::string& text) {
  // The last part always marks the number as entered; its digits are checked at sign-up.
  if (part == PhonePart::number) isPhnValid = true;
  return characterCount(text) == phonePartLengths[indexOf(part)] ? "" : phonePartErrors[indexOf(part)];
}

const std::vector<std::string>& SignUpFormRules::conditions() {
  static const std::vector<std::string> items = {"Eczema", "Psoriasis", "Healthy Control"};
  return items;
}

bool SignUpFormRules::togglePasswordPopUp() {
  isPopUpOpen = !isPopUpOpen;
  return isPopUpOpen;
}

SignUpVerdict SignUpFormRules::check(const SignUpTexts& texts) {
  using Field = SignUpVerdict::Field;
  using Kind = SignUpVerdict::Kind;
  const auto fieldError = [](Field field, const char* text) { return SignUpVerdict{Kind::fieldError, field, text}; };
  const auto alert = [](const char* text) { return SignUpVerdict{Kind::alert, Field::none, text}; };

  if (texts.firstName.empty()) return fieldError(Field::firstName, "Please enter first name");
  if (texts.lastName.empty()) return fieldError(Field::lastName, "Please enter last name");
  if (texts.year.empty() || texts.month.empty() || texts.day.empty()) {
    return fieldError(Field::dateOfBirth, "Please enter date of birth");
  }
  if (texts.email.empty()) return fieldError(Field::email, "Please enter email");
  if (texts.countryCode.empty() || texts.ext.empty() || texts.number.empty()) {
    return fieldError(Field::phoneNumber, "Please enter phone number");
  }
  static const std::regex phonePattern(R"(^\(?\d{3}\)?[ -]?\d{3}[ -]?\d{4}$)");
  if (!std::regex_match(texts.countryCode + texts.ext + texts.number, phonePattern)) {
    return fieldError(Field::phoneNumber, "Please enter a valid phone number");
  }
  if (texts.password.empty()) return fieldError(Field::password, "Please enter password");
  if (patientTypeSelected.empty()) return alert("Please select the condition of patient.");

  // The day was checked before the year was known; 29 February needs a leap year.
  const auto year = digitsValue(texts.year, 4);
  const bool dayMissingInYear = isDayValid && isMonthValid && year && !dayExists(texts.day, texts.month, year);
  if (dayMissingInYear) isDayValid = false;
  if (isEmailValid && isPhnValid && isPassValid && isMonthValid && isDayValid && isYearValid && isTermsChecked) {
    return {};
  }
  if (!isTermsChecked) return alert("Please select the Terms of Use to proceed");
  if (!isYearValid || dayMissingInYear) {
    SignUpVerdict verdict = alert("Please enter correct dob");
    verdict.dayInvalid = dayMissingInYear;
    return verdict;
  }
  if (isPhnValid) return alert("Please check the error above");
  return alert("Please enter a valid phone number");
}

Parameters SignUpFormRules::requestBody(const SignUpTexts& texts, const std::string& patientType,
                                        const std::string& deviceId) {
  std::string condition = platform::Locale("en_US_POSIX").uppercased(patientType);
  if (condition == "HEALTHY CONTROL") condition = "HEALTHY_CONTROL";
  return Parameters{
      {"firstName", texts.firstName},
      {"lastName", texts.lastName},
      {"email", texts.email},
      {"password", texts.password},
      {"phone", texts.countryCode + texts.ext + texts.number},
      {"phoneCode", "+1"},
      {"deviceId", deviceId},
      {"dateOfBirth", texts.month + "/" + texts.day + "/" + texts.year},
      {"healthConditions", condition},
      {"userRoles", Parameters::array({"PATIENT"})},
  };
}

}  // namespace app
