#include "src/signin/name_format.h"

namespace app {

namespace {

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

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
