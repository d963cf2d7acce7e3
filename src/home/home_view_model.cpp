#include "src/home/home_view_model.h"

#include "src/base/session_store.h"
#include "src/base/reply_dates.h"
#include "src/home/task_rules.h"

namespace app {

namespace {

constexpr platform::CGFloat footerHeight = 15;

}  // namespace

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

int HomeViewModel::numberOfSections(platform::UITableView&) {
  return segmentType == SegmentType::Pending ? static_cast<int>(sectData.size()) : 1;
}

int HomeViewModel::numberOfRowsInSection(platform::UITableView&, int section) {
  const auto* rows = rowsOf(section);
  return rows ? static_cast<int>(rows->size()) : 0;
}

std::shared_ptr<platform::UITableViewCell> HomeViewModel::cellForRowAt(platform::UITableView& table,
                                                                       platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<TasksTableViewCell>(TasksTableViewCell::nibName, indexPath);
  const auto* rows = rowsOf(indexPath.section);
  if (!cell || !rows || !segmentType || indexPath.row < 0 || indexPath.row >= static_cast<int>(rows->size())) return cell;
  const TaskList& task = (*rows)[static_cast<std::size_t>(indexPath.row)];
  switch (*segmentType) {
    case SegmentType::Pending:
      cell->resetRing();
      if (auto kind = pendingRowKind(task.taskStatus)) {
        cell->fill(task, *kind, dateLine(task, *kind));
      }
      break;
    case SegmentType::Completed:
      cell->fill(task, TaskRowKind::completed, dateLine(task, TaskRowKind::completed));
      break;
    case SegmentType::Flare:
      cell->fill(task, TaskRowKind::flare, dateLine(task, TaskRowKind::flare));
      break;
  }
  return cell;
}

void HomeViewModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  const auto* rows = rowsOf(indexPath.section);
  if (!rows || indexPath.row < 0 || indexPath.row >= static_cast<int>(rows->size())) return;
  if (segmentType == SegmentType::Completed) return;
  const TaskList& task = (*rows)[static_cast<std::size_t>(indexPath.row)];
  if (segmentType == SegmentType::Flare && task.taskPercentage == 100) {
    return reloadShowAlert(task.taskName.value_or(""));
  }
  if (task.taskStatus != "current" || !task.taskName || !isAcceptedTaskName(*task.taskName)) return;
  reloadScreen(taskIdText(task), task.taskName);
}

platform::CGFloat HomeViewModel::heightForFooterInSection(platform::UITableView&, int) { return footerHeight; }

std::shared_ptr<platform::UIView> HomeViewModel::viewForFooterInSection(platform::UITableView&, int) {
  return std::make_shared<platform::UIView>(platform::CGRect{0, 0, 0, footerHeight});
}

void HomeViewModel::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  handleScroll(scrollView.contentOffset().y);
}

}  // namespace app
