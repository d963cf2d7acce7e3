#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/tables/table_view.h"
#include "src/home/segment_type.h"
#include "src/network/records/task_list_data_model.h"
#include "src/components/tasks_table_view_cell.h"
#include "src/network/records/failure_model.h"

namespace app {

// The text handed on when a decoder delivered neither a reply, a failure nor a text, so the
// caller still hears of the request's end.
inline constexpr const char* noReplyText = "No Data found";

// The home task table: the last task-list reply grouped into the Pending sections, the
// completed tasks and the flare tasks, and what a tapped row does.
class HomeViewModel : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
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

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  platform::CGFloat heightForFooterInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UIView> viewForFooterInSection(platform::UITableView& table, int section) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

 protected:
  // The list a row of the section reads, or none where the segment shows no rows.
  virtual const std::vector<TaskList>* rowsOf(int section) const;
};

// The decimal text of the task's id, "0" when it has none.
std::string taskIdText(const TaskList& task);

}  // namespace app
