#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// A day of health data the back end holds for the participant ("yyyy-MM-dd"), as the list of the
// participant's health days gives it, and the time zone whose midnights split it: a member our
// server adds, absent from a back end that does not keep it.
struct HealthDayHeld {
  std::string date;
  std::optional<std::string> timezone;
};
VELM_CODABLE(HealthDayHeld, (date, "date"), (timezone, "timezone"));

// The reply of GetAppleHeathInfo read for its days alone.
struct HealthDaysHeldModel {
  std::vector<HealthDayHeld> data;
};
VELM_CODABLE(HealthDaysHeldModel, (data, "data"));

}  // namespace app
