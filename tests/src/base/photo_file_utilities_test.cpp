/*
 * Checks that fixedOrientation hands an upright photo back as the same object and redraws a turned
 * or mirrored one. The photos share one tiny bitmap whose single red corner shows where the pixels
 * went. Scale and size are compared with the photo's own, since a redraw may move pixels but not
 * resize the picture.
 */
#include <gtest/gtest.h>

#include "platform/graphics/image.h"
#include "src/base/photo_file_utilities.h"
#include "tests/support/app_test.h"
#include "tests/support/pixel_probe.h"

namespace app {
namespace {

using platform::CGImage;
using platform::Data;
using platform::UIImage;
using Orientation = platform::UIImageOrientation;

// 3 x 2 stored pixels: the top-left one red, the rest blue.
std::shared_ptr<const CGImage> marked() {
  Data rgba(3 * 2 * 4, 0);
  for (std::size_t k = 0; k < 6; ++k) {
    // Bytes run red, green, blue, alpha: pixel 0 sets byte 0, pixel 1 sets bytes 6 and 7. A row is
    // 3 * 4 = 12 bytes.
    rgba[4 * k + (k == 0 ? 0 : 2)] = 255;
    rgba[4 * k + 3] = 255;
  }
  return CGImage::create(3, 2, std::move(rgba), 12);
}

class FixedOrientationTest : public testing_support::AppTest {};

TEST_F(FixedOrientationTest, AnUprightPhotoComesBackItself) {
  auto photo = UIImage::withCGImage(marked(), 3);
  EXPECT_EQ(fixedOrientation(photo), photo);
}

TEST_F(FixedOrientationTest, TurnedAndMirroredPhotosAreRedrawnUprightAtTheirOwnScale) {
  // Where the red stored corner shows once the photo is turned upright.
  struct Case {
    Orientation orientation;
    std::size_t redX, redY;
  };
  for (const Case& c : {Case{Orientation::right, 1, 0}, Case{Orientation::down, 2, 1}, Case{Orientation::upMirrored, 2, 0},
                        Case{Orientation::left, 0, 2}}) {
    auto photo = UIImage::withCGImage(marked(), 3, c.orientation);
    auto upright = fixedOrientation(photo);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->imageOrientation(), Orientation::up);
    EXPECT_EQ(upright->scale(), 3);
    EXPECT_EQ(upright->size().width, photo->size().width);
    EXPECT_EQ(upright->size().height, photo->size().height);
    // At scale 3 the stored pixels measure 1 x 2/3 points; turned right, the width is 2/3, so 2
    // pixels.
    EXPECT_EQ(upright->cgImage()->width(), static_cast<std::size_t>(photo->size().width * 3));
    const auto red = testing_support::pixelAt(*upright, c.redX, c.redY);
    EXPECT_TRUE(red.near({255, 0, 0, 255}, 8)) << static_cast<int>(c.orientation) << " " << red;
  }
}

}  // namespace
}  // namespace app
