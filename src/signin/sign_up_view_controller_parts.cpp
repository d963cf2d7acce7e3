// The registration form's date-of-birth and phone part fields: revealing a group, moving on at a
// part's length, and the part errors.
#include "src/components/sign_in_fields.h"
#include "src/signin/sign_up_view_controller.h"

namespace app {

void SignUpViewController::ageBtnAction() { revealGroup(*ageTextField, *ageBtn, *dobLbl, *dobStackView); }

void SignUpViewController::phnBtnAction() {
  revealGroup(*phoneNumberTextField, *phnFieldBtn, *phnNumbLbl, *phnStackView);
}

// Shared by the date-of-birth and phone buttons. It swaps the button for the label and the stack
// of part fields, and strips the single field of its placeholder and error. It only sets fixed
// values, so a second call changes nothing.
void SignUpViewController::revealGroup(SkyFloatingLabelTextFieldWithIcon& placeholderField, platform::UIButton& button,
                                       platform::UILabel& label, platform::UIStackView& stack) {
  button.setHidden(true);
  label.setHidden(false);
  stack.setHidden(false);
  placeholderField.setTextColor(platform::UIColor::white());
  placeholderField.setPlaceholder("");
  placeholderField.setErrorMessage("");
}

SkyFloatingLabelTextField& SignUpViewController::fieldOf(DatePart part) const {
  switch (part) {
    case DatePart::month:
      return *monthField;
    case DatePart::day:
      return *dayField;
    case DatePart::year:
      return *yearField;
  }
  // Reached only if the value matches no enumerator; the year field is then the fallback.
  return *yearField;
}

SkyFloatingLabelTextField& SignUpViewController::fieldOf(PhonePart part) const {
  switch (part) {
    case PhonePart::countryCode:
      return *countryCodeField;
    case PhonePart::ext:
      return *extNumbField;
    case PhonePart::number:
      return *phnNumField;
  }
  return *phnNumField;
}

// The group's error sits on ageTextField, and showVerdict hides dobLbl when it puts one there, so
// any edit of a part first undoes both, even if the part then has no text.
void SignUpViewController::datePartChanged(DatePart part) {
  ageTextField->setErrorMessage("");
  dobLbl->setHidden(false);
  auto& field = fieldOf(part);
  const auto text = field.text();
  if (!text) return;
  // Focus runs month, day, year, then email. A clearText verdict empties the part and leaves the
  // focus where it is.
  switch (rules.changeDatePart(part, *text, currentCalendarYear())) {
    case PartChange::moveToNext:
      if (part == DatePart::month) dayField->becomeFirstResponder();
      if (part == DatePart::day) yearField->becomeFirstResponder();
      if (part == DatePart::year) emailTextField->becomeFirstResponder();
      break;
    case PartChange::clearText:
      field.setText("");
      break;
    case PartChange::none:
      break;
  }
}

void SignUpViewController::datePartEnded(DatePart part) {
  ageTextField->setErrorMessage("");
  dobLbl->setHidden(false);
  auto& field = fieldOf(part);
  if (!field.text()) return;
  // The date rule gets the whole form's texts, where endPhonePart gets only its own part. Its
  // result replaces whatever error the part showed, such as the "DD" from showVerdict.
  field.setErrorMessage(rules.endDatePart(part, texts(), currentCalendarYear()));
}

void SignUpViewController::phonePartChanged(PhonePart part) {
  phoneNumberTextField->setErrorMessage("");
  phnNumbLbl->setHidden(false);
  auto& field = fieldOf(part);
  // No early return on a missing text, unlike datePartChanged, because the layout request at the
  // end must run on every path.
  if (const auto text = field.text()) {
    switch (rules.changePhonePart(part, *text)) {
      case PartChange::moveToNext:
        if (part == PhonePart::countryCode) extNumbField->becomeFirstResponder();
        if (part == PhonePart::ext) phnNumField->becomeFirstResponder();
        if (part == PhonePart::number) passwordTextField->becomeFirstResponder();
        break;
      case PartChange::clearText:
        field.setText("");
        break;
      case PartChange::none:
        break;
    }
  }
  view()->setNeedsLayout();
}

void SignUpViewController::phonePartEnded(PhonePart part) {
  phoneNumberTextField->setErrorMessage("");
  phnNumbLbl->setHidden(false);
  auto& field = fieldOf(part);
  if (const auto text = field.text()) field.setErrorMessage(rules.endPhonePart(part, *text));
  view()->setNeedsLayout();
}

SignUpTexts SignUpViewController::texts() const {
  // Values are matched by position, so the order must follow SignUpTexts: year comes before month
  // and day, unlike the form's own order.
  return {fieldText(*firstNameTextField), fieldText(*lastNameTextField), fieldText(*yearField),
          fieldText(*monthField),         fieldText(*dayField),          fieldText(*countryCodeField),
          fieldText(*extNumbField),       fieldText(*phnNumField),       fieldText(*emailTextField),
          fieldText(*passwordTextField)};
}

}  // namespace app
