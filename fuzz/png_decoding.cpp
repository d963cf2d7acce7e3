// The PNG decoder on any bytes: a picture within the bounds or none, never a crash or an
// allocation the bounds do not allow.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/pictures.h"
#include "platform/graphics/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velm_fuzz::useFuzzingBounds();
  velm_fuzz::requireSoundPicture(platform::decodePng(platform::Data(data, data + size)));
  return 0;
}
