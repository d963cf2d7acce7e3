#pragma once

#include <optional>
#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

// One of the participant's roles.
struct Authority {
  std::optional<std::string> authority;
};
VELM_CODABLE(Authority, (authority, "authority"));

}  // namespace app
