#pragma once

namespace platform {

enum class UIKeyboardType { defaultType, asciiCapable, numbersAndPunctuation, URL, numberPad,
                            phonePad, namePhonePad, emailAddress, decimalPad, twitter, webSearch,
                            asciiCapableNumberPad };
enum class UIReturnKeyType { defaultType, go, google, join, next, route, search, send, yahoo, done,
                             emergencyCall, continueType };
enum class UITextAutocapitalizationType { none, words, sentences, allCharacters };
enum class UITextAutocorrectionType { defaultType, no, yes };

// The keyboard settings text fields and text views share.
struct UITextInputTraits {
  UIKeyboardType keyboardType = UIKeyboardType::defaultType;
  UIReturnKeyType returnKeyType = UIReturnKeyType::defaultType;
  UITextAutocapitalizationType autocapitalizationType = UITextAutocapitalizationType::sentences;
  UITextAutocorrectionType autocorrectionType = UITextAutocorrectionType::defaultType;
  bool isSecureTextEntry = false;
};

}  // namespace platform
