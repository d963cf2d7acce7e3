/*
 * Builds the text fields of a photograph upload, encoding the picture first so that a failed
 * encoding shows an alert and yields no body at all.
 */
#include "src/enrolment/part_image_body.h"

#include "src/base/alerts.h"
#include "src/base/jpeg_base64.h"

namespace app {

std::optional<std::map<std::string, std::string>> partImageBody(const platform::UIImage& photo,
                                                                const std::string& description, const std::string& id) {
  auto picture = jpegBase64(photo);
  if (!picture) {
    showAlert(unreadablePhotoTitle, "", "OK");
    return std::nullopt;
  }
  return std::map<std::string, std::string>{{"description", description}, {"id", id}, {"partImage", *picture}};
}

}  // namespace app
