/*
 * Turns HTML into attributed text in one pass, without building a tree. The reader splits the
 * input into comments, tags, entities and plain text; tags push and pop a stack of open elements,
 * each holding its complete inherited style, and text is appended in the style on top. White space
 * state lives in the reader, not in a single call, because one run of spaces can stretch across
 * several tags. Input that is not readable as text, or that ends inside a comment or tag, gives no
 * result at all.
 */
#include "platform/ui/text/html_reader.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/ui/text/html_style.h"
#include "platform/graphics/utf8.h"

namespace platform {

namespace {

// "&amp;" and friends and numeric references; an unknown one stays as written.
std::string decodeEntity(std::string_view entity) {
  if (entity.starts_with("#")) {
    // "#x41" skips two characters and reads 41 in base 16, "#65" skips one and reads base 10; both
    // give "A".
    const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
    try {
      const auto value = std::stoul(std::string(entity.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10);
      // Zero and values above the last Unicode code point fall through to the written form, as do
      // the two errors stoul throws, for no digits and for a number too large, both of which are
      // logic errors.
      if (value > 0 && value <= 0x10FFFF) return encodeUtf8(std::u32string(1, static_cast<char32_t>(value)));
    } catch (const std::logic_error&) {
    }
    return "&" + std::string(entity) + ";";
  }
  const std::string name = asciiLowercase(entity);
  if (name == "amp") return "&";
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "quot") return "\"";
  if (name == "apos") return "'";
  if (name == "nbsp") return "\xC2\xA0";
  return "&" + std::string(entity) + ";";
}

// The attribute's value from inside a tag ("p style=\"...\""), quoted or not.
std::optional<std::string> attributeValue(std::string_view inside, std::string_view wanted) {
  std::size_t pos = 0;
  while (pos < inside.size()) {
    while (pos < inside.size() && !std::isalpha(static_cast<unsigned char>(inside[pos]))) ++pos;
    const std::size_t nameStart = pos;
    while (pos < inside.size() && (std::isalnum(static_cast<unsigned char>(inside[pos])) || inside[pos] == '-')) ++pos;
    const std::string name = asciiLowercase(inside.substr(nameStart, pos - nameStart));
    while (pos < inside.size() && inside[pos] == ' ') ++pos;
    // A word with no "=" after it, such as the tag's own name or a bare attribute, is passed over.
    if (pos >= inside.size() || inside[pos] != '=') continue;
    ++pos;
    while (pos < inside.size() && inside[pos] == ' ') ++pos;
    std::string value;
    if (pos < inside.size() && (inside[pos] == '"' || inside[pos] == '\'')) {
      const char quote = inside[pos];
      // Without a closing quote the value runs to the end of the tag, and the position set below
      // then ends the loop.
      const auto close = std::min(inside.find(quote, pos + 1), inside.size());
      value = std::string(inside.substr(pos + 1, close - pos - 1));
      pos = close + 1;
    } else {
      const std::size_t valueStart = pos;
      while (pos < inside.size() && !std::isspace(static_cast<unsigned char>(inside[pos]))) ++pos;
      value = std::string(inside.substr(valueStart, pos - valueStart));
    }
    // Compared only after the value has been consumed, so words inside another attribute's value
    // are not mistaken for names.
    if (name == wanted) return value;
  }
  return std::nullopt;
}

bool isHeading(const std::string& name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

bool isBlock(const std::string& name) {
  return name == "p" || name == "div" || name == "li" || name == "ul" || name == "ol" || name == "blockquote" ||
         name == "tr" || isHeading(name);
}

// Elements that never hold content, so never wait for a closing tag.
bool isVoid(const std::string& name) {
  return name == "br" || name == "img" || name == "hr" || name == "meta" || name == "link" || name == "input" ||
         name == "wbr" || name == "col" || name == "source" || name == "area" || name == "base";
}

// What an element does to the look of its content before its own `style`: sizes and margins of
// the headings and paragraphs as a browser's default style sheet has them.
void applyElement(const std::string& name, HTMLTextStyle& style) {
  if (name == "b" || name == "strong") {
    style.weight = 700;
  } else if (name == "i" || name == "em") {
    style.italic = true;
  } else if (name == "u") {
    style.underlined = true;
  } else if (isHeading(name)) {
    static constexpr CGFloat scales[] = {2, 1.5, 1.17, 1, 0.83, 0.67};
    static constexpr CGFloat margins[] = {0.67, 0.83, 1, 1.33, 1.67, 2.33};
    const auto level = static_cast<std::size_t>(name[1] - '1');
    // The scale applies to the inherited size and the margin to the scaled one, so the order
    // matters: an h2 in 16 point text becomes 24, with 24 * 0.83 = 19.92 below it. The name has
    // passed isHeading, which keeps the index within 0 to 5.
    style.size *= scales[level];
    style.weight = 700;
    style.paragraphSpacing = style.size * margins[level];
  } else if (name == "p") {
    style.paragraphSpacing = style.size;
  }
}

class Reader {
 public:
  Reader(const std::string& fontFamily, CGFloat fontSize) {
    documentStyle_.family = fontFamily;
    documentStyle_.size = fontSize;
  }

  std::optional<NSAttributedString> read(std::string_view html) {
    std::size_t pos = 0;
    while (pos < html.size()) {
      if (html[pos] == '<') {
        // Tested before tags, since a comment may hold a ">" that would end a tag too early.
        if (html.substr(pos).starts_with("<!--")) {
          const auto end = html.find("-->", pos + 4);
          if (end == std::string_view::npos) return std::nullopt;
          pos = end + 3;
          continue;
        }
        const auto end = html.find('>', pos);
        if (end == std::string_view::npos) return std::nullopt;
        tag(html.substr(pos + 1, end - pos - 1));
        pos = end + 1;
      } else if (html[pos] == '&') {
        const auto end = html.find(';', pos);
        // The semicolon must lie within 10 bytes of the "&", which leaves up to 9 for the name.
        // Otherwise the "&" is plain text and reading goes on right after it.
        if (end != std::string_view::npos && end - pos <= 10) {
          text(decodeEntity(html.substr(pos + 1, end - pos - 1)), false);
          pos = end + 1;
        } else {
          text("&", false);
          ++pos;
        }
      } else {
        const auto end = std::min(html.find_first_of("<&", pos), html.size());
        text(html.substr(pos, end - pos), true);
        pos = end;
      }
    }
    // The result is moved out, so a reader serves for one document.
    return std::move(result_);
  }

 private:
  struct Element {
    std::string name;
    HTMLTextStyle style;
    // Items so far, in a list.
    int items = 0;
  };

  const HTMLTextStyle& style() const { return open_.empty() ? documentStyle_ : open_.back().style; }

  void tag(std::string_view inside) {
    const bool closing = inside.starts_with("/");
    if (closing) inside.remove_prefix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < inside.size() && std::isalnum(static_cast<unsigned char>(inside[nameEnd]))) ++nameEnd;
    const std::string name = asciiLowercase(inside.substr(0, nameEnd));
    // A declaration such as "<!DOCTYPE html>" has no letter or digit first, so it ends here.
    if (name.empty()) return;
    const bool hides = name == "head" || name == "style" || name == "script" || name == "title";
    if (closing) {
      close(name);
      // A count rather than a flag, because a title inside a head hides twice: closing the title
      // must leave the rest of the head hidden. Stray closing tags cannot take it below zero.
      if (hides) hidden_ = std::max(0, hidden_ - 1);
      return;
    }
    if (name == "br") {
      append("\n");
      atLineStart_ = true;
      return;
    }
    // Done before the element is pushed, so the newline takes the look of the surrounding text and
    // not that of the new block.
    if (isBlock(name)) breakLine();
    if (isVoid(name) || inside.ends_with("/")) return;
    if (hides) ++hidden_;
    HTMLTextStyle style = this->style();
    // The rest of the style is inherited, but spacing belongs to one block: a div inside a p must
    // not repeat the p's spacing.
    style.paragraphSpacing = 0;
    applyElement(name, style);
    if (name == "font") {
      if (auto color = attributeValue(inside, "color")) applyInlineStyle(style, "color:" + *color);
    }
    if (name == "a") {
      if (auto href = attributeValue(inside, "href"); href && !href->empty()) {
        style.link = *href;
        style.color = UIColor::fromRGB(0x0000EE);
        style.underlined = true;
      }
    }
    // Applied last, so that an element's own declarations win over its defaults and the link look.
    if (auto declarations = attributeValue(inside, "style")) applyInlineStyle(style, *declarations);
    open_.push_back({name, style});
    if (name == "li") startItem();
  }

  // A list item starts after its bullet, or its number in an ordered list, indented by its depth.
  void startItem() {
    // The item itself is on top of the stack by now, so the search starts one below it and finds
    // the innermost list.
    auto list = std::find_if(std::next(open_.rbegin()), open_.rend(),
                             [](const Element& e) { return e.name == "ul" || e.name == "ol"; });
    const auto depth = std::count_if(open_.begin(), open_.end(),
                                     [](const Element& e) { return e.name == "ul" || e.name == "ol"; });
    // Four spaces for each list around the innermost: an item two lists deep gets (2 - 1) * 4 = 4.
    // An item outside a list has depth 0, gets no indent and takes a bullet.
    std::string marker(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, depth - 1)) * 4, ' ');
    if (list != open_.rend() && list->name == "ol") {
      // The count sits in the list's own element, so an outer list resumes its numbering after a
      // nested one closes.
      marker += std::to_string(++list->items) + ". ";
    } else {
      marker += "\u2022 ";
    }
    HTMLTextStyle look = style();
    look.link.reset();
    look.underlined = false;
    appendIn(marker, look);
    // The marker already ends in a space, so white space after it in the source is dropped.
    atLineStart_ = true;
  }

