#include "src/home/flares_home_view_controller.h"

#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/app/participant_header.h"
#include "src/base/loading_indicator.h"

namespace app {

using platform::UIColor;

void FlaresHomeViewController::viewDidLoad() {
  HomeViewController::viewDidLoad();
  addHeaderBackButton(sharedAs<FlaresHomeViewController>());
}

void FlaresHomeViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  markHomeScreenVisited();
  setupHomeHeader();
  setupTaskTable();
  fetchTaskList();
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
}

void FlaresHomeViewController::setupHomeHeader() {
  segmentType = SegmentType::Pending;
  noDataFoundLbl->setHidden(true);
  noDataFoundLbl->setText("You don\u2019t have any pending tasks yet");
  studyProgressLbl->setText("0%");
  progressView->setProgress(0);
  progressView->progressTintColor = UIColor::orange();
  if (!applyParticipantHeader(header(), 17)) return;
  styleSegmentCaptions();
  styleProgressArea();
}

void FlaresHomeViewController::runEntryGate(const TaskListModel&) {
  tasktListTableView->reloadData();
  setupScrollSlider();
  runHealthStep();
}

}  // namespace app
