#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/foundation/data.h"

namespace platform {

// The reader of XML property lists, as the app's resources carry them. Arrays, dictionaries,
// texts, integers, reals and Booleans become their JSON counterparts; dates and data become text.
// A file that is not a well-formed property list (or nests more than 64 deep) answers none.
class PropertyListSerialization {
 public:
  static std::optional<nlohmann::json> propertyList(std::string_view text);
  static std::optional<nlohmann::json> propertyList(const Data& data);
};

}  // namespace platform
