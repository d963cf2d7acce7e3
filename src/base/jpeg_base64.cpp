#include "src/base/jpeg_base64.h"

#include "platform/security/base64.h"

namespace app {

std::optional<std::string> jpegBase64(const platform::UIImage& image) {
  const platform::Data jpeg = image.jpegData(1.0);
  if (jpeg.empty()) return std::nullopt;
  return platform::base64Encode(jpeg);
}

}  // namespace app
