#pragma once

#include <string>
#include <vector>

#include "src/home/home_view_model.h"

namespace app {

// The task table of the flare home: the Pending sections and the Completed list, dated by the
// tasks' due dates; there are no flare rows and no "already completed" alert.
class FlaresHomeViewModel : public HomeViewModel {
 public:
  // "Due " and the due date; a completed row without the year.
  std::string dateLine(const TaskList& task, TaskRowKind kind) override;

  int sectionCount() const override;
  void selectRow(int section, int row) override;

 protected:
  const std::vector<TaskList>* rowsOf(int section) const override;
};

}  // namespace app
