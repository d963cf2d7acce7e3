#include "platform/ui/rendering/snapshot.h"

#include <gtest/gtest.h>

#include "platform/foundation/device.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/image.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text/text_field.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

using testing_support::darkPixels;
using testing_support::kBlue;
using testing_support::kRed;
using testing_support::kWhite;
using testing_support::pixelAt;
using testing_support::Rgba;

// A view that draws a red disc through draw(rect) and the current context.
class DiscView : public UIView {
 public:
  using UIView::UIView;
  CGRect drawnRect;
  void draw(CGRect rect) override {
    drawnRect = rect;
    setFill(UIColor::red());
    UIBezierPath::ovalIn(rect).fill();
  }
};

class SnapshotTest : public UITest {
 protected:
  static Rgba at(const UIImage& image, CGFloat x, CGFloat y) { return testing_support::pixelAtPoint(image, x, y); }
};

// A view turned a quarter turn and then given a frame fills that frame, as on the phone: an
// upright strip holds the whole of a turned bar and nothing of it falls outside.
TEST_F(SnapshotTest, ATurnedViewGivenAFrameFillsThatFrame) {
  auto bar = std::make_shared<UIView>();
  bar->setBackgroundColor(UIColor::blue());
  bar->setTransform(CGAffineTransform::rotation(M_PI / 2));
  bar->setFrame({100, 100, 10, 300});
  EXPECT_NEAR(bar->bounds().size.width, 300, 1e-9);
  EXPECT_NEAR(bar->bounds().size.height, 10, 1e-9);
  EXPECT_NEAR(bar->frame().size.width, 10, 1e-9);
  EXPECT_NEAR(bar->frame().size.height, 300, 1e-9);
  window->addSubview(bar);

  const auto file = dataFolder() / "turned.png";
  ASSERT_TRUE(renderSnapshot(*window, file));
  auto image = UIImage::withCGImage(UIImage::fromFile(file)->cgImage(), Device::current().screenScale);
  EXPECT_EQ(at(*image, 105, 110), kBlue);
  EXPECT_EQ(at(*image, 105, 390), kBlue);
  EXPECT_EQ(at(*image, 150, 250), kWhite);
}

TEST_F(SnapshotTest, LabelAndButtonShowWhereTheirFramesSay) {
  auto label = std::make_shared<UILabel>(CGRect{20, 100, 200, 30});
  label->setText("Hello participant");
  window->addSubview(label);
  auto button = std::make_shared<UIButton>();
  button->setFrame({20, 200, 150, 44});
  button->setBackgroundColor(UIColor::blue());
  button->setTitle("Continue", UIControlStateNormal);
  button->setTitleColor(UIColor::white(), UIControlStateNormal);
  button->layer()->cornerRadius = 8;
  window->addSubview(button);

  const auto file = dataFolder() / "screen.png";
  ASSERT_TRUE(renderSnapshot(*window, file));
  auto image = UIImage::fromFile(file);
  ASSERT_NE(image, nullptr);
  const Device device = Device::current();
  EXPECT_EQ(image->pixelSize(), (CGSize{device.screenWidth * device.screenScale,
                                        device.screenHeight * device.screenScale}));
  image = UIImage::withCGImage(image->cgImage(), device.screenScale);

  // The label's text: ink inside its frame, none just below it.
  EXPECT_GT(darkPixels(*image, {20, 100, 200, 30}), 200);
  EXPECT_EQ(darkPixels(*image, {20, 132, 200, 60}), 0);
  // Its first letter starts at the frame's left edge, the text ends well before its right.
  EXPECT_GT(darkPixels(*image, {20, 100, 12, 30}), 10);
  EXPECT_EQ(darkPixels(*image, {170, 100, 50, 30}), 0);
  // The button: blue over its frame with rounded corners, its white title in the middle.
  EXPECT_EQ(at(*image, 25, 222), kBlue);
  EXPECT_EQ(at(*image, 165, 222), kBlue);
  EXPECT_EQ(at(*image, 20.2, 200.2), kWhite);
  EXPECT_EQ(at(*image, 10, 222), kWhite);
  int titleInk = 0;
  for (CGFloat x = 60; x < 130; x += 1.0 / 3) {
    if (at(*image, x, 222).r > 200) ++titleInk;
  }
  EXPECT_GT(titleInk, 20);
}

