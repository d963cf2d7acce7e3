// The HTML reader's looks: what elements and inline styles make of the text's font, colour,
// underline and paragraph spacing.

#include "platform/ui/text/html_reader.h"

#include <gtest/gtest.h>

#include "platform/ui/text/html_style.h"

namespace platform {
namespace {

// Reads with Roboto as the base font. A failed read is recorded and yields an empty string instead
// of ending the test, as a fatal assertion cannot be used in a function that returns a value.
NSAttributedString read(const std::string& html) {
  auto text = readHTML(dataFromString(html), "Roboto");
  EXPECT_TRUE(text) << html;
  return text.value_or(NSAttributedString());
}

// Gives the look of one character, the first of the first occurrence of `word`. A word that
// appears more than once is checked only where it comes first.
NSTextAttributes at(const NSAttributedString& text, const std::string& word) {
  const auto where = text.string().find(word);
  EXPECT_NE(where, std::string::npos) << word << " in " << text.string();
  return text.attributesAt(where);
}

TEST(HtmlReaderTest, InlineStyleSetsFontSizeColourAndWeightUntilItsElementCloses) {
  const auto text = read(
      "<p style=\"font-family:Roboto-regular;color:#131B34;font-size:18px;\"> Please take Kit Number <b>12</b> "
      "<br/> on <b> 05 Mar, 2024 </b> for your week 3</p><span style='color: rgb(255, 0, 0); font-weight: 500'>"
      "late</span> after");
  // White space collapses as in a browser: the blank opening the paragraph and those around the
  // line break are gone, and the blanks inside and after the bold date become one.
  EXPECT_EQ(text.string(), "Please take Kit Number 12\non 05 Mar, 2024 for your week 3\nlate after");
  const NSTextAttributes please = at(text, "Please");
  EXPECT_EQ(please.font->fontName(), "Roboto-Regular");
  EXPECT_EQ(please.font->pointSize(), 18);
  EXPECT_EQ(please.foregroundColor, UIColor::fromRGB(0x131B34));
  const NSTextAttributes kit = at(text, "12");
  EXPECT_EQ(kit.font->fontName(), "Roboto-Bold");
  EXPECT_EQ(kit.font->pointSize(), 18) << "bold keeps the paragraph's size";
  EXPECT_EQ(kit.foregroundColor, UIColor::fromRGB(0x131B34)) << "and its colour";
  EXPECT_EQ(at(text, "Mar").font->fontName(), "Roboto-Bold");
  EXPECT_EQ(at(text, "week").font->fontName(), "Roboto-Regular");
  // Weight 500 picks the medium face, between regular and bold.
  EXPECT_EQ(at(text, "late").font->fontName(), "Roboto-Medium");
  EXPECT_EQ(at(text, "late").foregroundColor, UIColor::fromRGB(0xFF0000));
  const NSTextAttributes after = at(text, "after");
  // 12 points and black are what text has when no style applies.
  EXPECT_EQ(after.font->pointSize(), 12) << "the style ends with its element";
  EXPECT_EQ(after.foregroundColor, UIColor::black());
}

TEST(HtmlReaderTest, HeadingsAreLargerAndBoldAndParagraphsEndWithTheirSpacing) {
  const auto text = read("<h1>The Study</h1><p>Why we ask.</p><h3><i>Risks</i></h3>Some <u>words</u>");
  EXPECT_EQ(text.string(), "The Study\nWhy we ask.\nRisks\nSome words");
  // Twice the 12 points of plain text.
  EXPECT_EQ(at(text, "The Study").font->pointSize(), 24);
  EXPECT_EQ(at(text, "The Study").font->fontName(), "Roboto-Bold");
  EXPECT_EQ(at(text, "Why").font->pointSize(), 12);
  // Bold comes from the heading and italic from the element within it, so the two must combine and
  // not replace each other.
  EXPECT_EQ(at(text, "Risks").font->fontName(), "Roboto-BoldItalic");
  EXPECT_EQ(at(text, "words").underlineStyle, NSUnderlineStyle::single);
  EXPECT_FALSE(at(text, "Some").underlineStyle);
  // The newline closing each block carries the space below it.
  EXPECT_GT(text.attributesAt(text.string().find('\n')).paragraphSpacing.value_or(0), 0);
  // "ask." is four characters long, so this is the newline right after it.
  EXPECT_EQ(text.attributesAt(text.string().find("ask.") + 4).paragraphSpacing, 12);
}

TEST(HtmlReaderTest, ListItemsKeepTheirBulletsOrNumbersAndNestedOnesAreIndented) {
  const auto text = read("<p>You will:</p><ul><li>answer <b>short</b> questionnaires</li><li>take photographs"
                         "<ol><li>front</li><li>back</li></ol></li></ul><ol><li>one</li><li>two</li></ol>");
  // Markers are ordinary characters of the text. A nested list is indented by four spaces and
  // counts for itself, and the later list starts again at 1. Where the nested and outer lists end
  // together there is a single newline.
  EXPECT_EQ(text.string(),
            "You will:\n\u2022 answer short questionnaires\n\u2022 take photographs\n    1. front\n    2. back\n"
            "1. one\n2. two\n");
  // Looks at the bullet itself, which stays regular although a word of its item is bold.
  EXPECT_EQ(at(text, "\u2022 answer").font->fontName(), "Roboto-Regular");
}

TEST(HtmlReaderTest, AListKeepsItsMarginAboveAndBelowAndANestedOneSitsTight) {
  const auto text = read("Intro<ul><li>one</li><li>two<ul><li>inner</li></ul></li></ul>After<p>Last</p>");
  EXPECT_EQ(text.string(), "Intro\n\u2022 one\n\u2022 two\n    \u2022 inner\nAfter\nLast\n");
  const auto spacingAfter = [&text](const std::string& line) {
    // Spacing is held by the newline that ends a line, so the offset is the start of the line's
    // text plus its length: for "Intro", 0 + 5.
    return text.attributesAt(text.string().find(line) + line.size()).paragraphSpacing.value_or(0);
  };
  EXPECT_EQ(spacingAfter("Intro"), 12) << "above the list";
  EXPECT_EQ(spacingAfter("one"), 0);
  EXPECT_EQ(spacingAfter("two"), 0) << "none above the nested list";
  EXPECT_EQ(spacingAfter("inner"), 12) << "below the outer list, not zeroed by the nested one's end";
}

TEST(HtmlReaderTest, LinksAreBlueUnderlinedAndCarryTheirAddress) {
  const auto text = read("<p>Read the <a href=\"/pages/privacy-policy\">privacy <b>policy</b></a> or <a>nothing</a>.</p>");
  EXPECT_EQ(text.string(), "Read the privacy policy or nothing.\n");
  // The second word is inside a bold element, which must add to the link's look and not interrupt
  // it.
  for (const char* word : {"privacy", "policy"}) {
    EXPECT_EQ(at(text, word).link, "/pages/privacy-policy") << word;
    EXPECT_EQ(at(text, word).underlineStyle, NSUnderlineStyle::single) << word;
    EXPECT_EQ(at(text, word).foregroundColor, UIColor::fromRGB(0x0000EE)) << word;
  }
  EXPECT_FALSE(at(text, "nothing").link) << "an anchor without an address is plain text";
  // The blank before "or" directly follows the link, so this also checks that the link ends with
  // its element.
  EXPECT_FALSE(at(text, " or").link);
}

TEST(HtmlReaderTest, TheSpaceBeforeALinkIsNoPartOfIt) {
  const auto text = read("kept as the <a href=\"/pages/privacy-policy\">privacy policy</a> says");
  EXPECT_EQ(text.string(), "kept as the privacy policy says");
  // The match begins with the blank, so these are the attributes of the space and not of the word.
  const NSTextAttributes space = text.attributesAt(text.string().find(" privacy"));
  EXPECT_FALSE(space.link);
  EXPECT_NE(space.underlineStyle, NSUnderlineStyle::single);
  EXPECT_EQ(at(text, "privacy").link, "/pages/privacy-policy");
  EXPECT_EQ(text.attributesAt(text.string().find("policy") + 6).link, std::nullopt) << "nor the one after it";
}

TEST(HtmlReaderTest, UnknownOrMalformedStylesLeaveTheLookAlone) {
  // Each element holds one letter, so offsets 0, 1 and 2 below stand for the three of them. The
  // stray closing tag between them must neither show up in the text nor disturb the look of what
  // follows.
  const auto text = read(
      "<span style=\"color:#12;font-size:huge;font-weight:;foo\">a</span><span style=color:blue>b</span>"
      "</b><font color=\"#00ff00\">c</font>");
  EXPECT_EQ(text.string(), "abc");
  EXPECT_EQ(text.attributesAt(0).foregroundColor, UIColor::black());
  EXPECT_EQ(text.attributesAt(0).font->pointSize(), 12);
  EXPECT_EQ(text.attributesAt(0).font->fontName(), "Roboto-Regular");
  EXPECT_EQ(text.attributesAt(1).foregroundColor, UIColor::fromRGB(0x0000FF)) << "an unquoted value";
  EXPECT_EQ(text.attributesAt(2).foregroundColor, UIColor::fromRGB(0x00FF00));
}

TEST(HtmlReaderTest, CssColoursInTheirWrittenForms) {
  // An empty `rgb` means the text must be rejected. Three-digit colours double each digit, and
  // case and blanks do not matter, so " RGB(1, 2,3) " is 0x010203. A component of 300 is refused,
  // not cut to 255, and a colour name the parser does not know gives no colour at all.
  const struct {
    const char* written;
    std::optional<std::uint32_t> rgb;
  } cases[] = {{"#131B34", 0x131B34}, {"#fff", 0xFFFFFF}, {" RGB(1, 2,3) ", 0x010203}, {"navy", 0x000080},
               {"#12345", std::nullopt}, {"rgb(1,2)", std::nullopt}, {"rgb(1,2,300)", std::nullopt},
               {"#ggg", std::nullopt}, {"chartreuse", std::nullopt}};
  for (const auto& c : cases) {
    const auto colour = parseCSSColor(c.written);
    if (c.rgb) {
      EXPECT_EQ(colour, UIColor::fromRGB(*c.rgb)) << c.written;
    } else {
      EXPECT_FALSE(colour) << c.written;
    }
  }
}

}  // namespace
}  // namespace platform
