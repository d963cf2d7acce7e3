/*
 * Checks the icon variant of the floating label field: where the icon and text go, which of its
 * two icon views shows, and what colour the icon takes. The field keeps a label for a glyph and an
 * image view for a picture, and the icon type hides one of them. Text rectangles are compared with
 * those of the base class, so the tests pin only the shift the icon adds. Icon colours are read
 * after the error, editing and enabled setters of the base field have run.
 */
#include "src/components/sky_floating_label_text_field_with_icon.h"

#include <gtest/gtest.h>

#include "platform/graphics/image_context.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::CGRect;
using platform::UIColor;

// The image is blank, as only its identity and rendering mode matter. It has to be fetched before
// the context ends, and each begin needs its matching end.
std::shared_ptr<platform::UIImage> smallImage() {
  platform::UIGraphicsBeginImageContextWithOptions({4, 4}, false, 1);
  auto image = platform::UIGraphicsGetImageFromCurrentImageContext();
  platform::UIGraphicsEndImageContext();
  return image;
}

class IconFieldTest : public platform::UITest {
 protected:
  std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> makeField() {
    auto field = SkyFloatingLabelTextFieldWithIcon::make({{0, 0}, {300, 60}});
    window->addSubview(field);
    // The icon frames are set during layout, so it is forced here to let tests read them straight
    // away.
    field->layoutIfNeeded();
    return field;
  }
  // The qualified call bypasses the override and gives the rectangle before any room is made for
  // the icon.
  static CGRect plainRect(SkyFloatingLabelTextFieldWithIcon& field) {
    return field.SkyFloatingLabelTextField::textRect(field.bounds());
  }
};

TEST_F(IconFieldTest, LeftToRightRectanglesMakeRoomForTheIcon) {
  auto field = makeField();
  const CGRect r = plainRect(*field);
  // The left edge moves by 45 and the width shrinks by 45, so the right edge stays put: a base
  // rectangle from 0 to 300 becomes 45 to 300. The text also rises by 5 while its height is kept.
  const CGRect expected{{r.origin.x + 45, r.origin.y - 5}, {r.size.width - 45, r.size.height}};
  EXPECT_EQ(field->textRect(field->bounds()), expected);
  EXPECT_EQ(field->editingRect(field->bounds()), expected);
  const CGRect p = field->SkyFloatingLabelTextField::placeholderRect(field->bounds());
  EXPECT_EQ(field->placeholderRect(field->bounds()),
            (CGRect{{p.origin.x + 45, p.origin.y - 5}, {p.size.width - 45, p.size.height}}));

  const double tx = field->textHeight();
  EXPECT_EQ(field->iconLabel()->frame(), (CGRect{{0, 60 - tx - 15}, {20, tx}}));
  EXPECT_EQ(field->iconImageView()->frame(), (CGRect{{13, 60 - tx - 15}, {20, tx}}));
  EXPECT_DOUBLE_EQ(field->iconLabel()->frame().maxY(), 60 - 15);
}

TEST_F(IconFieldTest, RightToLeftMovesOnlyTheTextRectangleAndPutsIconsAtTheTrailingEdge) {
  auto field = makeField();
  field->setIsLTRLanguage(false);
  // Marks the layout as stale, as layoutIfNeeded may otherwise have nothing to do and leave the
  // icons at their left-to-right places.
  field->setNeedsLayout();
  field->layoutIfNeeded();
  const CGRect r = plainRect(*field);
  // Here x itself goes down by 45 and y is not raised. The editing rectangle differs from it: its
  // origin stays at the base one and only the width shrinks.
  EXPECT_EQ(field->textRect(field->bounds()), (CGRect{{r.origin.x - 45, r.origin.y}, {r.size.width - 45, r.size.height}}));
  EXPECT_EQ(field->editingRect(field->bounds()), (CGRect{r.origin, {r.size.width - 45, r.size.height}}));
  // Both icons are 20 wide, so 300 - 20 = 280 puts them flush with the right edge, without the 13
  // point offset the image has from left to right.
  EXPECT_EQ(field->iconLabel()->frame().origin.x, 280);
  EXPECT_EQ(field->iconImageView()->frame().origin.x, 280);
}

