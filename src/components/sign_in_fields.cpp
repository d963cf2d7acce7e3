/*
 * Builds and checks the text fields that the account forms share. The two makers return a finished
 * field holding an empty text, white on the form's background, and differ in the border, the icon
 * and the keyboard. The e-mail check writes its verdict both to the caller's flag and to the
 * field's error message, so the two agree after each check that finds a text.
 */
#include "src/components/sign_in_fields.h"

#include "platform/graphics/image.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"
#include "src/components/email_pattern.h"

namespace app {

std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> makeSignInField(platform::CGRect frame,
                                                                   const std::string& identifier,
                                                                   const std::string& placeholder,
                                                                   const std::string& iconName) {
  auto field = SkyFloatingLabelTextFieldWithIcon::make(frame, IconType::image);
  // The text is set to a present but empty string, which checkEmailField tells apart from no text:
  // it judges the first and returns early on the second.
  field->setText("");
  field->setAccessibilityIdentifier(identifier);
  setWhiteBorder(*field, 3);
  field->setFont(screenFont("Roboto-Regular", 17));
  setWhitePlaceholder(*field, placeholder);
  // The floating-label field keeps its own text colour, which the plain field's setting does not reach.
  field->setTextColor(platform::UIColor::white());
  field->setIconImage(platform::UIImage::named(iconName));
  return field;
}

std::shared_ptr<SkyFloatingLabelTextField> makePartField(platform::CGRect frame, const std::string& identifier,
                                                         const std::string& placeholder) {
  auto field = SkyFloatingLabelTextField::make(frame);
  field->setText("");
  field->setAccessibilityIdentifier(identifier);
  field->setFont(screenFont("Roboto-Regular", 17));
  field->setKeyboardType(platform::UIKeyboardType::numberPad);
  setWhitePlaceholder(*field, placeholder);
  field->setTextColor(platform::UIColor::white());
  return field;
}

void checkEmailField(SkyFloatingLabelTextField& field, const std::string& invalidMessage, bool& isEmailValid) {
  const auto text = field.text();
  if (!text) return;
  isEmailValid = matchesEmailPattern(*text);
  // An empty message counts as no error in the field's hasErrorText, so passing one brings back
  // the normal colours and title.
  field.setErrorMessage(isEmailValid ? "" : invalidMessage);
}

// No text and an empty text come out the same here, so callers that must tell them apart need
// field.text() itself.
std::string fieldText(const platform::UITextField& field) { return field.text().value_or(""); }

}  // namespace app
