#include "platform/ui/text/html_reader.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/graphics/font.h"
#include "platform/graphics/utf8.h"

namespace platform {

namespace {

constexpr CGFloat documentFontSize = 12;

std::string lowercase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

// "&amp;" and friends and numeric references; an unknown one stays as written.
std::string decodeEntity(std::string_view entity) {
  if (entity.starts_with("#")) {
    const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
    try {
      const auto value = std::stoul(std::string(entity.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10);
      if (value > 0 && value <= 0x10FFFF) return encodeUtf8(std::u32string(1, static_cast<char32_t>(value)));
    } catch (const std::logic_error&) {
    }
    return "&" + std::string(entity) + ";";
  }
  const std::string name = lowercase(entity);
  if (name == "amp") return "&";
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "quot") return "\"";
  if (name == "apos") return "'";
  if (name == "nbsp") return "\xC2\xA0";
  return "&" + std::string(entity) + ";";
}

class Reader {
 public:
  explicit Reader(std::string fontFamily) : fontFamily_(std::move(fontFamily)) {}

  std::optional<NSAttributedString> read(std::string_view html) {
    std::size_t pos = 0;
    while (pos < html.size()) {
      if (html[pos] == '<') {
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
    return std::move(result_);
  }

 private:
  void tag(std::string_view inside) {
    const bool closing = inside.starts_with("/");
    if (closing) inside.remove_prefix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < inside.size() && std::isalnum(static_cast<unsigned char>(inside[nameEnd]))) ++nameEnd;
    const std::string name = lowercase(inside.substr(0, nameEnd));
    const int step = closing ? -1 : (inside.ends_with("/") ? 0 : 1);
    if (name == "b" || name == "strong") {
      bold_ = std::max(0, bold_ + step);
    } else if (name == "i" || name == "em") {
      italic_ = std::max(0, italic_ + step);
    } else if (name == "head" || name == "style" || name == "script" || name == "title") {
      hidden_ = std::max(0, hidden_ + step);
    } else if (name == "br") {
      append("\n");
      atLineStart_ = true;
    } else if (name == "p" || name == "div" || name == "li" ||
               (name.size() == 2 && name[0] == 'h' && std::isdigit(static_cast<unsigned char>(name[1])))) {
      // Blocks start and end on a line of their own.
      if (!result_.string().empty() && !result_.string().ends_with("\n")) append("\n");
      atLineStart_ = true;
    }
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
      if (pendingSpace_) out += ' ';
      pendingSpace_ = false;
      atLineStart_ = false;
      out += c;
    }
    if (!out.empty()) append(out);
  }

  void append(const std::string& text) {
    if (text == "\n") pendingSpace_ = false;
    NSTextAttributes attributes;
    attributes.font = font();
    attributes.foregroundColor = UIColor::black();
    result_.append(NSAttributedString(text, attributes));
  }

  UIFont font() const {
    const char* face = bold_ > 0 ? (italic_ > 0 ? "-BoldItalic" : "-Bold") : (italic_ > 0 ? "-Italic" : "-Regular");
    return UIFont::named(fontFamily_ + face, documentFontSize).value_or(UIFont::systemFont(documentFontSize));
  }

  std::string fontFamily_;
  NSAttributedString result_;
  int bold_ = 0;
  int italic_ = 0;
  int hidden_ = 0;
  bool atLineStart_ = true;
  bool pendingSpace_ = false;
};

}  // namespace

std::optional<NSAttributedString> readHTML(const Data& utf8, const std::string& fontFamily) {
  const auto text = utf8String(utf8);
  if (!text) return std::nullopt;
  return Reader(fontFamily).read(*text);
}

}  // namespace platform