TEST_F(IconFieldTest, IconTypeValueChoosesTheVisibleIcon) {
  auto field = makeField();
  struct Case { int value; bool imageShown; };
  // The value 2 names no icon type and falls back to the glyph. Going back to 1 before trying 0
  // makes sure the label has to reappear from the image state.
  for (const Case c : {Case{1, true}, Case{2, false}, Case{1, true}, Case{0, false}}) {
    field->setIconTypeValue(c.value);
    EXPECT_EQ(field->iconImageView()->isHidden(), !c.imageShown) << c.value;
    EXPECT_EQ(field->iconLabel()->isHidden(), c.imageShown) << c.value;
  }
  EXPECT_EQ(iconTypeFromRawValue(1), IconType::image);
  EXPECT_EQ(iconTypeFromRawValue(2), std::nullopt);
}

TEST_F(IconFieldTest, AnIconTheKindWillNotShowIsWarnedAboutAndStillApplied) {
  auto field = makeField();
  auto image = smallImage();
  field->setIconImage(image);
  EXPECT_TRUE(loggedLineContaining("WARNING - Did set iconImage when the iconType is set to IconType.font."));
  EXPECT_EQ(field->iconImageView()->image(), image);
  EXPECT_TRUE(field->iconImageView()->isHidden());
  // The image set earlier was kept while hidden, so changing the type is enough to show it.
  field->setIconType(IconType::image);
  EXPECT_FALSE(field->iconImageView()->isHidden());
  clearLogged();
  field->setIconText("@");
  EXPECT_TRUE(loggedLineContaining("WARNING - Did set iconText when the iconType is set to IconType.image."));
  EXPECT_EQ(field->iconLabel()->text(), "@");
}

TEST_F(IconFieldTest, IconColoursFollowTheFieldState) {
  struct Case { const char* name; bool templated; bool error; bool bottom; bool enabled; std::optional<UIColor> tint; };
  const Case cases[] = {
      {"rest", true, false, false, true, UIColor::gray()},
      {"error", true, true, false, true, UIColor::red()},
      {"error at bottom", true, true, true, true, UIColor::red()},
      {"disabled", true, false, false, false, UIColor::white(0.88, 1)},
      {"not a template", false, true, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    auto field = makeField();
    field->setIconType(IconType::image);
    field->setTemplateImage(c.templated);
    // Cyan is a marker. A template image must have it painted over by the later setters, in the
    // rest row by setEnabled(true) alone; an image that is not a template must keep it, which is
    // what nullopt stands for in the table.
    field->iconImageView()->setTintColor(UIColor::cyan());
    if (c.bottom) field->setErrorMessagePlacement(ErrorMessagePlacement::bottom);
    if (c.error) field->setErrorMessage("Invalid");
    field->setEnabled(c.enabled);
    EXPECT_EQ(field->iconImageView()->tintColor(), c.tint.value_or(UIColor::cyan())) << c.name;
  }
  auto glyph = makeField();
  glyph->setSelectedIconColor(UIColor::blue());
  glyph->simulateTap();
  EXPECT_EQ(glyph->iconLabel()->textColor(), UIColor::blue());
}

TEST_F(IconFieldTest, TemplateImageConvertsOnlyTheImageHeldAtThatMoment) {
  auto field = makeField();
  field->setIconType(IconType::image);
  field->setTemplateImage(false);
  field->setIconImage(smallImage());
  EXPECT_EQ(field->iconImageView()->image()->renderingMode(), platform::UIImage::RenderingMode::automatic);
  // The image was set with the flag off and kept its automatic mode. Turning the flag on converts
  // the image already held, without setting it again.
  field->setTemplateImage(true);
  EXPECT_EQ(field->iconImageView()->image()->renderingMode(), platform::UIImage::RenderingMode::alwaysTemplate);
}

TEST_F(IconFieldTest, RotationTurnsBothIcons) {
  auto field = makeField();
  field->setIconRotationDegrees(90);
  // In a rotation matrix b is the sine of the angle, so 90 degrees gives 1, up to rounding in the
  // conversion to radians.
  EXPECT_NEAR(field->iconLabel()->transform().b, 1, 1e-12);
  EXPECT_NEAR(field->iconImageView()->transform().b, 1, 1e-12);
  field->setIconRotationDegrees(0);
  EXPECT_EQ(field->iconLabel()->transform(), platform::CGAffineTransform::identity());
}

}  // namespace
}  // namespace app
