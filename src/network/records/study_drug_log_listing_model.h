#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One scheduled dose of the study drug. Time values are milliseconds since 1970.
struct StudyDrugLogData {
  // Absent or not above 0: the dose is not recorded yet.
  std::optional<std::int64_t> initiatedDate;
  std::optional<std::int64_t> kitNo;
  std::optional<std::int64_t> week;
  std::optional<std::string> comments;
  std::optional<std::int64_t> patientId;
  std::optional<std::int64_t> endDate;
  std::optional<std::string> startDate1;
  std::optional<std::int64_t> initiatedTime;
  std::optional<std::string> patientComments;
  std::optional<std::string> location;
  std::optional<std::string> endDate1;
  std::optional<std::int64_t> startDate;
  std::optional<std::int64_t> taskId;
  std::optional<std::int64_t> drugLogId;
};
VELM_CODABLE(StudyDrugLogData, (initiatedDate, "initiatedDate"), (kitNo, "kitNo"), (week, "week"),
             (comments, "comments"), (patientId, "patientId"), (endDate, "endDate"), (startDate1, "startDate1"),
             (initiatedTime, "initiatedTime"), (patientComments, "patientComments"), (location, "location"),
             (endDate1, "endDate1"), (startDate, "startDate"), (taskId, "taskId"), (drugLogId, "drugLogId"));

// The reply of GetDrugLogDetails.
struct StudyDrugLogListingModel {
  std::optional<std::vector<StudyDrugLogData>> data;
};
VELM_CODABLE(StudyDrugLogListingModel, (data, "data"));

}  // namespace app
