#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"
#include "src/components/circular_progress_bar.h"
#include "src/components/task_row_kind.h"
#include "src/network/records/task_list_data_model.h"

namespace app {

// One study task in the home table: name, status strip and word, date line, progress ring,
// the not-started badge and the forward arrow.
class TasksTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "TasksTableViewCell";

  TasksTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  void awakeFromNib() override;
  virtual void styleTaskCell();

  // Sets everything a kind shows, so a reused cell keeps nothing of its last task. The ring's
  // progress follows on the main queue.
  void fill(const TaskList& task, TaskRowKind kind, const std::string& dateLine);
  // The ring back at 0 at once, before a Pending row is filled.
  void resetRing();
  // What the ring of a row of `kind` counts to: the task's percentage, a full ring once completed.
  static double ringShare(const TaskList& task, TaskRowKind kind);

  std::shared_ptr<platform::UILabel> statusColorIndicator;
  std::shared_ptr<platform::UIView> containerView;
  std::shared_ptr<platform::UILabel> taskTitle;
  std::shared_ptr<platform::UILabel> taskProgressLbl;
  std::shared_ptr<CircularProgressBar> circularProgressBar;
  std::shared_ptr<platform::UILabel> dateLbl;
  std::shared_ptr<platform::UILabel> yetToStartLbl;
  std::shared_ptr<platform::UIImageView> forwardArrImg;

 private:
  void queueRingProgress(double progress);
};

}  // namespace app
