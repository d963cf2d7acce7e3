// The GIF decoder on any bytes: frames within the frame, pixel and memory bounds, or none.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/pictures.h"
#include "platform/graphics/gif_decoder.h"

// Puts the fuzzing bounds in place before the decoder runs and takes no frames as a good answer;
// otherwise one pass over the frames checks each picture and adds up the memory they hold
// together.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velm_fuzz::useFuzzingBounds();
  const auto frames = platform::decodeGif(platform::Data(data, data + size));
  if (!frames) return 0;
  const auto limits = platform::ImageLimits::current();
  velm_fuzz::require(!frames->empty() && frames->size() <= limits.maximumFrames, "frames within the frame bound");
  std::size_t bytes = 0;
  for (const auto& frame : *frames) {
    velm_fuzz::require(frame.image != nullptr, "every frame has its picture");
    velm_fuzz::requireSoundPicture(frame.image);
    velm_fuzz::require(frame.image->width() == frames->front().image->width(), "frames share the canvas");
    // Row bytes times height counts any row padding too: 10 rows of 40 bytes add 400.
    bytes += frame.image->bytesPerRow() * frame.image->height();
  }
  velm_fuzz::require(bytes <= limits.maximumAnimationBytes, "an animation within its memory bound");
  return 0;
}
