/*
 * Serves the home task table from the view model and remembers in countedUp_ the ring share last
 * given to each task id. cellForRowAt compares a task's new share with the remembered one to
 * choose between counting up and showing the value at once.
 */
#include "src/home/task_rows.h"

#include "src/components/tasks_table_view_cell.h"

namespace app {

namespace {

// Used for both the reported height and the footer view's frame, so the two agree.
constexpr platform::CGFloat taskFooterHeight = 15;

}  // namespace

int TaskRows::numberOfSections(platform::UITableView&) { return model_->sectionCount(); }

int TaskRows::numberOfRowsInSection(platform::UITableView&, int section) { return model_->rowCount(section); }

std::shared_ptr<platform::UITableViewCell> TaskRows::cellForRowAt(platform::UITableView& table,
                                                                  platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<TasksTableViewCell>(TasksTableViewCell::nibName, indexPath);
  const TaskList* task = model_->taskAt(indexPath.section, indexPath.row);
  if (!cell || !task || !model_->segmentType) return cell;
  const auto kind = model_->rowKind(*task);
  const double share = kind ? TasksTableViewCell::ringShare(*task, *kind) : 0;
  const auto counted = task->taskID ? countedUp_.find(*task->taskID) : countedUp_.end();
  // The shares must be exactly equal: 0.5 remembered and 0.6 now counts up again. A task without
  // an id is never found, so it is treated as new each time.
  const bool countedBefore = counted != countedUp_.end() && counted->second == share;
  // A reused pending row may still show another task's ring.
  if (model_->segmentType == SegmentType::Pending && !countedBefore) cell->resetRing();
  if (kind) cell->fill(*task, *kind, model_->dateLine(*task, *kind));
  // The count-up the fill queued then finds the value shown and leaves it.
  if (countedBefore) cell->circularProgressBar->showProgress(share);
  // Stored only after the comparison above; stored earlier, each row with an id would look already
  // counted.
  if (task->taskID && kind) countedUp_[*task->taskID] = share;
  return cell;
}

void TaskRows::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  model_->selectRow(indexPath.section, indexPath.row);
}

platform::CGFloat TaskRows::heightForFooterInSection(platform::UITableView&, int) { return taskFooterHeight; }

std::shared_ptr<platform::UIView> TaskRows::viewForFooterInSection(platform::UITableView&, int) {
  return std::make_shared<platform::UIView>(platform::CGRect{0, 0, 0, taskFooterHeight});
}

void TaskRows::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  model_->handleScroll(scrollView.contentOffset().y);
}

}  // namespace app
