/*
 * Appends text to an attributed string at 16 points in a medium or regular face, with the system's
 * bold or plain font standing in when the named face is missing.
 */
#include "src/base/attributed_text_append.h"

namespace app {

namespace {

platform::NSAttributedString& appendInFont(platform::NSAttributedString& receiver, const std::string& text,
                                           platform::UIFont font) {
  platform::NSTextAttributes attributes;
  attributes.font = std::move(font);
  receiver.append(platform::NSAttributedString(text, attributes));
  // Returning the receiver lets calls nest: appendRegular(appendMedium(line, "A"), "b") adds both
  // to `line`.
  return receiver;
}

}  // namespace

platform::NSAttributedString& appendMedium(platform::NSAttributedString& receiver, const std::string& text) {
  return appendInFont(receiver, text,
                      platform::UIFont::named("Roboto-Medium", 16).value_or(platform::UIFont::boldSystemFont(16)));
}

platform::NSAttributedString& appendRegular(platform::NSAttributedString& receiver, const std::string& text) {
  return appendInFont(receiver, text,
                      platform::UIFont::named("Roboto-Regular", 16).value_or(platform::UIFont::systemFont(16)));
}

}  // namespace app
