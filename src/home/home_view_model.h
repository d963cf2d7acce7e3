#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/home/segment_type.h"
#include "src/network/records/task_list_data_model.h"
#include "src/components/task_row_kind.h"
#include "src/network/records/failure_model.h"

namespace app {

// The text handed on when a decoder delivered neither a reply, a failure nor a text, so the
// caller still hears of the request's end.
inline constexpr const char* noReplyText = "No Data found";

// The home task table: the last task-list reply grouped into the Pending sections, the
// completed tasks and the flare tasks, and what a tapped row does. The rows are drawn by `TaskRows`.
class HomeViewModel {
 public:
  virtual ~HomeViewModel() = default;

  std::function<void(const std::optional<std::string>& idText, const std::optional<std::string>& taskName)>
      reloadScreen = [](const auto&, const auto&) {};
  std::function<void(const std::optional<std::string>& taskName)> reloadShowAlert = [](const auto&) {};
  std::function<void(double offset)> handleScroll = [](double) {};

  // Overdue, current, upcoming.
  std::array<std::vector<TaskList>, 3> sectData;
  std::vector<TaskList> taskList;
  std::vector<TaskList> flareTaskList;
  std::vector<TaskList> completedTaskListArr;
  std::optional<SegmentType> segmentType;

  // Rebuilds every section from the reply's list.
  void groupTasksByStatus(const TaskListModel& reply);
  void storeFlareTasks(std::vector<TaskList> tasks);

  // The date line of a row of the kind: "Available till " or "Due " and the task's grace end,
  // in the device's time zone; none for flare rows.
  virtual std::string dateLine(const TaskList& task, TaskRowKind kind);

  virtual int sectionCount() const;
  int rowCount(int section) const;
  // The task a row shows and how it is drawn; none outside the lists or before a segment is chosen.
  const TaskList* taskAt(int section, int row) const;
  std::optional<TaskRowKind> rowKind(const TaskList& task) const;
  // A tapped row: opens a current accepted task or tells that a flare task is already done.
  virtual void selectRow(int section, int row);

 protected:
  // The list a row of the section reads, or none where the segment shows no rows.
  virtual const std::vector<TaskList>* rowsOf(int section) const;
};

// The decimal text of the task's id, "0" when it has none.
std::string taskIdText(const TaskList& task);

}  // namespace app
