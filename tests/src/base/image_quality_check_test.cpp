/*
 * Checks the blur and brightness tests that decide whether a photo is good enough, using small
 * pictures drawn in code. Blur is measured by a Laplacian over the grey levels: little spread in
 * its response means few edges. The tests cover the statistics, then the limits applied to them,
 * then brightness, and last the call that combines both verdicts while showing a loader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "platform/graphics/image.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/base/image_quality_check.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::CGImage;
using platform::Data;
using platform::UIImage;

// A width x height picture whose pixel (x, y) has the grey level `level(x, y)`, rows padded by
// `padding` bytes of white.
std::shared_ptr<UIImage> picture(std::size_t width, std::size_t height,
                                 const std::function<std::uint8_t(std::size_t, std::size_t)>& level,
                                 std::size_t padding = 0) {
  const std::size_t stride = width * 4 + padding;
  // Filling with 255 first leaves the padding white, so code that wrongly reads past the visible
  // row gets a different result.
  Data rgba(stride * height, 255);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      std::uint8_t* pixel = rgba.data() + y * stride + x * 4;
      pixel[0] = pixel[1] = pixel[2] = level(x, y);
      pixel[3] = 255;
    }
  }
  return UIImage::withCGImage(CGImage::create(width, height, std::move(rgba), stride));
}

std::shared_ptr<UIImage> flat(std::uint8_t grey) {
  return picture(64, 48, [grey](std::size_t, std::size_t) { return grey; });
}

std::shared_ptr<UIImage> checkerboard(std::size_t square) {
  // Squares alternate between levels 20 and 230 by the parity of column plus row, which gives
  // strong edges at an average that is neither dark nor glaring.
  return picture(64, 48, [square](std::size_t x, std::size_t y) { return ((x / square + y / square) % 2) ? 230 : 20; });
}

TEST(LaplacianStatisticsTest, FlatIsBlurryInEveryModeAndACheckerboardIsSharp) {
  for (bool relaxed : {false, true}) {
    for (bool strict : {false, true}) {
      EXPECT_TRUE(isImageBlurry(*flat(128), relaxed, strict)) << relaxed << strict;
      // The checkerboard is tried without strict only, while the flat picture has to be blurry in
      // all four combinations.
      EXPECT_FALSE(isImageBlurry(*checkerboard(2), relaxed, false)) << relaxed;
    }
  }
  const auto statistics = laplacianStatistics(*flat(128)->cgImage());
  ASSERT_TRUE(statistics);
  // Equal neighbours cancel out, and borders repeat the edge pixel, so the response is zero right
  // up to the rim.
  EXPECT_EQ(statistics->stdDev, 0);
}

TEST(LaplacianStatisticsTest, SoftGradientsAreBlurryWhereHardEdgesAreNot) {
  // One wide ramp across the picture: the second derivative is nil but for rounding.
  auto ramp = picture(200, 100, [](std::size_t x, std::size_t) { return static_cast<std::uint8_t>(x); });
  EXPECT_TRUE(isImageBlurry(*ramp, true));
  // Black and white halves: one hard edge is enough to pass.
  auto halves = picture(200, 100, [](std::size_t x, std::size_t) { return x < 100 ? 0 : 255; });
  EXPECT_FALSE(isImageBlurry(*halves, true));
}

TEST(LaplacianStatisticsTest, ResponseIsClampedToTheTexturesRange) {
  // A lone white pixel on black: the unclamped centre response would be -4.
  auto dot = picture(3, 3, [](std::size_t x, std::size_t y) { return x == 1 && y == 1 ? 255 : 0; });
  const auto statistics = laplacianStatistics(*dot->cgImage());
  ASSERT_TRUE(statistics);
  // Centre -1, its four neighbours +1, the corners 0.
  const double mean = 3.0 / 9, variance = 5.0 / 9 - mean * mean;
  // The statistics are on a scale of 0 to 255: the mean is 3/9 x 255 = 85 and the variance 4/9 x
  // 255 x 255 = 28900.
  EXPECT_NEAR(statistics->mean, mean * 255, 1e-3);
  EXPECT_NEAR(statistics->variance, variance * 255 * 255, 0.1);
}

TEST(LaplacianStatisticsTest, MatchesAPlainComputationAndIgnoresRowPadding) {
  // A fixed seed gives the same picture on every run. Levels stay between 100 and 139, so the
  // noise is mild.
  std::mt19937 random(7);
  std::vector<std::uint8_t> levels(31 * 17);
  for (auto& level : levels) level = static_cast<std::uint8_t>(random() % 40 + 100);
  auto at = [&](std::size_t x, std::size_t y) { return levels[y * 31 + x]; };
  auto tight = picture(31, 17, at);
  // Rows grow from 124 to 136 bytes while the visible pixels stay the same, so both pictures must
  // give the same statistics.
  auto padded = picture(31, 17, at, 12);

  // The same steps written out plainly: quantised grey, repeated borders, clamped response.
  auto grey = [&](long x, long y) {
    // Clamping to the last column, 30, and the last row, 16, repeats the border pixel for
    // neighbours outside the picture.
    x = std::clamp(x, 0L, 30L);
    y = std::clamp(y, 0L, 16L);
    // Grey is rounded to steps of 1/32767 before the Laplacian is taken; leaving the rounding out
    // would shift the reference values slightly.
    return std::round(at(static_cast<std::size_t>(x), static_cast<std::size_t>(y)) / 255.0 * 32767) / 32767;
  };
  double sum = 0, squares = 0;
  for (long y = 0; y < 17; ++y) {
    for (long x = 0; x < 31; ++x) {
      const double response = std::clamp(
          grey(x - 1, y) + grey(x + 1, y) + grey(x, y - 1) + grey(x, y + 1) - 4 * grey(x, y), -1.0, 1.0);
      sum += response;
      squares += response * response;
    }
  }
  // Variance is the mean of the squares less the square of the mean, over all 527 pixels.
  const double mean = sum / (31 * 17), variance = squares / (31 * 17) - mean * mean;
  for (const auto& image : {tight, padded}) {
    const auto statistics = laplacianStatistics(*image->cgImage());
    ASSERT_TRUE(statistics);
    EXPECT_NEAR(statistics->mean, mean * 255, 1e-3);
    EXPECT_NEAR(statistics->stdDev, std::sqrt(variance) * 255, 1e-2);
  }
}

TEST(BlurThresholdTest, EachModeDecidesAtItsOwnLimit) {
  struct Case {
    double stdDev, mean;
    bool relaxed, strict, blurry;
  };
  // A spread equal to the limit still counts as blurry: 9 when relaxed, 10.5 by default. Strict
  // also finds blur from a mean of -0.2 upwards, so a spread of 12 passes at -0.3 but fails at
  // -0.1. With both flags set relaxed wins, as 10 with a mean of 0.5 passes.
  const Case cases[] = {
      {9.0, -1, true, false, true},     {9.0001, -1, true, false, false}, {10.5, -1, false, false, true},
      {10.5001, -1, false, false, false}, {12, -0.1, false, true, true},  {12, -0.3, false, true, false},
      {11.5, -0.3, false, true, true},  {10, 0.5, true, true, false},     {12, -0.2, false, true, true},
  };
  for (const Case& c : cases) {
    // The statistics take the mean first, then the variance, then the deviation, whereas a case
    // lists the deviation first.
    EXPECT_EQ(isBlurry(LaplacianStatistics{c.mean, c.stdDev * c.stdDev, c.stdDev}, c.relaxed, c.strict), c.blurry)
        << c.stdDev << " " << c.mean << " relaxed " << c.relaxed << " strict " << c.strict;
  }
}

TEST(BrightnessCheckTest, LuminanceFrom20To253IsBrightEnough) {
  struct Case {
    std::uint8_t grey;
    bool bright;
  };
  // Both limits belong to the accepted range, so 20 and 253 pass while 19 and 254 do not.
  for (const Case& c : {Case{19, false}, Case{20, true}, Case{128, true}, Case{253, true}, Case{254, false},
                        Case{255, false}, Case{0, false}}) {
    EXPECT_EQ(isImageBrightEnough(*flat(c.grey)), c.bright) << int(c.grey);
  }
  // Black above, white below: the mean of about 127.5 counts, not either half.
  EXPECT_TRUE(isImageBrightEnough(*picture(10, 10, [](std::size_t, std::size_t y) { return y < 5 ? 0 : 255; })));
  // White row padding must not lighten a dark picture.
  EXPECT_FALSE(isImageBrightEnough(*picture(4, 4, [](std::size_t, std::size_t) { return 10; }, 64)));
}

class ValidateImageQualityTest : public platform::UITest {};

TEST_F(ValidateImageQualityTest, BothFlagsComeBackAndTheIndicatorIsGone) {
  auto host = std::make_shared<platform::UIView>(platform::CGRect{0, 0, 390, 844});
  window->addSubview(host);
  // True marks a fault in either flag. A flat picture of level 5 is both blurry and too dark, the
  // checkerboard is neither, and flat white fails for being too bright.
  EXPECT_EQ(validateImageQuality(*flat(5), host, true), std::make_pair(true, true));
  EXPECT_EQ(validateImageQuality(*checkerboard(2), host, true), std::make_pair(false, false));
  EXPECT_EQ(validateImageQuality(*flat(255), host, false, true), std::make_pair(true, true));
  // Checked after three calls, so a loader left behind by any one of them would show up here.
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*host).empty());
  // The text is matched exactly as the checker logs it, so changing the wording there breaks this
  // line.
  EXPECT_TRUE(loggedLineContaining("Stndard Deviation of images = "));
}

}  // namespace
}  // namespace app
