#include "platform/foundation/coding/json_serialization.h"

#include <string>

namespace platform {
namespace {

// The reader's message without the library's "[json.exception.parse_error.101] " tag.
std::string readerWording(std::string_view what) {
  if (auto tagEnd = what.find("] "); !what.empty() && what.front() == '[' && tagEnd != what.npos) {
    what.remove_prefix(tagEnd + 2);
  }
  return std::string(what);
}

const nlohmann::json* member(const nlohmann::json& tree, std::string_view key) {
  if (!tree.is_object()) return nullptr;
  auto found = tree.find(key);
  return found == tree.end() ? nullptr : &*found;
}

}  // namespace

Decoded<nlohmann::json> JSONSerialization::jsonObject(std::string_view text, ReadingOptions options) {
  nlohmann::json tree;
  try {
    tree = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& failure) {
    return DecodingError(DecodingError::Kind::dataCorrupted,
                         "The given data was not valid JSON. " + readerWording(failure.what()));
  }
  if (options != ReadingOptions::fragmentsAllowed && !tree.is_object() && !tree.is_array()) {
    return DecodingError(DecodingError::Kind::dataCorrupted,
                         "JSON text did not start with array or object and option to allow "
                         "fragments not set.");
  }
  return tree;
}

Decoded<nlohmann::json> JSONSerialization::jsonObject(const Data& data, ReadingOptions options) {
  return jsonObject(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), options);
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
