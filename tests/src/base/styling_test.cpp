/*
 * Tests the shared look of the app: palette and fonts, the helpers for shadows, borders, corners
 * and constraints, the key window lookup, HTML turned into styled text, and the dot layer. Most
 * helpers change a view in place, so the tests apply one and read the properties back from the
 * view or its layer. Where properties cannot show the result, as with the corner mask and the dot,
 * the layer is rendered into an image context and single pixels are read. Such a context has to be
 * ended after its image is taken.
 */
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/image_context.h"
#include "platform/graphics/shape_layer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/text/text_field.h"
#include "src/base/app_fonts.h"
#include "src/base/dot_layer.h"
#include "src/base/html_text.h"
#include "src/base/key_window.h"
#include "src/base/palette.h"
#include "src/base/styling.h"
#include "src/base/styling_layout.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::CGRect;
using platform::NSLayoutConstraint;
using platform::UIColor;
using platform::UIView;
using Attribute = NSLayoutConstraint::Attribute;

using StylingTest = platform::UITest;

TEST(PaletteTest, ColoursAreOpaqueAndExact) {
  struct Case {
    // A reference is enough because the palette functions return colours that are made once and
    // outlive this table.
    const UIColor& color;
    int red, green, blue;
  };
  const Case cases[] = {
      {appCyan(), 0, 160, 194},      {appNavy(), 19, 27, 57},     {appSkyBlue(), 129, 203, 235},
      {appTeal(), 0, 171, 162},      {appLightGray(), 236, 236, 236}, {appDarkBlue(), 2, 48, 71},
      {appGreen(), 0, 129, 0},       {appOffWhite(), 246, 248, 251},
  };
  for (const auto& c : cases) {
    // Components run from 0 to 1, so 160 becomes 160 / 255.0, about 0.627. Dividing by the integer
    // 255 would give 0 for anything below 255.
    EXPECT_EQ(c.color, UIColor(c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1.0)) << c.color.description();
  }
  // Made once and shared.
  EXPECT_EQ(&appCyan(), &appCyan());
  EXPECT_EQ(appShadowRadius(), 5.0);
}

TEST(PaletteTest, RulerFontsAreTenPointHelveticaNeue) {
  EXPECT_EQ(rulerSegmentTitleFont().fontName(), "HelveticaNeue-Bold");
  EXPECT_EQ(rulerTickLabelFont().fontName(), "HelveticaNeue-Light");
  EXPECT_EQ(rulerNumericBoxFont().fontName(), "HelveticaNeue-Light");
  for (const auto* font : {&rulerSegmentTitleFont(), &rulerTickLabelFont(), &rulerNumericBoxFont()}) {
    EXPECT_EQ(font->pointSize(), 10);
  }
}

TEST_F(StylingTest, AddShadowMovesTheBackgroundToTheLayer) {
  UIView red;
  red.setBackgroundColor(UIColor::red());
  red.setClipsToBounds(true);
  addShadow(red, UIColor::gray(), 2, 3, appShadowRadius(), 0.4f);
  // A view that clips to its bounds would cut off a shadow drawn outside them, so addShadow has to
  // turn clipping off even when the caller had set it.
  EXPECT_FALSE(red.clipsToBounds());
  EXPECT_EQ(red.layer()->shadowColor, UIColor::gray());
  EXPECT_EQ(red.layer()->shadowOffset, (platform::CGSize{2, 3}));
  EXPECT_EQ(red.layer()->shadowRadius, 5);
  EXPECT_EQ(red.layer()->shadowOpacity, 0.4f);
  // The view and its layer share one background here, so the layer keeps the red.
  EXPECT_EQ(red.layer()->backgroundColor, UIColor::red());

  // With no background to carry over, the layer must stay without one rather than receive some
  // default colour.
  UIView plain;
  addShadow(plain, UIColor::black(), 0, 0, 1, 1);
  EXPECT_EQ(plain.layer()->backgroundColor, std::nullopt);
}

