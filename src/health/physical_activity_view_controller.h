#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/view_controller.h"
#include "src/components/line_chart.h"
#include "src/health/chart_screen_bar.h"
#include "src/health/chart_series.h"
#include "src/network/records/data_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's stored daily activity as a line chart, one measure at a time, chosen with
// a segmented control. The days are fetched once, when the screen loads.
class PhysicalActivityViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  static constexpr const char* noDataTitle = "No data found";
  static constexpr const char* noDataMessage = "No data is found for Physical Activity in your account.";

  void loadView() override;
  void viewDidLoad() override;

  void setUpSegments();
  void fetchActivityData();
  void segmentSelected();
  void drawStepsChart() { drawChart(ActivityMeasure::steps); }
  void drawExerciseChart() { drawChart(ActivityMeasure::exercise); }
  void drawMoveChart() { drawChart(ActivityMeasure::move); }
  void drawStandChart() { drawChart(ActivityMeasure::stand); }
  void backAction() { popScreen(*this); }
  void openNotifications() { openNotificationsFromTabs(*this); }

  ChartScreenBar bar;
  std::shared_ptr<platform::UIView> mChartOuterView;
  std::shared_ptr<LineChart> lineChart;
  std::shared_ptr<platform::UISegmentedControl> segmentControl;
  std::optional<DataModel> dataModel;

 private:
  // The reply's outcome: a text is only logged; a model is kept and its steps drawn.
  void handleActivityReply(const std::optional<std::string>& errorText, std::optional<DataModel> model);
  void drawChart(ActivityMeasure measure);
};

}  // namespace app
