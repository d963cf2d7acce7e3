#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

// The reply of SaveEnvironmenFactors. Its "data" is documented as a text, while the save is
// only decoded when "data" is an object; both shapes are accepted.
struct EnvironmentFactorData {
  std::optional<nlohmann::json> data;

  // "data" as text: a text as sent, a record as compact JSON; none when absent.
  std::optional<std::string> dataText() const;
};
VELM_CODABLE(EnvironmentFactorData, (data, "data"));

}  // namespace app
