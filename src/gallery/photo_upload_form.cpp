#include "src/gallery/photo_upload_form.h"

#include <stdexcept>

#include "platform/foundation/log.h"
#include "platform/security/base64.h"

namespace app {

std::string photoUploadForm(const platform::UIImage& photo) {
  platform::Data jpeg;
  try {
    jpeg = photo.jpegData(1.0);
  } catch (const std::runtime_error&) {
    // The encoder refuses some pictures (one side beyond what JPEG can hold).
    platform::Log::info("Photo upload: the photograph has no JPEG form");
  }
  return jpeg.empty() ? std::string() : platform::base64Encode(jpeg);
}

}  // namespace app
