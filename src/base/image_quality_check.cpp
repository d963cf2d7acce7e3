#include "src/base/image_quality_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/foundation/log.h"
#include "src/base/image_helpers_brightness.h"
#include "src/base/loading_indicator.h"

namespace app {
namespace {

using platform::Log;

constexpr std::int32_t kSnormMax = 32767;
// Luminance weights in 16.16 fixed point, scaled from 0...255 to the signed normalised range.
constexpr std::uint32_t kShift = 16;
constexpr auto weight(double w) { return static_cast<std::uint32_t>(w * kSnormMax / 255.0 * (1u << kShift) + 0.5); }
constexpr std::uint32_t kRed = weight(0.299), kGreen = weight(0.587), kBlue = weight(0.114);

void greyRow(const platform::CGImage& bitmap, std::size_t y, std::int32_t* out) {
  const std::uint8_t* pixel = bitmap.pixel(0, y);
  const std::size_t width = bitmap.width();
  for (std::size_t x = 0; x < width; ++x, pixel += 4) {
    out[x] = static_cast<std::int32_t>((pixel[0] * kRed + pixel[1] * kGreen + pixel[2] * kBlue + (1u << (kShift - 1))) >>
                                       kShift);
  }
}

struct Sums {
  std::int64_t sum = 0;
  std::int64_t squares = 0;
};

// One row of the response, clamped to the texture's [-1, 1]; the row's ends repeat their pixel.
void laplacianRow(const std::int32_t* above, const std::int32_t* row, const std::int32_t* below, std::size_t width,
                  Sums& sums) {
  auto add = [&sums](std::int32_t response) {
    response = std::clamp(response, -kSnormMax, kSnormMax);
    sums.sum += response;
    sums.squares += static_cast<std::int64_t>(response) * response;
  };
  if (width == 1) return add(above[0] + below[0] - 2 * row[0]);
  add(above[0] + below[0] + row[1] - 3 * row[0]);
  std::int64_t sum = 0, squares = 0;
  for (std::size_t x = 1; x + 1 < width; ++x) {
    std::int32_t response = above[x] + below[x] + row[x - 1] + row[x + 1] - 4 * row[x];
    response = std::clamp(response, -kSnormMax, kSnormMax);
    sum += response;
    squares += static_cast<std::int64_t>(response) * response;
  }
  sums.sum += sum;
  sums.squares += squares;
  add(above[width - 1] + below[width - 1] + row[width - 2] - 3 * row[width - 1]);
}

}  // namespace

std::optional<LaplacianStatistics> laplacianStatistics(const platform::CGImage& bitmap) {
  const std::size_t width = bitmap.width(), height = bitmap.height();
  if (width == 0 || height == 0) return std::nullopt;
  std::vector<std::int32_t> rows(3 * width);
  std::int32_t* above = rows.data();
  std::int32_t* row = above + width;
  std::int32_t* below = row + width;
  greyRow(bitmap, 0, row);
  std::copy(row, row + width, above);
  Sums sums;
  for (std::size_t y = 0; y < height; ++y) {
    if (y + 1 < height) {
      greyRow(bitmap, y + 1, below);
    } else {
      std::copy(row, row + width, below);
    }
    laplacianRow(above, row, below, width, sums);
    std::swap(above, row);
    std::swap(row, below);
  }
  const double count = static_cast<double>(width) * static_cast<double>(height);
  const double scale = static_cast<double>(kSnormMax);
  const double mean = static_cast<double>(sums.sum) / count / scale;
  const double variance = std::max(0.0, static_cast<double>(sums.squares) / count / (scale * scale) - mean * mean);
  // The GPU handed both back as 32-bit floats and scaled them in single precision.
  LaplacianStatistics statistics;
  statistics.mean = static_cast<double>(static_cast<float>(mean) * 255.0f);
  statistics.variance = static_cast<double>(static_cast<float>(variance) * 255.0f * 255.0f);
  statistics.stdDev = std::sqrt(statistics.variance);
  return statistics;
}

bool isBlurry(const LaplacianStatistics& statistics, bool relaxedBlurTest, bool strictBlurTest) {
  if (relaxedBlurTest) return statistics.stdDev <= 9.0;
  if (!strictBlurTest) return statistics.stdDev <= 10.5;
  return statistics.stdDev <= 11.5 || statistics.mean >= -0.2;
}

bool isImageBlurry(const platform::UIImage& image, bool relaxedBlurTest, bool strictBlurTest) {
  const auto& bitmap = image.cgImage();
  if (!bitmap) return false;
  const auto statistics = laplacianStatistics(*bitmap);
  if (!statistics) return false;
  char line[160];
  std::snprintf(line, sizeof line, "Stndard Deviation of images = %.3f, mean = %.3f, variance = %.3f", statistics->stdDev,
                statistics->mean, statistics->variance);
  Log::info(line);
  return isBlurry(*statistics, relaxedBlurTest, strictBlurTest);
}

bool isImageBrightEnough(const platform::UIImage& image) {
  const auto& bitmap = image.cgImage();
  // No pixel to average is no light: dark, without dividing nothing by nothing.
  const bool hasPixels = bitmap && bitmap->width() > 0 && bitmap->height() > 0;
  const double luminance = hasPixels ? averageLuminance(bitmap) : 0;
  const bool bright = luminance >= 20.0 && luminance <= 253.0;
  Log::info(bright ? "image is bright enough" : "dark image");
  return bright;
}

std::pair<bool, bool> validateImageQuality(const platform::UIImage& image, const std::shared_ptr<platform::UIView>& view,
                                           bool relaxedBlurTest, bool strictBlurTest) {
  showLoader(view, "Validating Image");
  const bool blurry = isImageBlurry(image, relaxedBlurTest, strictBlurTest);
  if (blurry) Log::info("image is blurr");
  const bool dark = !isImageBrightEnough(image);
  if (dark) Log::info("Image is dark");
  hideLoader(view);
  return {blurry, dark};
}

}  // namespace app