  // Closes the element and any left open inside it; a closing tag with no open element is ignored.
  void close(const std::string& name) {
    const auto match = std::find_if(open_.rbegin(), open_.rend(), [&](const Element& e) { return e.name == name; });
    if (match == open_.rend()) return;
    if (isBlock(name)) {
      // The break that ends a paragraph carries its spacing.
      const HTMLTextStyle closingStyle = match->style;
      // The base of a reverse iterator lies one element further on, so next is needed to include
      // the match: closing li in ul, li, b erases li and b. The style was copied first because
      // this destroys it.
      open_.erase(std::next(match).base(), open_.end());
      breakLine(&closingStyle);
      return;
    }
    open_.erase(std::next(match).base(), open_.end());
  }

  // Blocks start and end on a line of their own.
  void breakLine(const HTMLTextStyle* closing = nullptr) {
    // Adds nothing after an existing newline, so when a p and the div around it close together,
    // only the p's break is written, with the p's spacing.
    if (!result_.string().empty() && !result_.string().ends_with("\n")) append("\n", closing);
    atLineStart_ = true;
  }

  // Runs of white space become one space, and none at the start of a line.
  void text(std::string_view raw, bool collapse) {
    if (hidden_ > 0) return;
    std::string out;
    for (char c : raw) {
      const bool space = collapse && std::isspace(static_cast<unsigned char>(c));
      if (space) {
        if (!atLineStart_ && !pendingSpace_) pendingSpace_ = true;
        continue;
      }
      // A space is written only once something visible follows, so white space before a line break
      // vanishes. In "a <b> b</b>" the two spaces become one, which takes the bold look.
      if (pendingSpace_) out += ' ';
      pendingSpace_ = false;
      atLineStart_ = false;
      out += c;
    }
    if (!out.empty()) append(out);
  }

