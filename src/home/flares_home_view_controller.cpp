#include "src/home/flares_home_view_controller.h"

#include "platform/health/health_store.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/scene_views.h"
#include "src/base/loading_indicator.h"

namespace app {

using platform::UIColor;

void FlaresHomeViewController::viewDidLoad() {
  HomeViewController::viewDidLoad();
  // Pushed from the home screen: Back beside the menu button returns there.
  addBackButton(sharedAs<FlaresHomeViewController>())->setFrame(platform::CGRect{96, 52, 70, 30});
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

void FlaresHomeViewController::requestHealthAuthorization() {
  namespace type = platform::HKIdentifier;
  // The answer is not used: the sync starts with the next reply.
  platform::HKHealthStore().requestAuthorization(
      {},
      {type::heartRate, type::restingHeartRate, type::stepCount, type::appleExerciseTime, type::sleepAnalysis,
       type::activitySummary},
      [](bool, const std::optional<std::string>&) {});
}

}  // namespace app
