#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One adverse event as the list shows it.
struct SideEffectData {
  std::optional<std::int64_t> date;
  std::optional<std::string> patientName;
  // Milliseconds since 1970.
  std::optional<std::int64_t> createdDate;
  std::optional<std::int64_t> adverseEventId;
  // "ongoing" in any letter case, or absent, means still ongoing.
  std::optional<std::string> isResolved;
  std::optional<std::string> description;
};
VELM_CODABLE(SideEffectData, (date, "date"), (patientName, "patientName"), (createdDate, "createdDate"),
             (adverseEventId, "adverseEventId"), (description, "description"), (isResolved, "isResolved"));

// The reply of SideEffectsList.
struct SideEffectsModel {
  std::optional<std::vector<SideEffectData>> data;
};
VELM_CODABLE(SideEffectsModel, (data, "data"));

}  // namespace app
