/*
 * Checks how pictures are loaded, encoded, decoded and refused, mostly by way of UIImage and
 * CGImageSource. Bitmaps are made from a function of the pixel position, so a test can work out
 * the expected colour again after a round trip or a turn. The first group covers names, scales,
 * formats, orientations and GIF timing. The second takes small valid pictures, rewrites the sizes
 * or lengths they declare, and expects null when a claim exceeds the limits or the bytes present.
 * Those limits are shared settings, so the second group's fixture resets them after each test.
 */
#include "platform/graphics/image.h"

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/graphics/image_limits.h"
#include "platform/graphics/image_source.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/graphics/png_codec.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/app_test.h"
#include "tests/support/gif_fixture.h"

namespace platform {
namespace {

using testing_support::pixelAt;
using testing_support::Rgba;

// A bitmap whose pixels are made by `colour(x, y)`.
template <typename Colour>
std::shared_ptr<const CGImage> bitmap(std::size_t width, std::size_t height, Colour colour) {
  // Four bytes a pixel in the order red, green, blue, alpha, with rows packed: pixel (x, y) starts
  // at (y * width + x) * 4.
  Data rgba(width * height * 4);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const Rgba c = colour(x, y);
      std::uint8_t* p = rgba.data() + (y * width + x) * 4;
      p[0] = static_cast<std::uint8_t>(c.r);
      p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.b);
      p[3] = static_cast<std::uint8_t>(c.a);
    }
  }
  return CGImage::create(width, height, std::move(rgba), width * 4);
}

// 3 x 2 with six different colours: any turn or mirror shows.
Rgba fixtureColour(std::size_t x, std::size_t y) {
  // At 3 x 2 the largest values are 180, 180 and 100. Larger pictures run past 255 and bitmap
  // keeps the low byte, so colours repeat there; the tests that make them look at sizes alone.
  return {static_cast<int>(40 + 70 * x), static_cast<int>(60 + 120 * y), static_cast<int>(20 * (x + 3 * y)), 255};
}

// Gives each test a resources folder with an images folder inside it, under the data folder of the
// app test. Tests write their files first and then ask for a bundle over that folder.
class UIImageTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    resources_ = dataFolder() / "resources";
    std::filesystem::create_directories(resources_ / "images");
  }
  // The folder must exist already, since opening a stream does not create one. The stream is a
  // temporary, so the file is flushed and closed by the time this returns.
  void write(const std::filesystem::path& file, const Data& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  static Data png(std::size_t width, std::size_t height) {
    return UIImage::withCGImage(bitmap(width, height, fixtureColour))->pngData();
  }
  std::filesystem::path resources_;
  Bundle bundle() const { return Bundle(resources_); }
};

TEST_F(UIImageTest, NamedImageTakesItsScaleFromTheFileName) {
  // One file sits in the images folder and the other at the root, and both are found by bare name.
  // The @2x suffix makes 48 x 40 pixels 24 x 20 points and is not part of the image's name.
  write(resources_ / "images" / "home@2x.png", png(48, 40));
  write(resources_ / "logo.png", png(10, 12));
  auto home = UIImage::named("home", bundle());
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->scale(), 2);
  EXPECT_EQ(home->size(), (CGSize{24, 20}));
  EXPECT_EQ(home->name(), "home");
  ASSERT_NE(UIImage::named("logo", bundle()), nullptr);
  EXPECT_EQ(UIImage::named("logo", bundle())->size(), (CGSize{10, 12}));
}

TEST_F(UIImageTest, BytesThatAreNotAnImageGiveNone) {
  write(resources_ / "broken.png", dataFromString("not an image"));
  EXPECT_EQ(UIImage::named("missing", bundle()), nullptr);
  EXPECT_EQ(UIImage::named("broken", bundle()), nullptr);
  EXPECT_EQ(UIImage::named("", bundle()), nullptr);
  // Half the bytes keep the signature and the header intact, so the refusal has to come from the
  // picture data being cut short.
  Data truncatedPng = png(8, 8);
  truncatedPng.resize(truncatedPng.size() / 2);
  // Headers alone are not images.
  const Data jpegHeader = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00,
                           0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0xC8, 0x01, 0x2C, 0x03};
  for (const Data& bytes : {Data{}, dataFromString("GI"), dataFromString("GIF89a garbage"),
                            dataFromString("{\"json\": true}"), truncatedPng, jpegHeader}) {
    EXPECT_EQ(UIImage::fromData(bytes), nullptr);
    EXPECT_EQ(CGImageSource::create(bytes), nullptr);
  }
}

