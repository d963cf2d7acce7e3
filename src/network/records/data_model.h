/*
 * Holds stored days of activity as a flat list, with the two ids as numbers and every measure and
 * date as text. Code that calculates with a measure has to convert it first and handle a text that
 * is not a number.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One stored day of activity. The measures travel as texts holding numbers.
struct Datum {
  std::string date;
  std::string move;
  // Optional, unlike the other measures, so a day without a heart rate is not mistaken for one
  // with an empty text.
  std::optional<std::string> restingHeartRate;
  std::string lastModifiedDate;
  std::string lastModifiedBy;
  std::string exercise;
  std::int64_t userId = 0;
  std::string steps;
  std::string createdDate;
  std::string createdBy;
  std::int64_t id = 0;
  std::string stand;
  std::optional<std::string> dateTime;
};
VELM_CODABLE(Datum, (date, "date"), (move, "move"), (restingHeartRate, "restingHeartRate"),
             (lastModifiedDate, "lastModifiedDate"), (lastModifiedBy, "lastModifiedBy"), (exercise, "exercise"),
             (userId, "userId"), (steps, "steps"), (createdDate, "createdDate"), (createdBy, "createdBy"), (id, "id"),
             (stand, "stand"), (dateTime, "dateTime"));

// The reply of GetAppleHeathInfo.
struct DataModel {
  std::vector<Datum> data;
};
VELM_CODABLE(DataModel, (data, "data"));

}  // namespace app
