#include "src/home/flares_home_view_model.h"

#include "src/base/reply_dates.h"

namespace app {

std::string FlaresHomeViewModel::dateLine(const TaskList& task, TaskRowKind kind) {
  const platform::Date due = replyDateOrNow(task.dueDate);
  return "Due " + writeReplyDate(due, kind == TaskRowKind::completed ? "MM/dd" : "MM/dd/yyyy");
}

int FlaresHomeViewModel::sectionCount() const {
  if (segmentType == SegmentType::Pending) return static_cast<int>(sectData.size());
  return segmentType == SegmentType::Completed ? 1 : 0;
}

const std::vector<TaskList>* FlaresHomeViewModel::rowsOf(int section) const {
  return segmentType == SegmentType::Flare ? nullptr : HomeViewModel::rowsOf(section);
}

void FlaresHomeViewModel::selectRow(int section, int row) {
  if (segmentType == SegmentType::Pending) HomeViewModel::selectRow(section, row);
}

}  // namespace app