TEST_F(UIImageTest, PngRoundTripKeepsEveryPixelAndAlpha) {
  auto source = bitmap(5, 4, [](std::size_t x, std::size_t y) {
    // Alpha falls from 255 to 95 across the row while red rises to 200. The last column has more
    // red than alpha, which would not survive if colours were stored multiplied by alpha.
    return Rgba{static_cast<int>(x * 50), static_cast<int>(y * 60), 7, static_cast<int>(255 - 40 * x)};
  });
  // A snapshot's quick encoding loses nothing either.
  for (const Data& bytes : {UIImage::withCGImage(source)->pngData(), encodePng(*source, PngCompression::fastest)}) {
    // Scale 2 halves the size in points, to 2.5 x 2, and leaves the pixels alone.
    auto image = UIImage::fromData(bytes, 2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelSize(), (CGSize{5, 4}));
    EXPECT_EQ(image->size(), (CGSize{2.5, 2}));
    EXPECT_EQ(image->cgImage()->bytesPerRow(), 20u);
    EXPECT_EQ(CGImage::bitsPerPixel(), 32u);
    for (std::size_t y = 0; y < 4; ++y) {
      for (std::size_t x = 0; x < 5; ++x) {
        EXPECT_EQ(pixelAt(*image, x, y), Rgba({int(x * 50), int(y * 60), 7, int(255 - 40 * x)}));
      }
    }
  }
}

// Smooth shading with some edges, enough for quality to matter.
std::shared_ptr<const CGImage> photoLike(std::size_t width, std::size_t height) {
  return bitmap(width, height, [](std::size_t x, std::size_t y) {
    // Red and green are ramps that wrap at 256, and blue switches between 40 and 200 in squares of
    // 16 pixels.
    return Rgba{static_cast<int>((x * 3 + y) % 256), static_cast<int>((y * 2) % 256),
                (x / 16 + y / 16) % 2 ? 200 : 40, 255};
  });
}

TEST_F(UIImageTest, JpegQualityShrinksTheBytesAndKeepsThePicture) {
  auto image = UIImage::withCGImage(photoLike(128, 96));
  const Data best = image->jpegData(1.0);
  const Data worst = image->jpegData(0.0);
  // The least quality must take less than a third of the bytes of the best.
  EXPECT_LT(worst.size() * 3, best.size());
  std::vector<double> meanErrors;
  for (const Data* bytes : {&best, &worst}) {
    auto decoded = UIImage::fromData(*bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelSize(), (CGSize{128, 96}));
    double error = 0;
    for (std::size_t y = 0; y < 96; ++y) {
      for (std::size_t x = 0; x < 128; ++x) {
        const Rgba a = pixelAt(*image, x, y), b = pixelAt(*decoded, x, y);
        error += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      }
    }
    // The mean difference per colour channel, in levels of 0 to 255. Alpha is left out, as JPEG
    // has none.
    meanErrors.push_back(error / (128 * 96 * 3));
  }
  // Off by a few levels at best quality (chroma is still subsampled), visibly worse at the least.
  EXPECT_LT(meanErrors[0], 6.0);
  EXPECT_LT(meanErrors[1], 40.0);
  EXPECT_GT(meanErrors[1], meanErrors[0] * 2);
}

