#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "src/network/records/type_enum.h"

namespace app {

// One appointment or task of the calendar. An item without a type counts as an appointment.
// `startDate` reads as "yyyy-MM-dd'T'HH:mm:ss.SSSZ"; `startDateA` and `endDateA` as
// "yyyy-MM-dd HH:mm:ss.S".
struct CalendarModel {
  std::optional<std::string> endDate;
  std::optional<std::string> patient;
  std::optional<std::string> datumDescription;
  std::optional<std::int64_t> id;
  std::optional<TypeEnum> type;
  std::optional<std::string> title;
  std::optional<std::string> startDate;
  std::optional<std::string> taskType;
  std::optional<std::string> taskStatus;
  std::optional<std::int64_t> taskPercentage;
  std::optional<std::string> frequency;
  std::optional<std::string> physician;
  std::optional<std::string> startDateA;
  std::optional<std::string> endDateA;
};
VELM_CODABLE(CalendarModel, (endDate, "endDate"), (patient, "patient"), (datumDescription, "description"),
             (id, "id"), (type, "type"), (title, "title"), (startDate, "startDate"), (taskType, "taskType"),
             (taskStatus, "taskStatus"), (taskPercentage, "taskPercentage"), (frequency, "frequency"),
             (physician, "physician"), (startDateA, "startDateA"), (endDateA, "endDateA"));

// The reply of GetAppointmentList.
struct CalendarDataModel {
  std::vector<CalendarModel> data;
};
VELM_CODABLE(CalendarDataModel, (data, "data"));

}  // namespace app
