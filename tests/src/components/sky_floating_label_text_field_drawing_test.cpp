// What the floating-label fields draw: text, placeholder and caret in their own rectangles, clear
// of the icon and the title.

#include <gtest/gtest.h>

#include <optional>

#include "platform/graphics/image.h"
#include "platform/ui/rendering/snapshot.h"
#include "src/components/sky_floating_label_text_field_with_icon.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::CGRect;
using platform::UIColor;
using testing_support::pixelAt;
using testing_support::Rgba;

// In window coordinates. The origin is away from zero, so a rectangle left in the field's own
// coordinates would not match the drawn pixels.
constexpr CGRect kFieldFrame{20, 100, 300, 60};

// The smallest rectangle, in points, holding every pixel close to `ink`; none without any.
std::optional<CGRect> inkBounds(const platform::UIImage& image, Rgba ink) {
  const auto size = image.pixelSize();
  // The loops count pixels while the result is in points: at a scale of 2, pixel (41, 201) becomes
  // {20.5, 100.5, 0.5, 0.5}.
  const double s = image.scale();
  std::optional<CGRect> found;
  for (std::size_t y = 0; y < static_cast<std::size_t>(size.height); ++y) {
    for (std::size_t x = 0; x < static_cast<std::size_t>(size.width); ++x) {
      if (!pixelAt(image, x, y).near(ink, 60)) continue;
      const CGRect pixel{x / s, y / s, 1 / s, 1 / s};
      // The first match starts the rectangle; growing from a zero rectangle instead would always
      // pull in the window's corner.
      found = found ? found->unionWith(pixel) : pixel;
    }
  }
  return found;
}

::testing::AssertionResult inside(const CGRect& inner, const CGRect& outer) {
  // Shared edges count as inside and there is no tolerance, so a caller that needs slack must
  // widen the outer rectangle itself.
  if (inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
      inner.maxY() <= outer.maxY()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "{" << inner.minX() << ", " << inner.minY() << ", " << inner.maxX()
                                       << ", " << inner.maxY() << "} is not inside {" << outer.minX() << ", "
                                       << outer.minY() << ", " << outer.maxX() << ", " << outer.maxY() << "}";
}

// Shifting by the frame's origin is enough because the field is a direct subview of the window:
// local {0, 0} becomes {20, 100}.
CGRect inWindow(const CGRect& local) { return local.offsetBy(kFieldFrame.minX(), kFieldFrame.minY()); }

class FloatingFieldDrawingTest : public platform::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    window->setBackgroundColor(UIColor::white());
    field = SkyFloatingLabelTextFieldWithIcon::make(kFieldFrame);
    field->setTitle("Email");
    field->setTitleColor(UIColor::blue());
    field->setIconText("@");
    // Text and placeholder in red, so their ink can be told from the title's and the icon's.
    field->setTextColor(UIColor::red());
    field->setPlaceholderColor(UIColor::red());
    window->addSubview(field);
  }
  std::shared_ptr<platform::UIImage> draw() {
    // Lays the field out first, so that changes made since the last drawing are in place before
    // the snapshot.
    field->layoutIfNeeded();
    return platform::snapshotImage(*window);
  }

  std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> field;
};

TEST_F(FloatingFieldDrawingTest, TextAndPlaceholderStayInTheirRectanglesClearOfIconAndTitle) {
  struct Case {
    const char* name;
    bool leftToRight;
    std::optional<std::string> text;
  };
  // One field serves all the cases, so each sets direction and text afresh; the empty text clears
  // the row of Ws and lets the placeholder show. That long row would reveal text running past its
  // rectangle.
  for (const Case& c : {Case{"text-ltr", true, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"}, Case{"placeholder-ltr", true, {}},
                        Case{"text-rtl", false, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"}, Case{"placeholder-rtl", false, {}}}) {
    SCOPED_TRACE(c.name);
    field->setIsLTRLanguage(c.leftToRight);
    field->setText(c.text);
    field->setPlaceholder("Your e-mail address");
    auto image = draw();
    ASSERT_TRUE(image);
    const auto ink = inkBounds(*image, {255, 0, 0, 255});
    ASSERT_TRUE(ink) << "no text drawn";
    const CGRect box = c.text ? field->textRect(field->bounds()) : field->placeholderRect(field->bounds());
    EXPECT_TRUE(inside(*ink, inWindow(box)));
    // Clear of the icon at the leading edge, and below the title.
    const CGRect icon = inWindow(field->iconLabel()->frame());
    // Right to left mirrors the check: the icon is then on the right, and the ink must end where
    // the icon begins.
    EXPECT_TRUE(c.leftToRight ? ink->minX() >= icon.maxX() : ink->maxX() <= icon.minX());
    EXPECT_GE(ink->minY(), inWindow(field->titleLabelRect(field->bounds(), true)).maxY());
  }
}

TEST_F(FloatingFieldDrawingTest, CaretFollowsTheTextInTheEditingRectangle) {
  field->setTintColor(UIColor::blue());
  // The caret is looked for by its blue ink, and the fixture's title is blue too; white hides the
  // title against the window, or it would stretch the bounds found.
  field->setTitleColor(UIColor::white());
  ASSERT_FALSE(field->caretRect());
  ASSERT_TRUE(field->becomeFirstResponder());
  field->insertText("WW");
  const CGRect editing = field->editingRect(field->bounds());
  const auto caret = field->caretRect();
  ASSERT_TRUE(caret);
  // The caret stands right after the typed letters: if the editing rectangle began at 40 and "WW"
  // were 30 wide, it would be at 70.
  EXPECT_DOUBLE_EQ(caret->minX(), editing.minX() + field->font().widthOf("WW"));
  EXPECT_TRUE(inside(*caret, editing));

  auto image = draw();
  ASSERT_TRUE(image);
  const auto ink = inkBounds(*image, {0, 0, 255, 255});
  ASSERT_TRUE(ink) << "no caret drawn";
  // A negative inset grows the rectangle by one point on every side, leaving room for ink that
  // spills into neighbouring pixels.
  EXPECT_TRUE(inside(*ink, inWindow(*caret).insetBy(-1, -1)));

  // An empty selection at 0 puts the caret before the first letter, so no text width is added.
  field->setSelectedRange({0, 0});
  EXPECT_DOUBLE_EQ(field->caretRect()->minX(), editing.minX());
  field->resignFirstResponder();
  EXPECT_FALSE(field->caretRect());
}

}  // namespace
}  // namespace app