TEST_F(StylingTest, DarkGrayShadowLeavesClippingAndBackground) {
  UIView view;
  view.setBackgroundColor(UIColor::blue());
  view.setClipsToBounds(true);
  // Opacity comes before radius here, the reverse of addShadow. Unlike addShadow, this one leaves
  // clipping on.
  addDarkGrayShadow(view, 0.3f, 7);
  EXPECT_EQ(view.layer()->shadowColor, UIColor::darkGray());
  EXPECT_EQ(view.layer()->shadowOpacity, 0.3f);
  EXPECT_EQ(view.layer()->shadowOffset, (platform::CGSize{0, 0}));
  EXPECT_EQ(view.layer()->shadowRadius, 7);
  EXPECT_TRUE(view.clipsToBounds());
  EXPECT_EQ(view.backgroundColor(), UIColor::blue());
}

TEST_F(StylingTest, BordersSetRadiusWidthColourAndClip) {
  struct Case {
    std::string name;
    // A plain function pointer, which lambdas convert to only without captures; they therefore
    // call appTeal() and the like inside their own bodies.
    void (*apply)(UIView&);
    double width;
    UIColor color;
  };
  const Case cases[] = {
      {"white", [](UIView& v) { setWhiteBorder(v, 12); }, 1, UIColor::white()},
      {"black", [](UIView& v) { setBlackBorder(v, 12); }, 1, UIColor::black()},
      {"colored", [](UIView& v) { setColoredBorder(v, 12, appTeal()); }, 1, appTeal()},
      {"given", [](UIView& v) { setBorder(v, 12, appCyan(), 2.5); }, 2.5, appCyan()},
      {"named", [](UIView& v) { setCornerRadiusWithBorder(v, 12, UIColor::orange()); }, 1, UIColor::orange()},
  };
  for (const auto& c : cases) {
    UIView view;
    c.apply(view);
    EXPECT_EQ(view.layer()->cornerRadius, 12) << c.name;
    EXPECT_EQ(view.layer()->borderWidth, c.width) << c.name;
    EXPECT_EQ(view.layer()->borderColor, c.color) << c.name;
    EXPECT_TRUE(view.clipsToBounds()) << c.name;
  }
  platform::UITextField field;
  setWhiteBorder(field, 4);
  EXPECT_EQ(field.layer()->borderColor, UIColor::white());
}

TEST_F(StylingTest, StyleButtonHasAWhiteBorderUnlessOneIsGiven) {
  platform::UIButton button;
  styleButton(button, 26, appCyan(), UIColor::white());
  EXPECT_EQ(button.layer()->cornerRadius, 26);
  EXPECT_EQ(button.layer()->borderWidth, 1);
  EXPECT_EQ(button.layer()->borderColor, UIColor::white());
  EXPECT_TRUE(button.clipsToBounds());
  EXPECT_EQ(button.backgroundColor(), appCyan());
  EXPECT_EQ(button.titleColor(platform::UIControlStateNormal), UIColor::white());

  // Applied to the button already styled above, so the white border and title colour must be
  // overwritten, not just filled in when unset.
  styleButtonWithBorder(button, 8, UIColor::white(), appNavy(), appNavy());
  EXPECT_EQ(button.layer()->borderColor, appNavy());
  EXPECT_EQ(button.titleColor(platform::UIControlStateNormal), appNavy());
}

TEST_F(StylingTest, RoundCornersMasksTheBoundsOfTheMoment) {
  UIView view(CGRect{0, 0, 100, 40});
  view.setBackgroundColor(UIColor::blue());
  roundCorners(view, platform::UIRectCornerTopLeft | platform::UIRectCornerTopRight, 10);
  auto mask = std::dynamic_pointer_cast<platform::CAShapeLayer>(view.layer()->mask);
  ASSERT_NE(mask, nullptr);
  ASSERT_TRUE(mask->path);
  EXPECT_EQ(mask->path->boundingBox(), (CGRect{0, 0, 100, 40}));

  // Not opaque, so pixels that nothing draws on keep alpha 0 and the cut corners can be told from
  // drawn ones. Scale 1 makes one point one pixel, so view coordinates serve as pixel coordinates.
  platform::UIGraphicsBeginImageContextWithOptions({100, 40}, false, 1);
  view.layer()->render(*platform::UIGraphicsGetCurrentContext());
  auto image = platform::UIGraphicsGetImageFromCurrentImageContext();
  platform::UIGraphicsEndImageContext();
  ASSERT_NE(image, nullptr);
  const auto& bitmap = *image->cgImage();
  // The rounded top corners are cut away; the square bottom ones and the middle are drawn.
  EXPECT_EQ(bitmap.pixel(0, 0)[3], 0);
  EXPECT_EQ(bitmap.pixel(99, 0)[3], 0);
  EXPECT_EQ(bitmap.pixel(0, 39)[3], 255);
  EXPECT_EQ(bitmap.pixel(99, 39)[3], 255);
  EXPECT_EQ(bitmap.pixel(50, 20)[2], 255);

  // The mask keeps the size it was made for.
  view.setFrame({0, 0, 200, 80});
  EXPECT_EQ(mask->path->boundingBox(), (CGRect{0, 0, 100, 40}));
}

