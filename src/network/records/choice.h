#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

// One answer choice of a screening or survey question. `isSelected` belongs to the screen that
// shows the choice: it is never read from the reply, so every decoded choice starts unpicked.
struct Choice {
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> choice;
  std::optional<std::int64_t> questionID;
  bool isSelected = false;
};
VELM_CODABLE(Choice, (createdDate, "createdDate"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (choice, "choice"), (questionID, "questionId"));

}  // namespace app