TEST_F(UIImageTest, EveryOrientationRedrawsUpright) {
  const std::size_t width = 3, height = 2;
  struct Case {
    UIImage::Orientation orientation;
    int exif;
  };
  for (const Case c : {Case{UIImage::Orientation::up, 1}, Case{UIImage::Orientation::upMirrored, 2},
                       Case{UIImage::Orientation::down, 3}, Case{UIImage::Orientation::downMirrored, 4},
                       Case{UIImage::Orientation::leftMirrored, 5}, Case{UIImage::Orientation::right, 6},
                       Case{UIImage::Orientation::rightMirrored, 7}, Case{UIImage::Orientation::left, 8}}) {
    SCOPED_TRACE(c.exif);
    // The tag and the orientation must convert both ways, so a picture written with one reads back
    // the same.
    EXPECT_EQ(exifTag(c.orientation), c.exif);
    EXPECT_EQ(orientationFromExif(c.exif), c.orientation);
    // Store the upright fixture as a camera would under this orientation: stored pixel (u, v)
    // shows at the spot the orientation maps it to.
    const bool swapped = swapsWidthAndHeight(c.orientation);
    // A quarter turn swaps the sides, so the stored bitmap is 2 x 3 for a picture shown as 3 x 2.
    const std::size_t storedWidth = swapped ? height : width, storedHeight = swapped ? width : height;
    const CGAffineTransform toShown = orientationTransform(
        c.orientation, static_cast<CGFloat>(storedWidth), static_cast<CGFloat>(storedHeight),
        {0, 0, static_cast<CGFloat>(width), static_cast<CGFloat>(height)});
    auto stored = bitmap(storedWidth, storedHeight, [&](std::size_t u, std::size_t v) {
      // Maps pixel centres, not corners. Under a half turn the centre (0.5, 0.5) goes to (2.5,
      // 1.5), which truncates to pixel (2, 1); the corner (0, 0) would go to (3, 2), outside the
      // fixture.
      const CGPoint shown = toShown.apply(CGPoint{u + 0.5, v + 0.5});
      return fixtureColour(static_cast<std::size_t>(shown.x), static_cast<std::size_t>(shown.y));
    });
    auto image = UIImage::withCGImage(stored, 2, c.orientation);
    // Three by two pixels at scale 2, the same for every case, because the size is that of the
    // picture as shown.
    EXPECT_EQ(image->size(), (CGSize{1.5, 1}));

    // The upright redraw: an image context of the image's size and scale, the image drawn in it.
    UIGraphicsBeginImageContextWithOptions(image->size(), false, image->scale());
    // Draws into the context just opened. The redraw is then taken before that context ends.
    image->draw(CGRect{{0, 0}, image->size()});
    auto upright = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(upright->imageOrientation(), UIImage::Orientation::up);
    EXPECT_EQ(upright->pixelSize(), (CGSize{3, 2}));
    EXPECT_EQ(upright->scale(), 2);
    for (std::size_t y = 0; y < height; ++y) {
      for (std::size_t x = 0; x < width; ++x) EXPECT_EQ(pixelAt(*upright, x, y), fixtureColour(x, y)) << x << "," << y;
    }
  }
}

// Noise compresses badly: the encoder's output outgrows its first buffer several times over.
TEST_F(UIImageTest, JpegLargerThanItsFirstBufferComesBackWhole) {
  // A fixed seed gives the same noise on each run. The unsigned arithmetic wraps by definition,
  // and the three colours come from the upper three bytes.
  std::uint32_t seed = 7;
  auto noise = bitmap(200, 150, [&seed](std::size_t, std::size_t) {
    seed = seed * 1664525u + 1013904223u;
    return Rgba{int(seed >> 24), int((seed >> 16) & 0xFF), int((seed >> 8) & 0xFF), 255};
  });
  const Data bytes = UIImage::withCGImage(noise)->jpegData(1.0);
  // More than one byte a pixel, 30000 in all, which shows that the noise did resist compression.
  EXPECT_GT(bytes.size(), 200u * 150u);
  EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);  // the end-of-image marker closes the bytes
  EXPECT_EQ(bytes.back(), 0xD9);
  auto decoded = UIImage::fromData(bytes);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->pixelSize(), (CGSize{200, 150}));
}

