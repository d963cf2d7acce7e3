#pragma once

#include <memory>
#include <string>

#include "platform/graphics/geometry.h"
#include "src/components/sky_floating_label_text_field.h"
#include "src/components/sky_floating_label_text_field_with_icon.h"

namespace app {

// The white-bordered field with an icon of the sign-in, password-reset and registration forms:
// corner radius 3, white text and placeholder, Roboto-Regular 17, the named icon image.
std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> makeSignInField(platform::CGRect frame,
                                                                   const std::string& identifier,
                                                                   const std::string& placeholder,
                                                                   const std::string& iconName);

// A short part field of the date of birth or the phone number, with a white placeholder.
std::shared_ptr<SkyFloatingLabelTextField> makePartField(platform::CGRect frame, const std::string& identifier,
                                                         const std::string& placeholder);

// The end-of-editing e-mail check of sign-in and password reset: a field without text keeps the
// earlier verdict; otherwise the error shows `invalidMessage` or clears, and the verdict is new.
void checkEmailField(SkyFloatingLabelTextField& field, const std::string& invalidMessage, bool& isEmailValid);

// The text a participant sees in a field; a field from a scene holds the empty text.
std::string fieldText(const platform::UITextField& field);

}  // namespace app
