#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/foundation/coding/decoded.h"
#include "platform/foundation/data.h"

namespace platform {

// The JSON reader, and the only place replies are parsed. A body that cannot be read (empty,
// malformed, a number beyond the range of a double, nested more than 512 deep, or a lone value
// where an object or array is required) answers a dataCorrupted DecodingError carrying the
// reader's words; no exception leaves it.
class JSONSerialization {
 public:
  enum class ReadingOptions { none, fragmentsAllowed };
  // Deeper trees are refused before they are built: copying, comparing or writing one recurses
  // once per level, so a hostile text could otherwise overflow the stack. Every reader of
  // structured text (property lists too) holds to it.
  static constexpr std::size_t maximumNesting = 512;

  // Without fragmentsAllowed the top level must be an object or an array.
  static Decoded<nlohmann::json> jsonObject(std::string_view text,
                                            ReadingOptions options = ReadingOptions::none);
  static Decoded<nlohmann::json> jsonObject(const Data& data, ReadingOptions options = ReadingOptions::none);
  // The failure jsonObject would answer, or nothing; a sound body is checked without building
  // its tree.
  static std::optional<DecodingError> readingError(const Data& data, ReadingOptions options = ReadingOptions::none);
};

// Envelope tests on a parsed reply. A tree that is not an object has no members.
bool hasMember(const nlohmann::json& tree, std::string_view key);  // null counts as present
bool memberIsObject(const nlohmann::json& tree, std::string_view key);
bool memberIsArray(const nlohmann::json& tree, std::string_view key);

}  // namespace platform
