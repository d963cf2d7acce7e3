#include "src/signin/name_format.h"

#include "platform/foundation/locale.h"

namespace app {

namespace {

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string capitalizingFirstLetter(const std::string& text) {
  if (text.empty()) return text;
  std::size_t firstLength = 1;
  while (firstLength < text.size() && isContinuationByte(static_cast<unsigned char>(text[firstLength]))) {
    ++firstLength;
  }
  return platform::Locale::current().uppercased(text.substr(0, firstLength)) + text.substr(firstLength);
}

std::string displayName(const std::string& firstName, const std::string& lastName) {
  return capitalizingFirstLetter(firstName) + " " + capitalizingFirstLetter(lastName);
}

std::size_t characterCount(const std::string& text) {
  std::size_t count = 0;
  for (const char byte : text) {
    if (!isContinuationByte(static_cast<unsigned char>(byte))) ++count;
  }
  return count;
}

}  // namespace app
