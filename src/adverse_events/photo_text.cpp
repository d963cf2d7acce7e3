/*
 * Turns a photograph into request text, treating no photograph as empty.
 */
#include "src/adverse_events/photo_text.h"

#include "src/base/jpeg_base64.h"

namespace app {

std::string photoText(const std::shared_ptr<platform::UIImage>& photo) {
  return photo ? jpegBase64(*photo).value_or("") : "";
}

}  // namespace app