TEST_F(UIImageTest, JpegCarriesItsOrientationInExif) {
  // Blocks of flat colour survive JPEG well enough to tell the corners apart.
  auto stored = bitmap(32, 16, [](std::size_t x, std::size_t y) {
    return x < 16 ? (y < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}) : Rgba{255, 255, 255, 255};
  });
  const Data bytes = UIImage::withCGImage(stored, 1, UIImage::Orientation::right)->jpegData(0.9);
  auto image = UIImage::fromData(bytes);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->imageOrientation(), UIImage::Orientation::right);
  // Decoding leaves the stored pixels unturned: the pixel size stays 32 x 16, and the size in
  // points is swapped by the orientation.
  EXPECT_EQ(image->pixelSize(), (CGSize{32, 16}));
  EXPECT_EQ(image->size(), (CGSize{16, 32}));
  // Turned a quarter clockwise, the stored top-left red block shows top-right.
  auto upright = testing_support::drawImage(image->size(), 1, [&](CGContext& c) {
    // cgImage holds the stored pixels alone, so the orientation has to be passed along with it.
    c.draw(*image->cgImage(), {0, 0, 16, 32}, image->imageOrientation());
  });
  // A clockwise quarter sends stored (x, y) to (16 - y, x). Red, stored at y 0 to 8, lands at x 8
  // to 16; blue lands at x 0 to 8; white fills the lower half. Each probe is in the middle of its
  // block, away from the smeared edges.
  EXPECT_TRUE(pixelAt(*upright, 12, 4).near({255, 0, 0, 255}, 30)) << pixelAt(*upright, 12, 4);
  EXPECT_TRUE(pixelAt(*upright, 4, 4).near({0, 0, 255, 255}, 30)) << pixelAt(*upright, 4, 4);
  EXPECT_TRUE(pixelAt(*upright, 8, 28).near({255, 255, 255, 255}, 30));
  // An upright image writes no orientation.
  EXPECT_EQ(UIImage::fromData(UIImage::withCGImage(stored)->jpegData(0.5))->imageOrientation(),
            UIImage::Orientation::up);
}

TEST_F(UIImageTest, JpegForAShownSizeKeepsAboutTheShownSize) {
  const auto stored = bitmap(400, 300, fixtureColour);
  const Data upright = UIImage::withCGImage(stored)->jpegData(0.8);
  // Shown turned a quarter: 300 wide and 400 high.
  const Data turned = UIImage::withCGImage(stored, 1, UIImage::Orientation::right)->jpegData(0.8);
  // One eighth of 400 x 300 is 50 x 37.5, kept as 50 x 38, and that covers the first case. A width
  // of 51 needs two eighths, 100 x 75, then drawn down to 51 x 39 so that both sides still cover
  // what is shown.
  struct Case {
    const char* name;
    // A reference to one of the two encodings above, which outlive the table.
    const Data& bytes;
    CGSize shown;
    CGSize kept;  // stored pixels
    UIImage::Orientation orientation;
  };
  const auto up = UIImage::Orientation::up;
  const Case cases[] = {
      {"an eighth covers", upright, {50, 38}, {50, 38}, up},
      {"two eighths, drawn down to cover", upright, {51, 38}, {51, 39}, up},
      {"the taller side decides", upright, {10, 76}, {101, 76}, up},
      {"close enough is kept as decoded", upright, {90, 60}, {100, 75}, up},
      {"the whole size", upright, {400, 300}, {400, 300}, up},
      {"never larger than stored", upright, {4000, 3000}, {400, 300}, up},
      {"the shown size is turned back", turned, {38, 50}, {50, 38}, UIImage::Orientation::right},
      {"turned and drawn down, it is upright", turned, {50, 50}, {50, 67}, up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = UIImage::fromData(c.bytes, c.shown);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelSize(), c.kept);
    EXPECT_EQ(image->imageOrientation(), c.orientation);
  }
  // Only JPEG scales while decoding; other images come whole.
  EXPECT_EQ(UIImage::fromData(png(40, 30), CGSize{5, 4})->pixelSize(), (CGSize{40, 30}));
  // A JPEG signature with nothing after it gives null on this path too.
  EXPECT_EQ(UIImage::fromData(Data{0xFF, 0xD8, 0xFF, 0}, CGSize{5, 4}), nullptr);
}

