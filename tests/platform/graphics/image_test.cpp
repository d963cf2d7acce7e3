#include "platform/graphics/image.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/app_test.h"

namespace platform {
namespace {

// A PNG header is all the stand-in reads before decoding arrives.
Data pngHeader(std::uint32_t width, std::uint32_t height) {
  Data d = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) d.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  d.insert(d.end(), {8, 6, 0, 0, 0});
  return d;
}

class UIImageTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    resources_ = dataFolder() / "resources";
    std::filesystem::create_directories(resources_ / "images");
  }
  void write(const std::filesystem::path& file, const Data& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path resources_;
  Bundle bundle() const { return Bundle(resources_); }
};

TEST_F(UIImageTest, NamedImageTakesItsScaleFromTheFileName) {
  write(resources_ / "images" / "home@2x.png", pngHeader(48, 40));
  write(resources_ / "logo.png", pngHeader(10, 12));
  auto home = UIImage::named("home", bundle());
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->scale(), 2);
  EXPECT_EQ(home->size(), (CGSize{24, 20}));
  EXPECT_EQ(home->name(), "home");
  ASSERT_NE(UIImage::named("logo", bundle()), nullptr);
  EXPECT_EQ(UIImage::named("logo", bundle())->size(), (CGSize{10, 12}));
}

TEST_F(UIImageTest, MissingOrUnreadableImageGivesNone) {
  write(resources_ / "broken.png", dataFromString("not an image"));
  EXPECT_EQ(UIImage::named("missing", bundle()), nullptr);
  EXPECT_EQ(UIImage::named("broken", bundle()), nullptr);
  EXPECT_EQ(UIImage::named("", bundle()), nullptr);
  EXPECT_EQ(UIImage::fromData(dataFromString("GI")), nullptr);
}

TEST_F(UIImageTest, JpegAndGifSizesAreRead) {
  // SOI, an APP0 segment to skip, then a baseline frame header of 300 x 200.
  Data jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00,
               0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0xC8, 0x01, 0x2C, 0x03};
  ASSERT_NE(UIImage::fromData(jpeg), nullptr);
  EXPECT_EQ(UIImage::fromData(jpeg)->size(), (CGSize{300, 200}));
  Data gif = {'G', 'I', 'F', '8', '9', 'a', 0x40, 0x01, 0xF0, 0x00};
  EXPECT_EQ(UIImage::fromData(gif, 2)->size(), (CGSize{160, 120}));
}

}  // namespace
}  // namespace platform