TEST_F(SnapshotTest, CustomDrawingAlphaHiddenClippingAndScrolling) {
  auto disc = std::make_shared<DiscView>(CGRect{10, 10, 40, 40});
  disc->setBackgroundColor(UIColor::blue());
  window->addSubview(disc);
  auto faded = std::make_shared<UIView>(CGRect{100, 10, 40, 40});
  faded->setBackgroundColor(UIColor::black());
  faded->setAlpha(0.5);
  window->addSubview(faded);
  auto hidden = std::make_shared<UIView>(CGRect{200, 10, 40, 40});
  hidden->setBackgroundColor(UIColor::red());
  hidden->setHidden(true);
  window->addSubview(hidden);
  // Scrolled 50 points down, the scroll view shows the second red band at its top; it clips
  // without being asked, so a band above its top shows nothing either.
  auto scroll = std::make_shared<UIScrollView>(CGRect{10, 100, 100, 50});
  auto above = std::make_shared<UIView>(CGRect{0, 10, 100, 45});
  above->setBackgroundColor(UIColor::blue());
  scroll->addSubview(above);
  auto band = std::make_shared<UIView>(CGRect{0, 50, 100, 50});
  band->setBackgroundColor(UIColor::red());
  scroll->addSubview(band);
  scroll->setContentOffset({0, 50});
  window->addSubview(scroll);
  auto field = std::make_shared<UITextField>(CGRect{10, 200, 200, 34});
  field->setPlaceholder("Email");
  field->borderStyle = UITextBorderStyle::roundedRect;
  window->addSubview(field);
  auto photo = std::make_shared<UIImageView>(CGRect{250, 200, 20, 20});
  photo->setImage(testing_support::drawImage({4, 4}, 1, [](CGContext& c) {
    c.setFillColor(UIColor::red());
    c.fill({0, 0, 4, 4});
  }));
  window->addSubview(photo);

  auto image = snapshotImage(*window);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(disc->drawnRect, (CGRect{0, 0, 40, 40}));
  EXPECT_EQ(at(*image, 30, 30), kRed);    // the disc over the view's background
  EXPECT_EQ(at(*image, 11, 11), kBlue);   // the corner the disc leaves
  EXPECT_TRUE(at(*image, 120, 30).near({128, 128, 128, 255}, 2)) << at(*image, 120, 30);
  EXPECT_EQ(at(*image, 220, 30), kWhite);
  EXPECT_EQ(at(*image, 50, 110), kRed);
  EXPECT_EQ(at(*image, 50, 160), kWhite);  // the band does not spill below the scroll view
  EXPECT_EQ(at(*image, 50, 95), kWhite);   // nor the scrolled-off band above it
  EXPECT_GT(darkPixels(*image, {10, 200, 100, 34}, 220), 10);  // grey placeholder text
  EXPECT_EQ(at(*image, 260, 210), kRed);

  // A view's own snapshot starts at its origin.
  auto own = snapshotImage(*disc);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->size(), (CGSize{40, 40}));
  EXPECT_EQ(at(*own, 20, 20), kRed);
  EXPECT_EQ(snapshotImage(*std::make_shared<UIView>()), nullptr);
}

TEST_F(SnapshotTest, SecureEntryDrawsADotForEachCharacter) {
  auto drawn = [](const std::string& text, bool secure) {
    auto field = std::make_shared<UITextField>(CGRect{0, 0, 120, 40});
    field->setText(text);
    field->setSecureTextEntry(secure);
    return snapshotImage(*field)->cgImage()->data();
  };
  EXPECT_EQ(drawn("1234", true), drawn("\u2022\u2022\u2022\u2022", false));
  EXPECT_NE(drawn("1234", true), drawn("1234", false));
}

}  // namespace
}  // namespace platform
