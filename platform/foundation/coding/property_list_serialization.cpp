/*
 * Reads an XML property list into a JSON tree in one forward pass. PlistReader keeps a view of the
 * text and a position, and its helpers move that position past what they match. readValue recurses
 * for arrays and dictionaries, while readText takes the content of the leaf tags. An empty
 * optional at any level is passed straight up, so a caller gets the whole tree or nothing.
 */
#include "platform/foundation/coding/property_list_serialization.h"

#include <cctype>
#include <charconv>
#include <string>

#include "platform/foundation/coding/json_serialization.h"

namespace platform {

namespace {

// The limit is the JSON reader's 512. The top value is at depth 0 and depth 512 is refused, so a
// text inside 511 arrays is read and one inside 512 is not.
constexpr std::size_t kMaximumDepth = JSONSerialization::maximumNesting;

// A recursive reader over the XML text: prolog, comments and the DOCTYPE are skipped, entities
// in text are decoded, and anything unexpected fails the whole read.
class PlistReader {
 public:
  explicit PlistReader(std::string_view text) : text_(text) {}

  std::optional<nlohmann::json> read() {
    skipMisc();
    if (!consume("<plist")) return std::nullopt;
    // Skips the attributes of the opening tag, such as the version, without looking at them.
    if (!skipPast(">")) return std::nullopt;
    skipMisc();
    auto value = readValue(0);
    if (!value) return std::nullopt;
    skipMisc();
    if (!consume("</plist>")) return std::nullopt;
    skipMisc();
    // Exactly one value may stand in the list, and only blanks, comments and the like may follow
    // the closing tag.
    if (position_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  std::optional<nlohmann::json> readValue(std::size_t depth) {
    if (depth >= kMaximumDepth) return std::nullopt;
    skipMisc();
    // Tags are matched character for character, so a tag with a space or an attribute, such as
    // "<array />", matches nothing and fails the read.
    if (consume("<array/>")) return nlohmann::json::array();
    if (consume("<dict/>")) return nlohmann::json::object();
    if (consume("<string/>")) return nlohmann::json("");
    if (consume("<true/>")) return nlohmann::json(true);
    if (consume("<false/>")) return nlohmann::json(false);
    if (consume("<array>")) {
      auto array = nlohmann::json::array();
      while (true) {
        skipMisc();
        if (consume("</array>")) return array;
        auto element = readValue(depth + 1);
        // This also ends the loop for an unclosed array: at the end of the text readValue finds no
        // tag and answers none.
        if (!element) return std::nullopt;
        array.push_back(std::move(*element));
      }
    }
    if (consume("<dict>")) {
      auto dictionary = nlohmann::json::object();
      while (true) {
        skipMisc();
        if (consume("</dict>")) return dictionary;
        auto key = readText("key");
        if (!key) return std::nullopt;
        auto value = readValue(depth + 1);
        if (!value) return std::nullopt;
        // A repeated key replaces the earlier value.
        dictionary[*key] = std::move(*value);
      }
    }
    for (const char* textTag : {"string", "date", "data"}) {
      // Only looks, because readText consumes the opening tag itself.
      if (lookingAt(std::string("<") + textTag + ">")) {
        auto text = readText(textTag);
        if (!text) return std::nullopt;
        return nlohmann::json(*text);
      }
    }
    if (lookingAt("<integer>")) {
      auto text = readText("integer");
      std::int64_t number = 0;
      if (!text || text->empty()) return std::nullopt;
      const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
      // The whole text must be the number: "12a" stops at the letter, " 12" fails on the space,
      // and a value beyond 64 bits sets error. from_chars takes "-7" but not "+7".
      if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
      return nlohmann::json(number);
    }
    if (lookingAt("<real>")) {
      auto text = readText("real");
      if (!text || text->empty()) return std::nullopt;
      double number = 0;
      // Unlike strtod, from_chars ignores the locale, so the decimal separator is a point on every
      // device.
      const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
      if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
      return nlohmann::json(number);
    }
    return std::nullopt;
  }

  // <tag>text</tag> with the entities decoded.
  std::optional<std::string> readText(const std::string& tag) {
    skipMisc();
    if (!consume("<" + tag + ">")) return std::nullopt;
    const auto close = text_.find("</" + tag + ">", position_);
    if (close == std::string_view::npos) return std::nullopt;
    auto decoded = decodeEntities(text_.substr(position_, close - position_));
    // The 3 counts the "</" and ">" around the name: for "key" the position moves six characters,
    // past "</key>".
    position_ = close + tag.size() + 3;
    return decoded;
  }

  // Knows the five named entities; a numeric reference such as "&#65;" fails the read. Output is
  // not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
  static std::optional<std::string> decodeEntities(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      // A bare "<" means markup inside the text, such as a child element or a comment, which a
      // leaf may not hold.
      if (raw[i] == '<') return std::nullopt;
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      const auto end = raw.find(';', i);
      if (end == std::string_view::npos) return std::nullopt;
      const std::string_view entity = raw.substr(i + 1, end - i - 1);
      if (entity == "lt")
        out += '<';
      else if (entity == "gt")
        out += '>';
      else if (entity == "amp")
        out += '&';
      else if (entity == "quot")
        out += '"';
      else if (entity == "apos")
        out += '\'';
      else
        return std::nullopt;
      // Lands on the semicolon, and the loop's increment steps past it: in "a&amp;b" i goes from 1
      // to 5, then to the "b" at 6.
      i = end;
    }
    return out;
  }

  // Loops because blanks, comments and declarations may follow one another in any order. One that
  // is never closed moves the position to the end, where the caller's next match fails.
  void skipMisc() {
    while (true) {
      while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_]))) ++position_;
      if (lookingAt("<?")) {
        if (!skipPast("?>")) return;
      } else if (lookingAt("<!--")) {
        if (!skipPast("-->")) return;
      } else if (lookingAt("<!DOCTYPE")) {
        if (!skipPast(">")) return;
      } else {
        return;
      }
    }
  }

  bool lookingAt(std::string_view token) const { return text_.substr(position_, token.size()) == token; }
  bool consume(std::string_view token) {
    if (!lookingAt(token)) return false;
    position_ += token.size();
    return true;
  }
  bool skipPast(std::string_view token) {
    const auto found = text_.find(token, position_);
    if (found == std::string_view::npos) {
      position_ = text_.size();
      return false;
    }
    position_ = found + token.size();
    return true;
  }

  std::string_view text_;
  // Stays at or below text_.size(), because substr in lookingAt throws for a larger offset.
  std::size_t position_ = 0;
};

}  // namespace

std::optional<nlohmann::json> PropertyListSerialization::propertyList(std::string_view text) {
  return PlistReader(text).read();
}

std::optional<nlohmann::json> PropertyListSerialization::propertyList(const Data& data) {
  // The reader only views this string, so it must live until the call returns; the resulting tree
  // holds its own copies.
  const std::string text = stringFromData(data);
  return propertyList(std::string_view(text));
}

}  // namespace platform
