#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "platform/graphics/cg_image.h"
#include "platform/graphics/image.h"
#include "platform/ui/view.h"

namespace app {

// The spread of a photograph's Laplacian, measured as the phone's GPU did: grey levels held as
// signed normalised 16-bit values, a 3 x 3 Laplacian (edges repeat the border pixel) whose
// response is clamped to [-1, 1], then its mean and variance, given on the 0...255 scale.
struct LaplacianStatistics {
  double mean = 0;
  double variance = 0;
  double stdDev = 0;
};

// None for an image without pixels.
std::optional<LaplacianStatistics> laplacianStatistics(const platform::CGImage& bitmap);

// Blurry when the spread is at most 9.0 (relaxed), 10.5 (default), or 11.5 or with a mean at or
// above -0.2 (strict); `relaxedBlurTest` wins. An image without a bitmap is not blurry.
bool isBlurry(const LaplacianStatistics& statistics, bool relaxedBlurTest, bool strictBlurTest);
bool isImageBlurry(const platform::UIImage& image, bool relaxedBlurTest, bool strictBlurTest = false);
// Mean luminance within 20...253, both ends included. An image without pixels is dark.
bool isImageBrightEnough(const platform::UIImage& image);

// (blurry, dark) for a photograph picked as a replacement; "dark" also marks an almost white
// picture. Shows "Validating Image" over `view` while it works; main thread only.
std::pair<bool, bool> validateImageQuality(const platform::UIImage& image, const std::shared_ptr<platform::UIView>& view,
                                           bool relaxedBlurTest, bool strictBlurTest = false);

}  // namespace app
