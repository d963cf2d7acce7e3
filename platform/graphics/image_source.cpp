/*
 * Chooses a decoder by asking each format's check in turn and decodes every frame up front, so
 * later queries only read the kept frames. Once a format is recognised, a failed decode ends in
 * null and no other format is tried.
 */
#include "platform/graphics/image_source.h"

#include "platform/graphics/gif_decoder.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/graphics/png_codec.h"

namespace platform {

namespace {
// Readers show very short GIF delays as a tenth of a second.
constexpr double kShortestShownDelay = 0.011;
constexpr double kDelayForShortOnes = 0.1;
}  // namespace

std::shared_ptr<CGImageSource> CGImageSource::create(const Data& bytes) {
  // The constructor is private, so `std::make_shared` could not call it.
  std::shared_ptr<CGImageSource> source(new CGImageSource());
  if (looksLikePng(bytes)) {
    auto image = decodePng(bytes);
    if (image == nullptr) return nullptr;
    source->frames_.push_back({std::move(image), std::nullopt});
  } else if (looksLikeJpeg(bytes)) {
    auto decoded = decodeJpeg(bytes);
    if (!decoded) return nullptr;
    source->frames_.push_back({std::move(decoded->image), std::nullopt});
    source->orientation_ = decoded->orientation;
  } else if (looksLikeGif(bytes)) {
    auto frames = decodeGif(bytes);
    if (!frames) return nullptr;
    // Only GIF frames get a delay here, which is how `gifProperties` tells them from PNG and JPEG
    // frames.
    for (GifFrame& frame : *frames) source->frames_.push_back({std::move(frame.image), frame.delay});
  } else {
    return nullptr;
  }
  return source;
}

std::shared_ptr<const CGImage> CGImageSource::image(std::size_t index) const {
  return index < frames_.size() ? frames_[index].image : nullptr;
}

std::optional<CGImageGifProperties> CGImageSource::gifProperties(std::size_t index) const {
  if (index >= frames_.size() || !frames_[index].delay) return std::nullopt;
  const double stored = *frames_[index].delay;
  // A stored 0.01 s reads as 0.1 s, while 0.02 s stays 0.02 s.
  return CGImageGifProperties{stored < kShortestShownDelay ? kDelayForShortOnes : stored, stored};
}

}  // namespace platform