  void append(const std::string& text, const HTMLTextStyle* closing = nullptr) {
    if (text == "\n") pendingSpace_ = false;
    appendIn(text, closing ? *closing : style(), closing ? closing->paragraphSpacing : 0);
  }

  void appendIn(const std::string& text, const HTMLTextStyle& look, CGFloat paragraphSpacing = 0) {
    NSTextAttributes attributes;
    attributes.font = look.font();
    attributes.foregroundColor = look.color;
    if (look.underlined) attributes.underlineStyle = NSUnderlineStyle::single;
    attributes.alignment = look.alignment;
    if (paragraphSpacing > 0) attributes.paragraphSpacing = paragraphSpacing;
    attributes.link = look.link;
    result_.append(NSAttributedString(text, attributes));
  }

  NSAttributedString result_;
  HTMLTextStyle documentStyle_;
  std::vector<Element> open_;
  int hidden_ = 0;
  bool atLineStart_ = true;
  bool pendingSpace_ = false;
};

}  // namespace

std::optional<NSAttributedString> readHTML(const Data& utf8, const std::string& fontFamily, CGFloat fontSize) {
  const auto text = utf8String(utf8);
  if (!text) return std::nullopt;
  return Reader(fontFamily, fontSize).read(*text);
}

}  // namespace platform
