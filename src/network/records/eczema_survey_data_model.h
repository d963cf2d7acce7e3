#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One study task as the survey screens see the task list; the home screen reads the same reply
// through a larger model of its own.
struct SurveyList {
  std::optional<std::int64_t> surveyTrueID;
  std::optional<std::string> surveyName;
  std::optional<std::string> startDate;
  std::optional<std::string> dueDate;
  std::optional<std::string> surveyStatus;
  std::optional<std::string> taskType;
  std::optional<std::int64_t> surveyPercentage;
};
VELM_CODABLE(SurveyList, (surveyTrueID, "taskId"), (surveyName, "taskName"), (surveyStatus, "taskStatus"),
             (startDate, "startDate"), (dueDate, "dueDate"), (surveyPercentage, "surveyPercentage"),
             (taskType, "taskType"));

struct EczemaSurveyModel {
  std::optional<std::vector<SurveyList>> list;
};
VELM_CODABLE(EczemaSurveyModel, (list, "list"));

// The reply of GetSurveyList.
struct EczemaSurveyDataModel {
  EczemaSurveyModel data;
};
VELM_CODABLE(EczemaSurveyDataModel, (data, "data"));

}  // namespace app
