// Text as a reader sees it: an emoji sequence is one glyph wherever the colour emoji face draws
// it as one, marks sit on their letters, and what is measured is what is drawn.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/graphics/context.h"
#include "platform/graphics/ellipsis_cut.h"
#include "platform/graphics/font.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/text_shaping.h"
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

// A name that opens with a mark (typed, or pasted with nothing before it) draws the mark inside its
// label, on a room of its own that the letters after it keep clear of.
TEST(TextShapingTest, AMarkThatOpensTheLineDrawsWithinIt) {
  constexpr CGFloat left = 60;
  for (const char* name : {"\u0301Ana", "\u0303", "\u0308\u0301Ana"}) {
    SCOPED_TRACE(name);
    const auto image = drawImage({left + 5 * emojiWidth(), 60}, 1, [&](CGContext& c) {
      c.showText(name, {left, kTop}, nameFont(), UIColor::black());
    });
    const CGFloat height = image->size().height;
    EXPECT_EQ(countPixels(*image, {0, 0, left - 1, height}, inked), 0) << "nothing before the label";
    EXPECT_GT(countPixels(*image, {left, 0, nameFont().widthOf(name), height}, inked), 20) << "the mark is drawn";
  }
  EXPECT_GT(nameFont().widthOf("\u0301Ana"), nameFont().widthOf("Ana") + 5) << "the letters keep clear of the mark";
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

void expectSameGlyphs(const ShapedLine& line, const ShapedLine& expected) {
  ASSERT_EQ(line.glyphs.size(), expected.glyphs.size());
  for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(line.glyphs[i].index, expected.glyphs[i].index);
    EXPECT_EQ(line.glyphs[i].x, expected.glyphs[i].x);
    EXPECT_EQ(line.glyphs[i].y, expected.glyphs[i].y);
    EXPECT_EQ(line.glyphs[i].face, expected.glyphs[i].face);
  }
  ASSERT_EQ(line.characters.size(), expected.characters.size());
  for (std::size_t i = 0; i < line.characters.size(); ++i) {
    EXPECT_EQ(line.characters[i].bytes, expected.characters[i].bytes) << i;
    EXPECT_EQ(line.characters[i].x, expected.characters[i].x) << i;
  }
  EXPECT_EQ(line.advance, expected.advance);
}

// Cut into chunks at every word, a line has the glyphs of the line shaped whole: kerned pairs,
// marks, emoji sequences and fallback faces on either side of a cut included.
TEST(TextShapingTest, ALineShapedInChunksHasTheGlyphsOfTheWholeLine) {
  std::string text = "AVATAR To Wa Yo \"AV\" Zoe\u0301 Nguye\u0302\u0303n  double  spaces ";
  for (const Sequence& sequence : kSequences) text += "Ana " + sequence.text + " " + sequence.text + "x ";
  text += "\u4F60\u597D \u0645\u0631\u062D\u0628\u0627 end";
  const FontFace& face = nameFont().face();
  expectSameGlyphs(shapeLine(face, text, 1), shapeLine(face, text, std::numeric_limits<std::size_t>::max()));
}

// A line is shaped once for its face and text, whatever size draws it; other words or another
// face are shaped anew, and what comes back is what shaping gives.
TEST(TextShapingTest, TheCacheShapesALineOnceForItsFaceAndText) {
  const UIFont regular = *UIFont::named("Roboto-Regular", 17);
  const UIFont bold = *UIFont::named("Roboto-Bold", 17);
  ShapedLineCache cache(1u << 20);
  const std::string title = "Flare on both wrists \U0001F44D\U0001F3FD";
  const auto first = cache.line(regular.face(), title);
  expectSameGlyphs(*first, shapeLine(regular.face(), title));
  EXPECT_EQ(cache.line(regular.face(), title), first) << "drawn again as it was: nothing shaped";
  EXPECT_EQ(cache.linesShaped(), 1u);

  const auto changed = cache.line(regular.face(), title + "!");
  expectSameGlyphs(*changed, shapeLine(regular.face(), title + "!"));
  const auto otherFace = cache.line(bold.face(), title);
  expectSameGlyphs(*otherFace, shapeLine(bold.face(), title));
  EXPECT_NE(otherFace->advance, first->advance);
  EXPECT_EQ(cache.linesShaped(), 3u);

  // The shared cache serves each size of a face from its units.
  const CGFloat width = regular.widthOf(title);
  const std::size_t shaped = ShapedLineCache::shared().linesShaped();
  EXPECT_DOUBLE_EQ(regular.withSize(34).widthOf(title), 2 * width);
  EXPECT_EQ(ShapedLineCache::shared().linesShaped(), shaped);
}

// Kept within its budget, the line used longest ago going first; a line larger than the budget is
// shaped and not kept.
TEST(TextShapingTest, TheCacheKeepsWithinItsBudget) {
  const FontFace& face = nameFont().face();
  std::size_t lineBytes = 0;
  {
    ShapedLineCache probe(1u << 20);
    probe.line(face, "line A of some words");
    lineBytes = probe.bytesHeld();
  }
  ShapedLineCache cache(2 * lineBytes + lineBytes / 2);
  cache.line(face, "line A of some words");
  cache.line(face, "line B of some words");
  cache.line(face, "line A of some words");
  cache.line(face, "line C of some words");
  EXPECT_LE(cache.bytesHeld(), 2 * lineBytes + lineBytes / 2);
  EXPECT_EQ(cache.linesShaped(), 3u);
  cache.line(face, "line A of some words");
  EXPECT_EQ(cache.linesShaped(), 3u) << "used last, A stays";
  cache.line(face, "line B of some words");
  EXPECT_EQ(cache.linesShaped(), 4u) << "used longest ago, B went";

  const std::string longLine(5 * lineBytes, 'x');
  EXPECT_EQ(cache.line(face, longLine)->characters.size(), longLine.size());
  cache.line(face, longLine);
  EXPECT_EQ(cache.linesShaped(), 6u) << "too large to keep: shaped each time";
  EXPECT_LE(cache.bytesHeld(), 2 * lineBytes + lineBytes / 2);
}

}  // namespace
}  // namespace platform
