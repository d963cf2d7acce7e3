/*
 * Parses JSON text into a tree and turns the parser's exceptions into DecodingError values. Text
 * passes a bracket count before the parser sees it, and the rule on top-level fragments is applied
 * last. readingError takes a cheaper route, checking the syntax without a tree and parsing in full
 * only to get the words of a failure. The envelope tests at the end look up one key in a finished
 * tree.
 */
#include "platform/foundation/coding/json_serialization.h"

#include <exception>
#include <string>

namespace platform {
namespace {

constexpr std::size_t maximumNesting = JSONSerialization::maximumNesting;

DecodingError notValidJSON(std::string_view words) {
  return DecodingError(DecodingError::Kind::dataCorrupted, "The given data was not valid JSON. " + std::string(words));
}

// The reader's message without the library's "[json.exception.parse_error.101] " tag.
std::string readerWording(std::string_view what) {
  if (auto tagEnd = what.find("] "); !what.empty() && what.front() == '[' && tagEnd != what.npos) {
    what.remove_prefix(tagEnd + 2);
  }
  return std::string(what);
}

// Counts brackets outside strings; the parser judges everything else.
bool nestsTooDeeply(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // A backslash shields just the next character: an escaped quote does not end the string, but
      // in "\\" the second backslash is the shielded one and the quote after it closes.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The 512th open bracket passes and the 513th is refused at once, with the rest unread.
      if (++depth > maximumNesting) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket is left for the parser to refuse; counting it at zero would wrap
      // the unsigned depth.
      --depth;
    }
  }
  return false;
}

// The one place a body is parsed: whatever the parser throws (a syntax error, a number beyond
// the range of a double, memory running out) becomes the reading failure callers handle.
Decoded<nlohmann::json> parse(std::string_view text) {
  if (nestsTooDeeply(text)) {
    return notValidJSON("Too many nested arrays or dictionaries (more than " + std::to_string(maximumNesting) + ").");
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& failure) {
    // Caught ahead of its base std::exception, because only the library's messages carry the tag
    // to remove.
    return notValidJSON(readerWording(failure.what()));
  } catch (const std::exception& failure) {
    return notValidJSON(failure.what());
  }
}

// Looks only at the first character after JSON whitespace, so it tells what a text opens with, not
// whether it is sound. Empty or blank text gives false.
bool isContainer(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  return first != text.npos && (text[first] == '[' || text[first] == '{');
}

DecodingError fragmentRefused() {
  return DecodingError(DecodingError::Kind::dataCorrupted,
                       "JSON text did not start with array or object and option to allow fragments not set.");
}

std::string_view textOf(const Data& data) {
  return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

// The pointer leads into the tree and holds only while the tree lives unchanged.
const nlohmann::json* member(const nlohmann::json& tree, std::string_view key) {
  if (!tree.is_object()) return nullptr;
  auto found = tree.find(key);
  return found == tree.end() ? nullptr : &*found;
}

}  // namespace

Decoded<nlohmann::json> JSONSerialization::jsonObject(std::string_view text, ReadingOptions options) {
  auto tree = parse(text);
  // Parsing comes first, so malformed text reports its syntax error. A sound lone 5 is refused
  // here unless fragments are allowed.
  if (tree && options != ReadingOptions::fragmentsAllowed && !tree.value().is_object() && !tree.value().is_array()) {
    return fragmentRefused();
  }
  return tree;
}

Decoded<nlohmann::json> JSONSerialization::jsonObject(const Data& data, ReadingOptions options) {
  return jsonObject(textOf(data), options);
}

std::optional<DecodingError> JSONSerialization::readingError(const Data& data, ReadingOptions options) {
  const std::string_view text = textOf(data);
  try {
    // Most bodies are sound: checked without building the tree they would make.
    if (!nestsTooDeeply(text) && nlohmann::json::accept(text.begin(), text.end())) {
      if (options == ReadingOptions::fragmentsAllowed || isContainer(text)) return std::nullopt;
      return fragmentRefused();
    }
  } catch (const std::exception&) {
    // Read again below for the failure's words.
  }
  // An unsound body is read a second time, since accept tells only yes or no. This reading
  // decides: if it succeeds, no failure is reported.
  auto tree = jsonObject(text, options);
  if (tree) return std::nullopt;
  return tree.error();
}

bool hasMember(const nlohmann::json& tree, std::string_view key) { return member(tree, key) != nullptr; }

bool memberIsObject(const nlohmann::json& tree, std::string_view key) {
  const nlohmann::json* value = member(tree, key);
  return value && value->is_object();
}

bool memberIsArray(const nlohmann::json& tree, std::string_view key) {
  const nlohmann::json* value = member(tree, key);
  return value && value->is_array();
}

}  // namespace platform
