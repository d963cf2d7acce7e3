/*
 * Checks font lookup by name, the metrics read from the font and the measured width of text. Fonts
 * are found by exact name, and a name that is not known gives an empty result, so tests that need
 * a font assert it before using it. Expected metrics are font units times the point size over
 * 2048.
 */
#include "platform/graphics/font.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UIFontTest, RobotoRegularMetricsComeFromTheFontFile) {
  auto font = UIFont::named("Roboto-Regular", 17);
  ASSERT_TRUE(font);
  // Roboto: 2048 units per em, ascender 1900, descender -500, no line gap.
  EXPECT_NEAR(font->ascender(), 1900.0 * 17 / 2048, 1e-9);
  EXPECT_NEAR(font->descender(), -500.0 * 17 / 2048, 1e-9);
  // The descender is negative, so the height is 1900 + 500 = 2400 units, about 19.92 points at
  // size 17.
  EXPECT_NEAR(font->lineHeight(), 2400.0 * 17 / 2048, 1e-9);
  EXPECT_NEAR(font->leading(), 0, 1e-9);
  EXPECT_GT(font->capHeight(), 11);
  EXPECT_LT(font->capHeight(), font->ascender());
  EXPECT_EQ(font->familyName(), "Roboto");
}

TEST(UIFontTest, UnknownNameGivesNone) {
  EXPECT_FALSE(UIFont::named("Comic Sans", 12));
  EXPECT_FALSE(UIFont::named("", 12));
  // Case counts: a known name in lower case is not found.
  EXPECT_FALSE(UIFont::named("roboto-regular", 12));
}

TEST(UIFontTest, SubstitutesKeepTheirOwnNamesAndTakeTheRobotoMetrics) {
  struct Case {
    const char* name;
    const char* face;
    const char* family;
  };
  // A substitute answers with the name it was asked for, yet measures text exactly as the Roboto
  // face that stands in for it.
  for (const Case& c : {Case{"HelveticaNeue-Bold", "Roboto-Bold", "Helvetica Neue"},
                        Case{"HelveticaNeue-Light", "Roboto-Light", "Helvetica Neue"}}) {
    SCOPED_TRACE(c.name);
    auto font = UIFont::named(c.name, 10);
    auto face = UIFont::named(c.face, 10);
    ASSERT_TRUE(font && face);
    EXPECT_EQ(font->fontName(), c.name);
    EXPECT_EQ(font->familyName(), c.family);
    EXPECT_DOUBLE_EQ(font->widthOf("Weekly"), face->widthOf("Weekly"));
  }
  EXPECT_EQ(UIFont::systemFont(17).familyName(), "System Font");
  EXPECT_DOUBLE_EQ(UIFont::boldSystemFont(17).widthOf("Loading"),
                   UIFont::named("Roboto-Bold", 17)->widthOf("Loading"));
}

TEST(UIFontTest, TextWidthFollowsTheGlyphAdvances) {
  auto font = UIFont::named("Roboto-Regular", 20);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->widthOf(""), 0);
  // Proportional: "i" is narrower than "W"; widths add up and scale with the size.
  EXPECT_LT(font->widthOf("i"), font->widthOf("W"));
  EXPECT_NEAR(font->widthOf("iW"), font->widthOf("i") + font->widthOf("W"), 0.5);
  // Doubling the size doubles the width to within 1e-9, so widths must not be rounded to whole
  // points.
  EXPECT_NEAR(font->withSize(40).widthOf("Loading"), 2 * font->widthOf("Loading"), 1e-9);
  // Multi-byte text is measured by characters, not bytes.
  EXPECT_NEAR(font->widthOf("é"), font->widthOf("e"), 0.01);
  EXPECT_GT(UIFont::named("Roboto-Bold", 20)->widthOf("Loading"), font->widthOf("Loading"));
}

}  // namespace
}  // namespace platform
