/*
 * Turns Base64 text into a held picture, treating an empty decode like a failed one, so a picture
 * made here starts with at least one byte.
 */
#include "src/components/sent_picture.h"

#include "platform/security/base64.h"

namespace app {

std::optional<SentPicture> SentPicture::fromBase64(std::string_view text) {
  auto bytes = platform::base64Decode(text);
  if (!bytes || bytes->empty()) return std::nullopt;
  return SentPicture(std::move(*bytes));
}

}  // namespace app
