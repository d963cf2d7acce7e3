#include "src/adverse_events/photo_text.h"

#include "platform/security/base64.h"

namespace app {

std::string photoText(const std::shared_ptr<platform::UIImage>& photo) {
  if (!photo) return "";
  const platform::Data jpeg = photo->jpegData(1.0);
  if (jpeg.empty()) return "";
  return platform::base64Encode(jpeg);
}

}  // namespace app