TEST_F(UIImageTest, GifFramesKeepTheirDelays) {
  // Delays are given in hundredths of a second, so 10 and 20 read back as 0.1 and 0.2.
  const Data gif = testing_support::makeGif({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {10, 20, 0});
  auto source = CGImageSource::create(gif);
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->count(), 3u);
  const Rgba expected[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  for (std::size_t i = 0; i < 3; ++i) {
    auto image = UIImage::withCGImage(source->image(i));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelSize(), (CGSize{4, 3}));
    // The last pixel of a 4 x 3 frame, so the frame must be decoded to its end.
    EXPECT_EQ(pixelAt(*image, 3, 2), expected[i]);
  }
  EXPECT_DOUBLE_EQ(*source->gifProperties(0)->unclampedDelayTime, 0.1);
  EXPECT_DOUBLE_EQ(*source->gifProperties(1)->delayTime, 0.2);
  // A zero delay is stored as it is and shown as a tenth of a second.
  EXPECT_DOUBLE_EQ(*source->gifProperties(2)->unclampedDelayTime, 0);
  EXPECT_DOUBLE_EQ(*source->gifProperties(2)->delayTime, 0.1);
  // Three frames have indices 0 to 2. An index past the end gives null or empty properties.
  EXPECT_EQ(source->image(3), nullptr);
  EXPECT_FALSE(source->gifProperties(3));
  // As a plain image a GIF shows its first frame.
  EXPECT_EQ(pixelAt(*UIImage::fromData(gif), 0, 0), expected[0]);
  // Other formats have one frame and no GIF properties.
  auto png = CGImageSource::create(UIImage::withCGImage(source->image(0))->pngData());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->count(), 1u);
  EXPECT_FALSE(png->gifProperties(0));
}

TEST_F(UIImageTest, BitmapsRefuseSizesTheirBytesCannotHold) {
  // A 2 x 2 bitmap needs rows of 8 bytes and 16 bytes in all. Refused are a zero width, 15 bytes,
  // and a row length of 4 that cannot hold two pixels.
  EXPECT_EQ(CGImage::create(0, 1, Data(4), 4), nullptr);
  EXPECT_EQ(CGImage::create(2, 2, Data(15), 8), nullptr);
  EXPECT_EQ(CGImage::create(2, 2, Data(16), 4), nullptr);
  // A row may be longer than its pixels: 12 bytes hold two pixels and 4 bytes of padding, and that
  // row length is kept.
  auto padded = CGImage::create(2, 2, Data(24), 12);
  ASSERT_NE(padded, nullptr);
  EXPECT_EQ(padded->bytesPerRow(), 12u);
  EXPECT_EQ(UIImage::withCGImage(nullptr), nullptr);
}

// The standard CRC-32 that closes every PNG chunk.
std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is mixed in
    // exactly when the bit shifted out is 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Overwrites `width` bytes from `at`, highest byte first, and does not grow the data: at + width
// must not pass its end. The value 65500 in two bytes becomes FF DC.
void putBigEndian(Data& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
}

// A small real picture whose header claims `side` by `side` pixels.
Data pngClaiming(std::uint32_t side) {
  Data png = UIImage::withCGImage(bitmap(2, 2, [](auto, auto) { return testing_support::kRed; }))->pngData();
  // The signature takes 8 bytes, the chunk's length 4 and its type 4, which puts the width at 16
  // and the height at 20.
  putBigEndian(png, 16, side, 4);  // IHDR width, then height
  putBigEndian(png, 20, side, 4);
  // The checksum covers the type and the 13 bytes of the header, 17 bytes from offset 12. It is
  // computed again so that the claimed size is the one thing changed; with a stale one the picture
  // would be refused as damaged instead.
  putBigEndian(png, 29, crc32Of(png.data() + 12, 17), 4);
  return png;
}

Data jpegClaiming(std::uint16_t side) {
  Data jpeg = UIImage::withCGImage(bitmap(2, 2, [](auto, auto) { return testing_support::kRed; }))->jpegData(0.9);
  // The bound keeps the furthest byte written, i + 8, inside the data.
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of frame: length, precision, height, width
      putBigEndian(jpeg, i + 5, side, 2);
      putBigEndian(jpeg, i + 7, side, 2);
      // Stops at the first match, so a like pair of bytes further on is left alone. JPEG headers
      // carry no checksum to renew.
      break;
    }
  }
  return jpeg;
}

// 62 bytes: a 65535 by 65535 screen holding one 1 by 1 frame.
Data gifOnAHugeScreen() {
  const std::uint8_t bytes[] = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0,
                                0, 0, 0, 0xFF, 0xFF, 0xFF,                          // two colours
                                0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,                    // the frame
                                2, 2, 0x44, 0x01, 0,                                // clear, 0, end
                                0x3B};
  return Data(std::begin(bytes), std::end(bytes));
}

