#include "src/base/html_text.h"

#include "platform/ui/text/html_reader.h"

namespace app {

namespace {

// The family the screens set their text in.
constexpr const char* screenFontFamily = "Roboto";

}  // namespace

std::optional<platform::NSAttributedString> htmlToAttributedString(const std::string& text) {
  return platform::readHTML(platform::dataFromString(text), screenFontFamily);
}

}  // namespace app
