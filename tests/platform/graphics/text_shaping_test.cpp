// Text as a reader sees it: an emoji sequence is one glyph wherever the colour emoji face draws
// it as one, marks sit on their letters, and what is measured is what is drawn.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/context.h"
#include "platform/graphics/ellipsis_cut.h"
#include "platform/graphics/font.h"
#include "tests/support/pixel_probe.h"

namespace platform {
namespace {

using testing_support::countPixels;
using testing_support::drawImage;
using testing_support::pixelAt;
using testing_support::Rgba;

// A sequence the colour emoji face draws as one glyph, and the character it starts with.
struct Sequence {
  const char* name;
  std::string text;
  std::string first;
};

const Sequence kSequences[] = {
    {"a family joined by ZWJ", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", "\U0001F468"},
    {"a thumbs up with a skin tone", "\U0001F44D\U0001F3FD", "\U0001F44D"},
    {"a flag of two regional indicators", "\U0001F1EF\U0001F1F5", "\U0001F1EF"},
    {"a keycap", "1\uFE0F\u20E3", "1"},
    {"a rainbow flag", "\U0001F3F3\uFE0F\u200D\U0001F308", "\U0001F3F3"},
};

constexpr CGFloat kLeft = 10;
constexpr CGFloat kTop = 5;

const UIFont& nameFont() {
  static const UIFont font = UIFont::systemFont(40);
  return font;
}

CGFloat emojiWidth() { return nameFont().widthOf("\U0001F600"); }

// One line drawn at (kLeft, kTop) with room for five emoji after it.
std::shared_ptr<UIImage> drawn(const std::string& text) {
  return drawImage({kLeft + 5 * emojiWidth(), 60}, 1,
                   [&](CGContext& c) { c.showText(text, {kLeft, kTop}, nameFont(), UIColor::black()); });
}

bool inked(const Rgba& p) { return p.a >= 128; }

TEST(TextShapingTest, AnEmojiSequenceMeasuresAndDrawsAsOneEmoji) {
  const CGFloat emoji = emojiWidth();
  ASSERT_GT(emoji, 40);
  for (const Sequence& sequence : kSequences) {
    SCOPED_TRACE(sequence.name);
    EXPECT_NEAR(nameFont().widthOf(sequence.text), emoji, 1e-9);
    EXPECT_NEAR(nameFont().widthOf("Ana " + sequence.text), nameFont().widthOf("Ana ") + emoji, 1e-9);
    const auto image = drawn(sequence.text);
    const CGFloat height = image->size().height;
    EXPECT_GT(countPixels(*image, {kLeft, 0, emoji, height}, inked), 600) << "one emoji's worth of ink";
    EXPECT_EQ(countPixels(*image, {kLeft + emoji + 1, 0, 4 * emoji - 1, height}, inked), 0)
        << "nothing drawn past the one glyph";
    // The sequence's own picture, not its first member's.
    const auto first = drawn(sequence.first);
    int differing = 0;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
      for (std::size_t x = 0; x < static_cast<std::size_t>(kLeft + emoji); ++x) {
        differing += pixelAt(*image, x, y).near(pixelAt(*first, x, y), 40) ? 0 : 1;
      }
    }
    EXPECT_GT(differing, 100);
  }
}

// A name cut with an ellipsis or broken across lines keeps each sequence whole: a part of one
// would draw as other emoji than the one typed.
TEST(TextShapingTest, ACutLineKeepsEmojiSequencesWhole) {
  const CGFloat room = nameFont().widthOf("Ana ") + 1.5 * emojiWidth() + nameFont().widthOf(kEllipsis);
  for (const Sequence& sequence : kSequences) {
    SCOPED_TRACE(sequence.name);
    const std::string name = "Ana " + sequence.text + sequence.text + sequence.text;
    const std::string cut = truncatedToFit(name, nameFont(), room);
    EXPECT_EQ(cut, "Ana " + sequence.text + kEllipsis);
    EXPECT_LE(nameFont().widthOf(cut), room);
  }
}

// A letter typed as a base and its marks draws as the letter the face composes, marks over and
// under it rather than beside it, and takes the room of that letter.
TEST(TextShapingTest, CombiningMarksStayOnTheirBase) {
  struct Case {
    const char* decomposed;
    const char* composed;
  };
  for (const Case& c : {Case{"Zoe\u0301", "Zo\u00E9"}, Case{"Nguye\u0302\u0303n", "Nguy\u1EC5n"},
                        Case{"Ba\u0301c Lie\u0302u", "B\u00E1c Li\u00EAu"}}) {
    SCOPED_TRACE(c.composed);
    EXPECT_NEAR(nameFont().widthOf(c.decomposed), nameFont().widthOf(c.composed), 1e-9);
    const auto decomposed = drawn(c.decomposed);
    const auto composed = drawn(c.composed);
    int differing = 0;
    for (std::size_t y = 0; y < static_cast<std::size_t>(decomposed->size().height); ++y) {
      for (std::size_t x = 0; x < static_cast<std::size_t>(decomposed->size().width); ++x) {
        differing += pixelAt(*decomposed, x, y).near(pixelAt(*composed, x, y), 40) ? 0 : 1;
      }
    }
    EXPECT_LT(differing, 10);
  }
}

// Text of Latin letters that the face neither kerns nor joins measures by its glyph advances as
// it always has (Roboto: 2048 units per em); a kerned pair draws where it is measured.
TEST(TextShapingTest, LatinTextMeasuresByItsAdvancesAndDrawsWhereMeasured) {
  const UIFont font = *UIFont::named("Roboto-Regular", 17);
  struct Case {
    const char* text;
    double units;
  };
  for (const Case& c : {Case{"Hello", 4711}, Case{"Loading", 7319}, Case{"Medications", 11237},
                        Case{"Settings", 7478}, Case{"Submit", 6459}}) {
    EXPECT_NEAR(font.widthOf(c.text), c.units * 17 / 2048, 1e-9) << c.text;
  }
  EXPECT_LT(nameFont().widthOf("AVATAR"), nameFont().widthOf("AV") + nameFont().widthOf("ATAR"))
      << "A and V are kerned together";
  const CGFloat width = nameFont().widthOf("AVATAR");
  const auto image = drawn("AVATAR");
  const CGFloat height = image->size().height;
  EXPECT_EQ(countPixels(*image, {kLeft + width + 1, 0, image->size().width - kLeft - width - 1, height}, inked), 0);
  EXPECT_GT(countPixels(*image, {kLeft + width - 8, 0, 8, height}, inked), 20) << "the R ends at the width";
}

}  // namespace
}  // namespace platform
