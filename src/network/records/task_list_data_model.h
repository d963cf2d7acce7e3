#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One study task. `taskStatus` is compared as exact text: "overdue", "current", "upcoming",
// "completed", "Yet to Start". The dates are texts such as "2024-03-05T14:30:00.000+0000",
// read by the screens; a date that does not parse is not a decoding failure.
struct TaskList {
  std::optional<std::int64_t> taskID;
  std::optional<std::string> taskName;
  std::optional<std::string> startDate;
  std::optional<std::string> dueDate;
  std::optional<std::string> taskStatus;
  std::optional<std::string> taskType;
  std::optional<std::string> graceEndDate;
  std::optional<std::int64_t> taskPercentage;
  std::optional<std::int64_t> seqNumber;
  std::optional<std::int64_t> quatar;
  std::optional<std::int64_t> duration;
};
VELM_CODABLE(TaskList, (taskID, "taskId"), (taskName, "taskName"), (startDate, "startDate"), (dueDate, "dueDate"),
             (taskStatus, "taskStatus"), (taskType, "taskType"), (graceEndDate, "graceEndDate"),
             (taskPercentage, "taskPercentage"), (seqNumber, "seqNumber"), (quatar, "quatar"),
             (duration, "duration"));

struct TaskListModel {
  std::vector<TaskList> list;
  std::optional<std::int64_t> totalProgress;
  std::optional<std::int64_t> currentWeek;
  std::optional<bool> medicalHistoryDone;
};
VELM_CODABLE(TaskListModel, (list, "list"), (totalProgress, "totalProgress"), (currentWeek, "currentWeek"),
             (medicalHistoryDone, "medicalHistoryDone"));

// The reply of GetTaskList.
struct TaskListDataModel {
  TaskListModel data;
};
VELM_CODABLE(TaskListDataModel, (data, "data"));

// The reply of GetFlareTaskList: the tasks straight under "data".
struct FlareTaskListDataModel {
  std::vector<TaskList> data;
};
VELM_CODABLE(FlareTaskListDataModel, (data, "data"));

}  // namespace app
