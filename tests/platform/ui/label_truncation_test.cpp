// What a label shows of a text longer than its room: the lines it keeps and, when it truncates
// its tail, the ellipsis that says more follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/rendering/text_drawing.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

constexpr const char* kLabelEllipsis = "\u2026";
const std::string kTruncatedLabelText =
    "Red itchy patches on both wrists that spread to the elbows overnight and kept me awake until "
    "the morning, with some swelling around the knuckles and dry cracked skin on the palms";

std::vector<std::string> linesTheLabelShows(const UILabel& label, CGRect bounds) {
  std::vector<std::string> lines;
  for (const TextLine& line : labelLayout(label, bounds).lines) {
    std::string text;
    for (const TextFragment& fragment : line.fragments) text += fragment.text;
    lines.push_back(text);
  }
  return lines;
}

bool endsInTheEllipsis(const std::string& text) { return text.ends_with(kLabelEllipsis); }

using LabelTruncationTest = UITest;

TEST_F(LabelTruncationTest, TheLastLineShownEndsInAnEllipsisWhenTextIsLeftOver) {
  const UIFont font = UIFont::systemFont(18);
  const CGFloat width = 200;
  struct Case {
    const char* name;
    std::string text;
    int lines;
    CGFloat height;
    NSLineBreakMode mode;
    std::size_t shown;
    bool ellipsis;
  };
  const CGFloat tall = 40 * font.lineHeight();
  const Case cases[] = {
      {"fits", "Dry skin", 2, tall, NSLineBreakMode::byTruncatingTail, 1, false},
      {"fits on two lines", "Dry skin on both wrists and the elbows", 2, tall, NSLineBreakMode::byTruncatingTail, 2,
       false},
      {"one line over", "Dry skin on both wrists and the elbows since Monday", 2, tall,
       NSLineBreakMode::byTruncatingTail, 2, true},
      {"many lines", kTruncatedLabelText, 2, tall, NSLineBreakMode::byTruncatingTail, 2, true},
      // A word wider than the label is broken between its characters, then cut on its last line.
      {"a single long word", "Hyperpigmentationinflammationdermatitisoverreaction", 2, tall,
       NSLineBreakMode::byTruncatingTail, 2, true},
      {"one line", kTruncatedLabelText, 1, tall, NSLineBreakMode::byTruncatingTail, 1, true},
      {"a second paragraph on one line", "Dry skin\nSince Monday", 1, tall, NSLineBreakMode::byTruncatingTail, 1,
       true},
      {"unlimited", kTruncatedLabelText, 0, tall, NSLineBreakMode::byTruncatingTail, 0, false},
      {"unlimited, three lines high", kTruncatedLabelText, 0, 3 * font.lineHeight(), NSLineBreakMode::byTruncatingTail,
       3, true},
      {"wrapping words is no truncation", kTruncatedLabelText, 2, tall, NSLineBreakMode::byWordWrapping, 2, false},
  };
  for (const Case& c : cases) {
    UILabel label;
    label.setFont(font);
    label.setNumberOfLines(c.lines);
    label.setLineBreakMode(c.mode);
    label.setText(c.text);
    const auto lines = linesTheLabelShows(label, {0, 0, width, c.height});
    ASSERT_FALSE(lines.empty()) << c.name;
    if (c.shown > 0) {
      EXPECT_EQ(lines.size(), c.shown) << c.name;
    } else {
      EXPECT_GT(lines.size(), 3u) << c.name;
    }
    EXPECT_EQ(endsInTheEllipsis(lines.back()), c.ellipsis) << c.name << ": " << lines.back();
    std::string shown;
    for (const std::string& line : lines) {
      EXPECT_LE(font.widthOf(line), width) << c.name << ": " << line;
      shown += (shown.empty() ? "" : " ") + line;
    }
    if (!c.ellipsis) {
      // What is not cut is shown whole, word for word.
      std::string words = c.text;
      std::replace(words.begin(), words.end(), '\n', ' ');
      if (c.mode == NSLineBreakMode::byTruncatingTail) {
        EXPECT_EQ(shown, words) << c.name;
      }
      continue;
    }
    // The cut line runs on with the text after it: it is longer than a word-wrapped line, and
    // what it shows is the start of the rest of the text.
    // Lines meet at a space or, inside a broken word, at none: compared without spaces.
    std::string beforeEllipsis = shown.substr(0, shown.size() - std::string(kLabelEllipsis).size());
    std::string text = c.text;
    for (std::string* letters : {&beforeEllipsis, &text}) {
      std::erase_if(*letters, [](char letter) { return letter == ' ' || letter == '\n'; });
    }
    EXPECT_EQ(text.rfind(beforeEllipsis, 0), 0u) << c.name << ": " << shown;
  }
}

TEST_F(LabelTruncationTest, TheCutLineIsFilledToTheWidthAndEndsWithoutABlank) {
  const UIFont font = UIFont::systemFont(18);
  UILabel label;
  label.setFont(font);
  label.setNumberOfLines(2);
  label.setText(kTruncatedLabelText);
  const auto lines = linesTheLabelShows(label, {0, 0, 200, 100});
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_TRUE(endsInTheEllipsis(lines[1])) << lines[1];
  // Cut a character at a time: one character more would not fit with the ellipsis.
  EXPECT_GT(font.widthOf(lines[1]), 200 - font.widthOf("W"));
  EXPECT_NE(lines[1].substr(0, lines[1].size() - std::string(kLabelEllipsis).size()).back(), ' ');
}

// A label never leaves one word alone on a paragraph's last line when the word before it fits
// there too, as the phone pushes it out; the lines stay as many.
TEST_F(LabelTruncationTest, AWordLeftAloneOnTheLastLineTakesTheWordBeforeItAlong) {
  const UIFont font = UIFont::systemFont(18);
  struct Case {
    const char* name;
    std::string text;
    std::string widest;  // what the label's width is made to just hold
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"pushed", "Dry skin on the wrist", "Dry skin on the", {"Dry skin on", "the wrist"}},
      {"each paragraph", "Dry skin on the wrist\nDry skin on the wrist", "Dry skin on the",
       {"Dry skin on", "the wrist", "Dry skin on", "the wrist"}},
      {"the two do not fit", "a b Moisturisedskin", "Moisturisedskin", {"a b", "Moisturisedskin"}},
      {"not alone", "Dry skin on both wrists", "Dry skin on", {"Dry skin on", "both wrists"}},
  };
  for (const Case& c : cases) {
    UILabel label;
    label.setFont(font);
    label.setNumberOfLines(0);
    label.setText(c.text);
    const CGRect bounds{0, 0, font.widthOf(c.widest) + 1, 40 * font.lineHeight()};
    EXPECT_EQ(linesTheLabelShows(label, bounds), c.lines) << c.name;
  }
}

// A run of emoji sequences wider than the label breaks between sequences, never inside one: a
// family cut at a joiner would show its members apart on two lines.
TEST_F(LabelTruncationTest, ALongRunOfEmojiSequencesBreaksBetweenThem) {
  const UIFont font = UIFont::systemFont(18);
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::string thumbsUp = "\U0001F44D\U0001F3FD";
  const std::string pair = family + thumbsUp;
  UILabel label;
  label.setFont(font);
  label.setNumberOfLines(0);
  label.setText(pair + pair + family);
  // Room for two emoji: each sequence is one.
  const CGRect bounds{0, 0, 2 * font.widthOf("\U0001F600") + 1, 40 * font.lineHeight()};
  EXPECT_EQ(linesTheLabelShows(label, bounds), (std::vector<std::string>{pair, pair, family}));
}

}  // namespace
}  // namespace platform
