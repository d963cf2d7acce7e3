/*
 * Keeps one process-wide set of limits behind a mutex, handed out and replaced as a whole copy, so
 * a decoder on another thread cannot see it half written.
 */
#include "platform/graphics/image_limits.h"

#include <mutex>

namespace platform {
namespace {

std::mutex& limitsMutex() {
  static std::mutex mutex;
  return mutex;
}

ImageLimits& limitsInForce() {
  static ImageLimits limits;
  return limits;
}

}  // namespace

// Decoders run on worker threads too.
ImageLimits ImageLimits::current() {
  std::lock_guard lock(limitsMutex());
  return limitsInForce();
}

void ImageLimits::set(const ImageLimits& limits) {
  std::lock_guard lock(limitsMutex());
  limitsInForce() = limits;
}

}  // namespace platform
