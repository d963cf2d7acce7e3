/*
 * Checks two groups of image helpers on tiny images built in memory. The brightness helpers
 * average weighted pixel values and compare the number of dark pixels with a limit; the GIF
 * helpers turn frames with uneven delays into an evenly timed list by repeating frames. Expected
 * values are worked out by hand from the pixel bytes and the delays, and the last tests fetch a
 * GIF over HTTP from a local test back end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/graphics/cg_image.h"
#include "platform/graphics/image_source.h"
#include "src/base/image_helpers_brightness.h"
#include "src/base/image_helpers_gif.h"
#include "tests/support/app_test.h"
#include "tests/support/gif_fixture.h"
#include "tests/support/test_back_end.h"

namespace app {
namespace {

using platform::CGImage;
using platform::CGImageSource;
using platform::Data;

// A width × height bitmap whose first `dark` pixels are black and the rest white.
std::shared_ptr<const CGImage> bitmap(std::size_t width, std::size_t height, std::size_t dark,
                                      std::size_t bytesPerRow = 0) {
  // Zero stands for rows without padding, four bytes to a pixel. The loop below walks straight
  // through the bytes and skips no padding, so the dark count holds for unpadded rows and must not
  // exceed width × height.
  if (bytesPerRow == 0) bytesPerRow = width * 4;
  Data bytes(bytesPerRow * height, 255);
  // The fourth byte of a dark pixel stays 255; the three colour bytes alone make it black.
  for (std::size_t k = 0; k < dark; ++k) bytes[4 * k] = bytes[4 * k + 1] = bytes[4 * k + 2] = 0;
  return CGImage::create(width, height, std::move(bytes), bytesPerRow);
}

TEST(ImageBrightnessTest, AverageLuminanceWeighsTheFirstThreeBytes) {
  // One pure red, one pure green, one pure blue, one mid grey pixel.
  Data bytes = {255, 0, 0, 9, 0, 255, 0, 9, 0, 0, 255, 9, 100, 100, 100, 0};
  auto image = CGImage::create(2, 2, bytes, 8);
  // The weights add up to 1, so the three pure pixels give 255 together and the grey one 100: 355
  // / 4 = 88.75. The fourth bytes, 9 and 0, must not change that.
  const double expected = (0.299 * 255 + 0.587 * 255 + 0.114 * 255 + 100) / 4;
  EXPECT_NEAR(averageLuminance(image), expected, 1e-9);
  EXPECT_NEAR(averageLuminance(bitmap(3, 3, 9)), 0, 1e-9);
  EXPECT_NEAR(averageLuminance(bitmap(3, 3, 0)), 255, 1e-9);
}

TEST(ImageBrightnessTest, AverageLuminanceSkipsRowPadding) {
  // Rows of one black pixel padded to 8 bytes with white: only the two black pixels count.
  Data bytes = {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255};
  // If the padding were counted, two black and two white pixels would average 127.5.
  EXPECT_NEAR(averageLuminance(CGImage::create(1, 2, bytes, 8)), 0, 1e-9);
}

TEST(ImageBrightnessTest, NoBitmapIsNotANumber) {
  const double none = averageLuminance(nullptr);
  EXPECT_TRUE(std::isnan(none));
  // Comparisons of this kind with NaN are false both ways, so "not below 150" does not imply "at
  // least 150". Without a bitmap, code that branches on the value takes neither side.
  EXPECT_FALSE(none < 150);
  EXPECT_FALSE(none >= 150);
  EXPECT_FALSE(isMostlyDark(nullptr));
}

TEST(ImageBrightnessTest, MostlyDarkNeedsMoreThanFortyFivePercent) {
  struct Case {
    std::size_t width, height, dark;
    bool expected;
  };
  // 10 × 10: limit 45, so 46 dark pixels are needed. 3 × 3: limit 4 (4.05 truncated).
  const Case cases[] = {{10, 10, 45, false}, {10, 10, 46, true}, {10, 10, 100, true}, {10, 10, 0, false},
                        {3, 3, 4, false},    {3, 3, 5, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(isMostlyDark(bitmap(c.width, c.height, c.dark)), c.expected)
        << c.width << "x" << c.height << " with " << c.dark << " dark";
  }
  // A luminance of exactly 150 is not dark; just below is.
  Data grey(4 * 4, 0);
  // Equal colour bytes give their own value as the luminance, so 150 sits on the limit and 149
  // just under it. All four pixels are alike, which keeps the 45 percent rule out of the result.
  for (std::size_t k = 0; k < 4; ++k) grey[4 * k] = grey[4 * k + 1] = grey[4 * k + 2] = 150;
  EXPECT_FALSE(isMostlyDark(CGImage::create(2, 2, grey, 8)));
  for (std::size_t k = 0; k < 4; ++k) grey[4 * k] = grey[4 * k + 1] = grey[4 * k + 2] = 149;
  EXPECT_TRUE(isMostlyDark(CGImage::create(2, 2, grey, 8)));
}

TEST(GifHelpersTest, GreatestCommonDivisor) {
  struct Case {
    std::vector<int> values;
    int expected;
  };
  // An empty list gives 1, not 0. For {120, 80, 100}, 120 and 80 share 40, and 40 and 100 share
  // 20.
  const Case cases[] = {{{}, 1}, {{70}, 70}, {{100, 200, 100}, 100}, {{120, 80, 100}, 20},
                        {{130, 100}, 10}, {{101, 100}, 1}};
  for (const auto& c : cases) EXPECT_EQ(greatestCommonDivisor(c.values), c.expected);
}

constexpr std::array<std::uint8_t, 3> red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};

TEST(GifHelpersTest, FrameDelayUsesTheStoredDelayWithATenthAsFloor) {
  // Delays in hundredths: 0.04 s counts as 0.1 s; a stored 0 falls back to the clamped 0.1 s.
  auto source = CGImageSource::create(testing_support::makeGif({red, green, blue, white}, {4, 25, 0, 10}));
  ASSERT_NE(source, nullptr);
  EXPECT_DOUBLE_EQ(frameDelay(0, *source), 0.1);
  EXPECT_DOUBLE_EQ(frameDelay(1, *source), 0.25);
  EXPECT_DOUBLE_EQ(frameDelay(2, *source), 0.1);
  EXPECT_DOUBLE_EQ(frameDelay(3, *source), 0.1);
  // No GIF properties at all: the floor.
  EXPECT_DOUBLE_EQ(frameDelay(9, *source), 0.1);
}

TEST(GifHelpersTest, FramesRepeatForTheirOwnDelay) {
  const Data gif = testing_support::makeGif({red, green, blue}, {10, 20, 4});
  auto image = animatedGIFFromData(gif);
  ASSERT_NE(image, nullptr);
  // 100, 200 and 100 ms: a unit of 100 ms, frames A B B C, 0.4 s in all.
  ASSERT_EQ(image->images().size(), 4u);
  EXPECT_DOUBLE_EQ(image->duration(), 0.4);
  // Reads one colour byte of the top left pixel. Each source frame has a single pure colour, so
  // channel 0, 1 or 2 at 255 tells the red, green or blue frame.
  auto firstByte = [](const std::shared_ptr<platform::UIImage>& frame, std::size_t channel) {
    return frame->cgImage()->pixel(0, 0)[channel];
  };
  EXPECT_EQ(firstByte(image->images()[0], 0), 255);
  EXPECT_EQ(firstByte(image->images()[1], 1), 255);
  // Shared pointers compare by address: the repeated frame is the same image object, not a second
  // copy of its pixels.
  EXPECT_EQ(image->images()[1], image->images()[2]);
  EXPECT_EQ(firstByte(image->images()[3], 2), 255);
}

TEST(GifHelpersTest, UnevenDelaysUseTheirCommonDivisor) {
  auto image = animatedGIFFromData(testing_support::makeGif({red, green}, {12, 30}));
  ASSERT_NE(image, nullptr);
  // 120 and 300 ms: a unit of 60 ms, 2 + 5 frames.
  EXPECT_EQ(image->images().size(), 7u);
  // The total is the sum of the delays, 0.12 + 0.30, whatever unit the frames are cut into.
  EXPECT_DOUBLE_EQ(image->duration(), 0.42);
}

TEST(GifHelpersTest, NoImageFromWhatIsNoImage) {
  // The text opens with the GIF signature but no valid image follows, so a matching start is not
  // enough.
  EXPECT_EQ(animatedGIFFromData(platform::dataFromString("GIF89a but not really")), nullptr);
  EXPECT_EQ(animatedGIFFromData({}), nullptr);
  EXPECT_EQ(animatedGIFNamed("no-such-animation"), nullptr);
}

class GifFromURLTest : public testing_support::AppTest {
 protected:
  testing_support::TestBackEnd backEnd;
};

TEST_F(GifFromURLTest, ReadsTheWholeResourceBeforeReturning) {
  const Data gif = testing_support::makeGif({red, green}, {10, 10});
  backEnd.reply("GET", "/wave.gif",
                testing_support::ScriptedReply(200, std::string(gif.begin(), gif.end())).typed("image/gif"));
  auto image = animatedGIFFromURL(backEnd.baseURL() + "wave.gif");
  // The image is complete as soon as the call returns: the test neither waits nor runs the main
  // loop in between.
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->images().size(), 2u);
  EXPECT_DOUBLE_EQ(image->duration(), 0.2);
}

TEST_F(GifFromURLTest, NothingForAFailedReadOrAFilePath) {
  EXPECT_EQ(animatedGIFFromURL(backEnd.baseURL() + "missing.gif"), nullptr);
  EXPECT_EQ(animatedGIFFromURL("/etc/passwd"), nullptr);
  EXPECT_EQ(animatedGIFFromURL("file:///etc/passwd"), nullptr);
  // The single request is the one for missing.gif; the two file paths sent nothing to the back
  // end.
  EXPECT_EQ(backEnd.requests().size(), 1u);
}

}  // namespace
}  // namespace app