TEST_F(StylingTest, WhitePlaceholder) {
  platform::UITextField field;
  setWhitePlaceholder(field, "Email");
  EXPECT_EQ(field.textColor, UIColor::white());
  ASSERT_TRUE(field.attributedPlaceholder());
  EXPECT_EQ(field.attributedPlaceholder()->string(), "Email");
  EXPECT_EQ(field.attributedPlaceholder()->attributesAt(0).foregroundColor, UIColor::white());
}

TEST_F(StylingTest, VisualFormatsPinBothDirections) {
  auto container = std::make_shared<UIView>(CGRect{0, 0, 300, 200});
  auto table = std::make_shared<UIView>();
  container->addSubview(table);
  // The format names no direction and is applied in both, giving two horizontal constraints
  // followed by two vertical ones, four in all.
  addConstraintsWithVisualFormats(*container, "|[tableView]|", 0, {}, {{"tableView", table}});
  const auto& added = container->constraints();
  ASSERT_EQ(added.size(), 4u);
  // The flag says whether the table is the first item. The order matters, as the loop compares by
  // index.
  const std::pair<Attribute, bool> expected[] = {
      {Attribute::leading, true}, {Attribute::trailing, false}, {Attribute::top, true}, {Attribute::bottom, false}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& constraint = *added[i];
    EXPECT_EQ(constraint.firstAttribute(), expected[i].first) << i;
    EXPECT_EQ(constraint.secondAttribute(), expected[i].first) << i;
    // The leading edge reads view = superview, the trailing one superview = view.
    EXPECT_EQ(constraint.firstItem(), expected[i].second ? table : container) << i;
    EXPECT_EQ(constraint.constant(), 0) << i;
    EXPECT_TRUE(constraint.isActive) << i;
  }
}

TEST_F(StylingTest, FindKeyWindowPrefersTheKeyWindow) {
  EXPECT_EQ(findKeyWindow(), window);
}

TEST_F(StylingTest, FindKeyWindowFallsBackToTheFrontMostNormalWindow) {
  // The application and the fixture's own window are cleared first; otherwise that window would
  // count among the candidates and upset both the count and the expected result.
  platform::UIApplication::shared().reset();
  window.reset();
  std::vector<std::shared_ptr<platform::UIWindow>> windows;
  for (double level : {0.0, 2000.0, 0.0}) {
    windows.push_back(std::make_shared<platform::UIWindow>());
    windows.back()->windowLevel = level;
    windows.back()->makeKey();
  }
  // Windows the application knows of, none of them key any more.
  platform::UIApplication::shared().setKeyWindow(nullptr);
  ASSERT_EQ(platform::UIApplication::shared().windows().size(), 3u);
  // Of the levels 0, 2000 and 0, the window at 2000 is passed over because it is not at the normal
  // level, and the later of the two at 0 wins.
  EXPECT_EQ(findKeyWindow(), windows[2]);

  // Now the levels are 1000, 2000 and 1000. With no window left at level 0 the result is null, so
  // callers must be ready for that.
  windows[0]->windowLevel = 1000;
  windows[2]->windowLevel = 1000;
  EXPECT_EQ(findKeyWindow(), nullptr);
}

TEST(HtmlTextTest, BoldMarkupBecomesBoldText) {
  const auto text = htmlToAttributedString("Take <b>two</b> tablets");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->string(), "Take two tablets");
  // "Take " fills indexes 0 to 4, so "two" starts at 5 and ends at 7; index 9 is the first letter
  // of "tablets", where the regular font must be back.
  EXPECT_EQ(text->attributesAt(5).font->fontName(), "Roboto-Bold");
  EXPECT_EQ(text->attributesAt(0).font->fontName(), "Roboto-Regular");
  EXPECT_EQ(text->attributesAt(9).font->fontName(), "Roboto-Regular");
}

