#include "src/home/home_view_model.h"

#include "src/base/session_store.h"
#include "src/base/reply_dates.h"
#include "src/home/task_rules.h"

namespace app {

std::string taskIdText(const TaskList& task) { return std::to_string(task.taskID.value_or(0)); }

void HomeViewModel::groupTasksByStatus(const TaskListModel& reply) {
  completedTaskListArr.clear();
  taskList = reply.list;
  std::array<std::vector<TaskList>, 3> sections;
  for (const TaskList& task : taskList) {
    if (task.taskStatus == "completed") {
      completedTaskListArr.push_back(task);
    } else if (auto kind = pendingRowKind(task.taskStatus)) {
      sections[static_cast<std::size_t>(*kind)].push_back(task);
    }
  }
  // The photograph task in progress is remembered as the reply comes, not as its row is drawn.
  for (const TaskList& task : sections[static_cast<std::size_t>(TaskRowKind::current)]) {
    if (task.taskName == "Photographs") Stored::photogrpahTaskId.set(taskIdText(task));
  }
  sectData = std::move(sections);
}

void HomeViewModel::storeFlareTasks(std::vector<TaskList> tasks) { flareTaskList = std::move(tasks); }

std::string HomeViewModel::dateLine(const TaskList& task, TaskRowKind kind) {
  if (kind == TaskRowKind::flare) return "";
  const std::string date = writeReplyDate(replyDateOrNow(task.graceEndDate), "MM/dd/yyyy");
  return (kind == TaskRowKind::completed ? "Due " : "Available till ") + date;
}

const std::vector<TaskList>* HomeViewModel::rowsOf(int section) const {
  if (!segmentType) return nullptr;
  switch (*segmentType) {
    case SegmentType::Pending:
      return section >= 0 && section < static_cast<int>(sectData.size()) ? &sectData[static_cast<std::size_t>(section)]
                                                                        : nullptr;
    case SegmentType::Completed:
      return &completedTaskListArr;
    case SegmentType::Flare:
      break;
  }
  return &flareTaskList;
}

int HomeViewModel::sectionCount() const {
  return segmentType == SegmentType::Pending ? static_cast<int>(sectData.size()) : 1;
}

int HomeViewModel::rowCount(int section) const {
  const auto* rows = rowsOf(section);
  return rows ? static_cast<int>(rows->size()) : 0;
}

const TaskList* HomeViewModel::taskAt(int section, int row) const {
  const auto* rows = rowsOf(section);
  if (!rows || row < 0 || row >= static_cast<int>(rows->size())) return nullptr;
  return &(*rows)[static_cast<std::size_t>(row)];
}

std::optional<TaskRowKind> HomeViewModel::rowKind(const TaskList& task) const {
  if (!segmentType) return std::nullopt;
  switch (*segmentType) {
    case SegmentType::Pending:
      return pendingRowKind(task.taskStatus);
    case SegmentType::Completed:
      return TaskRowKind::completed;
    case SegmentType::Flare:
      break;
  }
  return TaskRowKind::flare;
}

void HomeViewModel::selectRow(int section, int row) {
  const TaskList* task = taskAt(section, row);
  if (!task || segmentType == SegmentType::Completed) return;
  if (segmentType == SegmentType::Flare && task->taskPercentage == 100) {
    return reloadShowAlert(task->taskName.value_or(""));
  }
  if (task->taskStatus != "current" || !task->taskName || !isAcceptedTaskName(*task->taskName)) return;
  reloadScreen(taskIdText(*task), task->taskName);
}

}  // namespace app