// The picture limits are one setting for the whole process, so a bound lowered by one test has to
// be put back before the next.
class PictureBoundsTest : public testing_support::AppTest {
 protected:
  void TearDown() override {
    // An empty value brings back the default limits.
    ImageLimits::set({});
    AppTest::TearDown();
  }
};

TEST_F(PictureBoundsTest, PicturesClaimingMorePixelsThanTheBoundDoNotDecode) {
  struct Case {
    const char* name;
    Data bytes;
  };
  // A PNG side of 65535 means 4,294,836,225 pixels, over 17 billion bytes at four a pixel, claimed
  // by a tiny file. The GIF's own frame is one pixel, so there the screen size has to be what is
  // checked.
  const Case hostile[] = {{"PNG", pngClaiming(65535)}, {"JPEG", jpegClaiming(65500)}, {"GIF", gifOnAHugeScreen()}};
  for (const Case& c : hostile) {
    EXPECT_EQ(UIImage::fromData(c.bytes), nullptr) << c.name;
    EXPECT_EQ(CGImageSource::create(c.bytes), nullptr) << c.name;
  }
  EXPECT_LT(gifOnAHugeScreen().size(), 64u);

  // The bound is a setting: a picture at it decodes, one pixel more does not.
  const Data square = pngClaiming(2);
  ASSERT_NE(UIImage::fromData(square), nullptr);
  // Two by two is four pixels, exactly at the bound, so the bound itself is allowed.
  ImageLimits::set({.maximumPixels = 4});
  EXPECT_NE(UIImage::fromData(square), nullptr);
  ImageLimits::set({.maximumPixels = 3});
  // With room for three pixels, each of the three formats must refuse four.
  for (const Data& small : {square, jpegClaiming(2), testing_support::makeAnimatedGif(2, 2, {{}})}) {
    EXPECT_EQ(UIImage::fromData(small), nullptr);
  }
}

// libpng sizes a chunk's buffer by the length the chunk declares, before it reads the chunk: a
// chunk must fit in the bytes there are, or the picture does not decode. A true one still does.
TEST_F(PictureBoundsTest, APngChunkLongerThanTheFileDoesNotDecode) {
  // The length is passed because the text contains a zero byte, where a plain C string would end:
  // 7 + 1 + 6 = 14 bytes.
  const std::string body("Comment\0a note", 14);
  // Builds a chunk as length, type, body and checksum. The checksum is right whatever length is
  // declared, as it covers type and body alone, so a false length is the chunk's one defect.
  auto withTextChunk = [&body](std::uint32_t declared) {
    Data png = pngClaiming(2);
    Data chunk(4);
    putBigEndian(chunk, 0, declared, 4);
    chunk.insert(chunk.end(), {'t', 'E', 'X', 't'});
    chunk.insert(chunk.end(), body.begin(), body.end());
    // Makes room for the checksum, which is written into these last four bytes.
    chunk.resize(chunk.size() + 4);
    putBigEndian(chunk, chunk.size() - 4, crc32Of(chunk.data() + 4, 4 + body.size()), 4);
    // The signature is 8 bytes and the whole IHDR chunk 4 + 4 + 13 + 4 = 25, so the next chunk
    // begins at 33.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());  // after the signature and IHDR
    return png;
  };
  // The signature and IHDR, then the file's last `tail` bytes: a chunk header claiming 1 GiB and
  // whatever of its body there is.
  auto endingInAHeader = [](std::size_t tail) {
    Data png = pngClaiming(2);
    png.resize(33 + tail);
    // Four bytes are written here, so `tail` must be at least 4.
    putBigEndian(png, 33, 0x40000000, 4);
    // The type follows the length, at 37, and needs a tail of 8 to fit. With 11 there are 3 bytes
    // of body after it.
    if (tail >= 8) std::copy_n("iCCP", 4, png.begin() + 37);
    return png;
  };
  // `fits` is what the length check alone should say and `decodes` the final result. They differ
  // for the shortest header, which passes the check and still gives no picture.
  struct Case {
    const char* name;
    Data bytes;
    bool fits;
    bool decodes;
  };
  const Case cases[] = {
      {"a text chunk as long as it says", withTextChunk(static_cast<std::uint32_t>(body.size())), true, true},
      {"a text chunk claiming more than the file", withTextChunk(0x75000000), false, false},
      {"44 bytes, the last 11 a header claiming 1 GiB", endingInAHeader(11), false, false},
      {"a header claiming 1 GiB as the file's last 8 bytes", endingInAHeader(8), false, false},
      // Left to libpng, which finds no picture data.
      {"5 bytes of a header: too short to claim anything", endingInAHeader(5), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pngChunksFitTheData(c.bytes), c.fits) << c.name;
    EXPECT_EQ(UIImage::fromData(c.bytes) != nullptr, c.decodes) << c.name;
  }
  EXPECT_EQ(endingInAHeader(11).size(), 44u);
}