TEST(HtmlTextTest, ParagraphsBreaksEntitiesAndWhiteSpace) {
  const auto text = htmlToAttributedString(
      "<html><head><style>p {color: red}</style></head><body><p>Before  the\n photo:</p>"
      "<p><em>Wash</em> &amp; dry<br>your&nbsp;skin &#233;</p></body></html>");
  ASSERT_TRUE(text);
  // The style text is dropped, runs of white space shrink to one space, and each closing paragraph
  // and the line break give a newline. The non-breaking space stays its own character and is not
  // folded with ordinary ones.
  EXPECT_EQ(text->string(), "Before the photo:\nWash & dry\nyour\u00A0skin \u00E9\n");
  EXPECT_EQ(text->attributesAt(text->string().find("Wash")).font->fontName(), "Roboto-Italic");
}

TEST(HtmlTextTest, TextTheReaderRejectsGivesNothing) {
  // In UTF-8 the byte E9 opens a three-byte sequence, and the space after it cannot continue one.
  EXPECT_FALSE(htmlToAttributedString("caf\xE9 latte"));  // Latin-1, not UTF-8
  EXPECT_FALSE(htmlToAttributedString("an <b unclosed tag"));
  // Empty input is not a rejection: a result comes back, so callers can tell no text from
  // unreadable text.
  EXPECT_TRUE(htmlToAttributedString(""));
}

TEST(DotLayerTest, DrawsAnEightPointBlackDotInTheCentre) {
  auto dot = std::make_shared<DotCALayer>();
  dot->frame = {0, 0, 20, 20};
  platform::UIGraphicsBeginImageContextWithOptions({20, 20}, false, 1);
  dot->render(*platform::UIGraphicsGetCurrentContext());
  auto image = platform::UIGraphicsGetImageFromCurrentImageContext();
  platform::UIGraphicsEndImageContext();
  ASSERT_EQ(dot->sublayers().size(), 1u);
  // Centred by (20 - 8) / 2 = 6 on each axis; a corner radius of 4, half the width, makes the
  // square a circle.
  EXPECT_EQ(dot->sublayers()[0]->frame, (CGRect{6, 6, 8, 8}));
  EXPECT_EQ(dot->sublayers()[0]->cornerRadius, 4);

  ASSERT_NE(image, nullptr);
  const auto& bitmap = *image->cgImage();
  auto alphaAt = [&bitmap](int x, int y) { return bitmap.pixel(x, y)[3]; };
  for (auto [x, y] : {std::pair{9, 9}, {10, 10}, {7, 10}, {12, 10}, {10, 12}}) {
    EXPECT_EQ(alphaAt(x, y), 255) << x << "," << y;
    EXPECT_EQ(bitmap.pixel(x, y)[0], 0);
  }
  // Outside the circle: beyond the radius, and in the square's rounded-off corner.
  for (auto [x, y] : {std::pair{10, 4}, {15, 10}, {6, 6}, {13, 13}}) {
    EXPECT_EQ(alphaAt(x, y), 0) << x << "," << y;
  }
}

TEST(DotLayerTest, ColourAndSizeAreSettable) {
  DotCALayer dot;
  // innerRadius is used as the full width of the dot, not half of it: 8 gives the 8 x 8 frame seen
  // above.
  EXPECT_EQ(dot.innerRadius, 8);
  EXPECT_EQ(dot.dotInnerColor, UIColor::black());
  dot.frame = {0, 0, 30, 30};
  dot.innerRadius = 10;
  dot.dotInnerColor = appGreen();
  // Nothing is rendered here, so layout is asked for directly; the dot's sublayer is then there to
  // inspect, at (30 - 10) / 2 = 10.
  dot.layoutIfNeeded();
  ASSERT_EQ(dot.sublayers().size(), 1u);
  EXPECT_EQ(dot.sublayers()[0]->frame, (CGRect{10, 10, 10, 10}));
  EXPECT_EQ(dot.sublayers()[0]->backgroundColor, appGreen());
}

}  // namespace
}  // namespace app
