/*
 * Fetches the participant's nights once after loading and draws them as a bar chart. The reply is
 * decoded into a model, split into one list of categories and two of minutes, and handed to a
 * chart view placed inside a white container. The lists stay in the screen's fields, so the chart
 * can be drawn again without another request. When there is no participant, no night or no
 * successful reply, the container stays empty.
 */
#include "src/health/sleep_measure_view_controller.h"

#include "platform/foundation/log.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/health/stored_participant.h"
#include "src/health/chart_series.h"
#include "src/network/data_view_model.h"
#include "src/components/screen_request.h"

namespace app {

using platform::CGRect;

void SleepMeasureViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  bar = ChartScreenBar::build(*root, "Sleep Measures");
  mChartView = std::make_shared<platform::UIView>(CGRect{8, 126, 374, 480});
  mChartView->setAccessibilityIdentifier("mChartView");
  root->addSubview(mChartView);
}

void SleepMeasureViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  view()->setBackgroundColor(appOffWhite());
  mChartView->setBackgroundColor(platform::UIColor::white());
  auto self = sharedAs<SleepMeasureViewController>();
  bar.backButton->addTarget(self, &SleepMeasureViewController::backAction, platform::UIControlEventTouchUpInside);
  bar.bellButton->addTarget(self, &SleepMeasureViewController::openNotifications,
                            platform::UIControlEventTouchUpInside);
  // Comes last, so the container and the bar are ready before a reply can draw.
  fetchSleepData();
}

void SleepMeasureViewController::fetchSleepData() {
  const auto participant = storedParticipant();
  // Both ids go into the request, so without them none is sent.
  if (!participant) return;
  // A failure leaves the chart empty, without a word.
  requestForScreen<SleepMeasureViewController, SleepDataModel>(
      sharedAs<SleepMeasureViewController>(),
      routerStart(WebApiType::GetSleepInfo(participant->userId, participant->studyId), RouterSend::data),
      [](const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
         const ModelCallback<SleepDataModel>& callback) {
        // The decoder reports an error as a map of texts, while the request helper expects a
        // model, a refusal and a text. This step translates between the two.
        DataViewModel::decodeSleepInfo(body, response, failure,
                                       [callback](std::optional<SleepDataModel> model,
                                                  std::optional<std::map<std::string, std::string>> error) {
                                         if (!error) return callback(std::move(model), std::nullopt, std::nullopt);
                                         const auto text = error->find("error");
                                         // An error map without an "error" entry still counts as a
                                         // failure, with an empty text, rather than as a missing
                                         // model.
                                         callback(std::nullopt, std::nullopt, text != error->end() ? text->second : "");
                                       });
      },
      [](SleepMeasureViewController& screen, SleepDataModel model) { screen.handleSleepReply(std::move(model)); },
      [](SleepMeasureViewController&, const RequestFailure&) {}, {.offlineTitle = std::nullopt});
}

void SleepMeasureViewController::handleSleepReply(SleepDataModel model) {
  platform::Log::debug("Sleep nights received: " + std::to_string(model.data.size()));
  // An empty reply returns before the lists are touched, so no chart with bare axes is drawn.
  if (model.data.empty()) return;
  const auto series = sleepSeries(model);
  // The chart matches categories and bars by position, so the three lists are replaced together
  // from the same series.
  categoriesArray = series.categories;
  asleepDataArray = series.asleep;
  inBedDataArray = series.inBed;
  drawSleepChart();
}

void SleepMeasureViewController::drawSleepChart() {
  // The previous chart is taken out first; otherwise each redraw would stack another one on top.
  if (sleepChartView) sleepChartView->removeFromSuperview();
  const auto size = mChartView->frame().size;
  // Ten points smaller than the container each way: 374 by 480 gives a chart of 364 by 470.
  sleepChartView = std::make_shared<platform::AAChartView>(CGRect{0, 0, size.width - 10, size.height - 10});
  sleepChartView->setAccessibilityIdentifier("sleepChartView");
  mChartView->addSubview(sleepChartView);
  platform::AAChartModel model;
  model.chartType = "bar";
  model.title = "Sleep Measures";
  model.subtitle = "Date";
  model.categories = categoriesArray;
  model.yAxisTitle = "Time (in minutes)";
  model.series = {{"Asleep", "#023047", asleepDataArray}, {"In Bed", "#055881", inBedDataArray}};
  sleepChartView->aa_drawChartWithChartModel(model);
}

}  // namespace app