TEST_F(PictureBoundsTest, AnimationsAreBoundedByFrameCountAndMemory) {
  const Data fewFrames = testing_support::makeAnimatedGif(10, 10, std::vector<testing_support::GifFrameSpec>(3));
  // One pixel a frame keeps the memory tiny, so that the number of frames is what gets this
  // refused.
  const Data manyFrames = testing_support::makeAnimatedGif(1, 1, std::vector<testing_support::GifFrameSpec>(301));
  ASSERT_NE(CGImageSource::create(fewFrames), nullptr);
  EXPECT_EQ(CGImageSource::create(fewFrames)->count(), 3u);
  EXPECT_EQ(CGImageSource::create(manyFrames), nullptr) << "more frames than the default bound";
  // Room for two frames of 10 x 10 at four bytes a pixel, one fewer than the animation has.
  ImageLimits::set({.maximumAnimationBytes = 2 * 10 * 10 * 4});
  EXPECT_EQ(CGImageSource::create(fewFrames), nullptr) << "three frames of 400 bytes exceed 800";
}

TEST_F(PictureBoundsTest, GifFramesAreComposedWithTheirDisposalAndInterlace) {
  using testing_support::GifFrameSpec;
  const Rgba green{0, 255, 0, 255};
  const Rgba clear{0, 0, 0, 0};
  const Data gif = testing_support::makeAnimatedGif(
      2, 1,
      {GifFrameSpec{0, 0, 2, 1, {1}},                           // red over the canvas
       GifFrameSpec{0, 0, 1, 1, {2}, DISPOSE_PREVIOUS},         // green at the left, then undone
       GifFrameSpec{1, 0, 1, 1, {3}, DISPOSE_BACKGROUND},       // blue at the right, then cleared
       GifFrameSpec{0, 0, 1, 1, {1}}});
  auto source = CGImageSource::create(gif);
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->count(), 4u);
  // The left and right pixel of each frame as shown. Green is undone before the third frame, so
  // red is back beside the blue; the blue is cleared after its turn, so the right pixel is
  // transparent in the fourth.
  const std::vector<std::pair<Rgba, Rgba>> shown = {
      {testing_support::kRed, testing_support::kRed},
      {green, testing_support::kRed},
      {testing_support::kRed, testing_support::kBlue},
      {testing_support::kRed, clear}};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto frame = UIImage::withCGImage(source->image(i));
    EXPECT_EQ(pixelAt(*frame, 0, 0), shown[i].first) << "frame " << i;
    EXPECT_EQ(pixelAt(*frame, 1, 0), shown[i].second) << "frame " << i;
  }

  // An interlaced frame of 8 rows is stored in the order 0, 4, 2, 6, 1, 3, 5, 7. Left in that
  // order, row 1 would show the black of row 4 where red is expected.
  const Data interlaced = testing_support::makeAnimatedGif(1, 8, {GifFrameSpec{0, 0, 1, 8, {0, 1, 2, 3, 0, 1, 2, 3}, 0, true}});
  const auto image = UIImage::fromData(interlaced);
  ASSERT_NE(image, nullptr);
  const Rgba palette[] = {testing_support::kBlack, testing_support::kRed, green, testing_support::kBlue};
  for (int y = 0; y < 8; ++y) EXPECT_EQ(pixelAt(*image, 0, y), palette[y % 4]) << "row " << y;
}

}  // namespace
}  // namespace platform
