#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// A day of health data the back end holds for the participant ("yyyy-MM-dd"), and the time zone
// whose midnights split it; none where the back end does not know it.
struct HealthDayHeld {
  std::string date;
  std::optional<std::string> timezone;
};
VELM_CODABLE(HealthDayHeld, (date, "date"), (timezone, "timezone"));

// The reply of GetHealthDaysHeld, in day order.
struct HealthDaysHeldModel {
  std::vector<HealthDayHeld> data;
};
VELM_CODABLE(HealthDaysHeldModel, (data, "data"));

}  // namespace app
