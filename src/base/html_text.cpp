#include "src/base/html_text.h"

#include "platform/ui/text/html_reader.h"

namespace app {

std::optional<platform::NSAttributedString> htmlToAttributedString(const std::string& text) {
  return platform::readHTML(platform::dataFromString(text));
}

}  // namespace app
