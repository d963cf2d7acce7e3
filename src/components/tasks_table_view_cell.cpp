/*
 * Builds, styles and fills the table cell that shows one task. The constructor creates the views
 * at fixed frames, awakeFromNib applies fonts and colours, and fill then sets texts, colours and
 * visibility from the task and its row kind. The ring's progress takes a separate path: fill
 * computes a share from 0 to 1 and posts it to the main run loop, where it is applied if the cell
 * still exists.
 */
#include "src/components/tasks_table_view_cell.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

TasksTableViewCell::TasksTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      statusColorIndicator(std::make_shared<platform::UILabel>(CGRect{0, 0, 8, 90})),
      containerView(std::make_shared<platform::UIView>(CGRect{12, 5, 340, 90})),
      taskTitle(std::make_shared<platform::UILabel>(CGRect{20, 8, 220, 24})),
      taskProgressLbl(std::make_shared<platform::UILabel>(CGRect{20, 34, 140, 22})),
      circularProgressBar(std::make_shared<CircularProgressBar>(CGRect{256, 17, 56, 56})),
      dateLbl(std::make_shared<platform::UILabel>(CGRect{20, 60, 220, 20})),
      yetToStartLbl(std::make_shared<platform::UILabel>(CGRect{238, 35, 84, 20})),
      forwardArrImg(std::make_shared<platform::UIImageView>(CGRect{322, 37, 14, 16})) {
  setFrame(CGRect{0, 0, 364, 100});
  setBackgroundColor(UIColor::clear());
  selectionStyle = SelectionStyle::none;
  containerView->setBackgroundColor(UIColor::white());
  // The list type is spelled out because the views have different pointer types; each converts to
  // a pointer to the common base.
  for (const std::shared_ptr<platform::UIView>& view : std::initializer_list<std::shared_ptr<platform::UIView>>{
           statusColorIndicator, taskTitle, taskProgressLbl, circularProgressBar, dateLbl, yetToStartLbl,
           forwardArrImg}) {
    containerView->addSubview(view);
  }
  contentView()->addSubview(containerView);
  taskTitle->setAccessibilityIdentifier("taskTitle");
  taskProgressLbl->setAccessibilityIdentifier("taskProgressLbl");
  dateLbl->setAccessibilityIdentifier("dateLbl");
  yetToStartLbl->setText("Yet to start");
  yetToStartLbl->setTextAlignment(platform::NSTextAlignment::center);
  forwardArrImg->setImage(platform::UIImage::named("forward_arrow"));
}

// Styling runs here rather than in the constructor, where a virtual call would not reach a
// subclass's override of styleTaskCell.
void TasksTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  styleTaskCell();
}

void TasksTableViewCell::styleTaskCell() {
  circularProgressBar->labelSize = 10;
  circularProgressBar->configLabel();
  circularProgressBar->safePercent = 50;
  circularProgressBar->setForegroundLayerColorForSafePercent();
  circularProgressBar->lineColor = UIColor::blue();
  circularProgressBar->lineFinishColor = UIColor::red();
  circularProgressBar->lineBackgroundColor = UIColor::gray();
  dateLbl->setFont(screenFont("Roboto-Regular", 10));
  dateLbl->setTextColor(appNavy());
  taskProgressLbl->setFont(screenFont("Roboto-Regular", 14));
  taskProgressLbl->setTextColor(appNavy());
  yetToStartLbl->setFont(screenFont("Roboto-Regular", 9));
  yetToStartLbl->setTextColor(UIColor::white());
  yetToStartLbl->layer()->cornerRadius = 8;
  // Clipping keeps the badge's background inside the rounded corners.
  yetToStartLbl->setClipsToBounds(true);
  yetToStartLbl->setBackgroundColor(appSkyBlue());
  taskTitle->setFont(screenFont("Roboto-Regular", 14));
  taskTitle->setTextColor(appNavy());
  setWhiteBorder(*containerView, 8);
}

// Acts at once, unlike the progress fill queues, so the ring does not show the previous task's
// value while the new one waits for its turn.
void TasksTableViewCell::resetRing() { circularProgressBar->setProgress(0, false, 0); }

// The share is a fraction, not a percentage: 45 gives 0.45, 130 is cut to 1, a negative or missing
// percentage gives 0. A completed row gives 1 whatever percentage the task carries.
double TasksTableViewCell::ringShare(const TaskList& task, TaskRowKind kind) {
  if (kind == TaskRowKind::completed) return 1;
  // As the ring clamps it, so that the same percentage past 100 is the same value.
  return std::clamp(static_cast<double>(task.taskPercentage.value_or(0)) * 0.01, 0.0, 1.0);
}

void TasksTableViewCell::fill(const TaskList& task, TaskRowKind kind, const std::string& dateLine) {
  struct Look {
    const char* status;
    UIColor statusColor;
    UIColor strip;
  };
  // Compares an optional with a number, so a task without a percentage is not done. The match is
  // exact: 100 counts, 99 and 101 do not.
  const bool flareDone = task.taskPercentage == 100;
  // The switch has no default, so a compiler can warn when a new kind is left out. Flare breaks
  // out to the return below it.
  const Look look = [&]() -> Look {
    switch (kind) {
      case TaskRowKind::overdue:
        return {"Overdue", UIColor::red(), UIColor::red()};
      case TaskRowKind::current:
        return {"Current", UIColor::orange(), UIColor::orange()};
      case TaskRowKind::upcoming:
        return {"Upcoming", appSkyBlue(), appSkyBlue()};
      case TaskRowKind::completed:
        return {"Completed", appTeal(), appTeal()};
      case TaskRowKind::flare:
        break;
    }
    // A flare row has no status word; its strip alone tells done (teal) from not done (orange).
    return {"", UIColor::orange(), flareDone ? appTeal() : UIColor::orange()};
  }();
  taskTitle->setText(task.taskName.value_or(""));
  dateLbl->setText(dateLine);
  taskProgressLbl->setText(look.status);
  taskProgressLbl->setTextColor(look.statusColor);
  statusColorIndicator->setBackgroundColor(look.strip);
  // The ring and the badge exclude each other: upcoming shows the badge, a flare row shows
  // neither. The arrow is hidden on completed rows alone.
  const bool ringShown = kind == TaskRowKind::overdue || kind == TaskRowKind::current || kind == TaskRowKind::completed;
  circularProgressBar->setHidden(!ringShown);
  yetToStartLbl->setHidden(kind != TaskRowKind::upcoming);
  forwardArrImg->setHidden(kind == TaskRowKind::completed);
  if (kind == TaskRowKind::completed) circularProgressBar->lineFinishColor = appGreen();
  if (ringShown) queueRingProgress(ringShare(task, kind));
}

// The cell must already be owned by a shared pointer, since sharedAs is what yields the weak
// reference. Holding it weakly lets the table release the cell while the post is pending.
void TasksTableViewCell::queueRingProgress(double progress) {
  std::weak_ptr<TasksTableViewCell> weak = sharedAs<TasksTableViewCell>();
  platform::RunLoop::main().post([weak, progress] {
    auto cell = weak.lock();
    if (!cell) return;
    cell->circularProgressBar->labelSize = 10;
    cell->circularProgressBar->configLabel();
    cell->circularProgressBar->setProgress(progress, false, 0);
  });
}

}  // namespace app
