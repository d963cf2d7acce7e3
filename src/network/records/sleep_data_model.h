/*
 * Describes the stored sleep records, a list of nights under "data". A night packs its two
 * durations into one text: a time of "480:420" means 480 minutes in bed and 420 asleep, so a
 * reader has to split it at the colon.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One stored night.
struct SleepDatum {
  std::string date;
  std::string createdDate;
  std::string createdBy;
  std::string lastModifiedDate;
  std::string lastModifiedBy;
  // Minutes in bed, ":", minutes asleep.
  std::string time;
  // Both ids start at 0, so an entry built in code holds defined values before they are set.
  std::int64_t id = 0;
  std::int64_t userId = 0;
  std::optional<std::string> dateTime;
  std::string status;
};
VELM_CODABLE(SleepDatum, (date, "date"), (createdDate, "createdDate"), (createdBy, "createdBy"),
             (lastModifiedDate, "lastModifiedDate"), (lastModifiedBy, "lastModifiedBy"), (time, "time"), (id, "id"),
             (userId, "userId"), (dateTime, "dateTime"), (status, "status"));

// The reply of GetSleepInfo.
struct SleepDataModel {
  std::vector<SleepDatum> data;
};
VELM_CODABLE(SleepDataModel, (data, "data"));

}  // namespace app
