#include "src/home/calendar_rows.h"

#include "src/components/calendar_cells.h"
#include "src/components/tasks_table_view_cell.h"

namespace app {

int CalendarRows::numberOfRowsInSection(platform::UITableView&, int) { return model_->rowCount(); }

std::shared_ptr<platform::UITableViewCell> CalendarRows::cellForRowAt(platform::UITableView& table,
                                                                      platform::IndexPath indexPath) {
  const CalendarModel* item = model_->itemAt(indexPath.row);
  if (!item) return nullptr;
  if (item->type == TypeEnum::task) {
    auto cell = table.dequeueReusableCell<EventTasksTableViewCell>(EventTasksTableViewCell::reuseIdentifier, indexPath);
    if (!cell) return cell;
    const auto kind = pendingRowKind(item->taskStatus);
    // A state outside the three shows the title alone rather than what the reused cell held.
    TaskList task;
    task.taskName = item->title;
    task.taskPercentage = item->taskPercentage;
    cell->fill(task, kind.value_or(TaskRowKind::upcoming), "");
    if (!kind) {
      cell->taskProgressLbl->setText("");
      cell->yetToStartLbl->setHidden(true);
    }
    // A task is due on a day, not at a time: the back end writes each day as its noon in UTC,
    // which is no time the participant chose.
    cell->timeLbl->setText("");
    return cell;
  }
  auto cell = table.dequeueReusableCell<EventCell>(EventCell::reuseIdentifier, indexPath);
  if (!cell) return cell;
  cell->eventLabel->setText(item->title);
  cell->timeLbl->setText(CalendarViewModel::itemTime(item->startDate.value_or("")));
  return cell;
}

void CalendarRows::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  model_->selectRow(indexPath.row);
}

}  // namespace app
