#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/packages/bar_chart_view.h"
#include "platform/ui/view_controller.h"
#include "src/health/chart_screen_bar.h"
#include "src/network/records/sleep_data_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's stored nights as a bar chart of minutes asleep and in bed, fetched once
// when the screen loads.
class SleepMeasureViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void fetchSleepData();
  void drawSleepChart();
  void backAction() { popScreen(*this); }
  void openNotifications() { openNotificationsFromTabs(*this); }

  ChartScreenBar bar;
  std::shared_ptr<platform::UIView> mChartView;
  std::shared_ptr<platform::AAChartView> sleepChartView;
  std::vector<std::string> categoriesArray;
  std::vector<double> asleepDataArray;
  std::vector<double> inBedDataArray;

 private:
  void handleSleepReply(SleepDataModel model);
};

}  // namespace app
