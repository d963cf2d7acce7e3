#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/network/http_task.h"

namespace app {

// The texts the sign-up action reads, in the order it reads them.
struct SignUpTexts {
  std::string firstName;
  std::string lastName;
  std::string year;
  std::string month;
  std::string day;
  std::string countryCode;
  std::string ext;
  std::string number;
  std::string email;
  std::string password;
};

// The three part fields of the date of birth and of the phone number.
enum class DatePart { month, day, year };
enum class PhonePart { countryCode, ext, number };

// What a change of a part field's text asks of the screen.
enum class PartChange { none, moveToNext, clearText };

// Where the sign-up action stopped. A field error also hides that group's label when it falls on
// the date-of-birth or phone placeholder.
struct SignUpVerdict {
  enum class Kind { fieldError, alert, submit };
  enum class Field { none, firstName, lastName, dateOfBirth, email, phoneNumber, password };

  Kind kind = Kind::submit;
  Field field = Field::none;
  std::string text;
  // The day does not exist in the chosen month and year: its part shows "DD" again.
  bool dayInvalid = false;

  bool operator==(const SignUpVerdict&) const = default;
};

// The registration form's rules, without views: the end-of-editing checks, the part-field entry
// of the date of birth and the phone number, the sign-up checks in their order and the request
// body. The screen forwards each editing event and shows what comes back.
class SignUpFormRules {
 public:
  // Error texts the screen shows on the fields ("" clears an error).
  static std::string firstNameError(const std::string& text);
  static std::string lastNameError(const std::string& text);
  std::string endEmail(const std::string& text);
  std::string endPassword(const std::string& text);
  static bool isValidPassword(const std::string& text);

  // Part fields. `currentYear` is the calendar year now, in the device's time zone.
  PartChange changeDatePart(DatePart part, const std::string& text, int currentYear);
  std::string endDatePart(DatePart part, const SignUpTexts& texts, int currentYear);
  PartChange changePhonePart(PhonePart part, const std::string& text);
  std::string endPhonePart(PhonePart part, const std::string& text);
  static std::string datePartPlaceholder(DatePart part);
  static std::string phonePartPlaceholder(PhonePart part);

  // The year as a number below the current calendar year.
  static bool isYearBeforeCurrentYear(const std::string& year, int currentYear);

  // The condition list's items and the healthy question (1 yes, 0 no, 2 not answered).
  static const std::vector<std::string>& conditions();
  void selectCondition(const std::string& item) { patientTypeSelected = item; }
  // A tap on the terms caption; the box starts ticked.
  void toggleTerms(bool selected) { isTermsChecked = selected; }
  // Every start of password editing shows the rule pop-up if it was hidden, and hides it if shown.
  bool togglePasswordPopUp();
  void closePasswordPopUp() { isPopUpOpen = true; }

  // The sign-up checks, first failure wins. Reads the flags; rechecks the day against the year.
  SignUpVerdict check(const SignUpTexts& texts);

  // The body of the registration request.
  static Parameters requestBody(const SignUpTexts& texts, const std::string& patientType, const std::string& deviceId);

  bool isEmailValid = false;
  bool isPhnValid = false;
  bool isPassValid = false;
  bool isMonthValid = false;
  bool isDayValid = false;
  bool isYearValid = false;
  bool isTermsChecked = true;
  bool isPopUpOpen = false;
  int isHealthSelected = 2;
  std::string patientTypeSelected;
};

}  // namespace app
