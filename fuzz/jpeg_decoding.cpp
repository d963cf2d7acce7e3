// The JPEG decoder on any bytes: a picture within the bounds (and an orientation) or none.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/pictures.h"
#include "platform/graphics/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velm_fuzz::useFuzzingBounds();
  if (const auto decoded = platform::decodeJpeg(platform::Data(data, data + size))) {
    velm_fuzz::require(decoded->image != nullptr, "a decoded JPEG has its picture");
    velm_fuzz::requireSoundPicture(decoded->image);
  }
  return 0;
}
