/*
 * Draws the stored daily activity as a line chart, with a segmented control to switch between four
 * measures. Loading the screen builds the views, fills the control and sends one request; the
 * reply is kept in dataModel and the steps are drawn from it. Choosing a segment later redraws
 * from that kept model without asking the network again. The order of the segment titles and the
 * order of the chart builders must agree, since only the index connects them.
 */
#include "src/health/physical_activity_view_controller.h"

#include <iterator>

#include "platform/foundation/log.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/health/stored_participant.h"
#include "src/network/data_view_model.h"
#include "src/components/screen_request.h"

namespace app {

using platform::CGRect;

namespace {
// The phone's small system font size.
constexpr platform::CGFloat kSmallSystemFontSize = 12;
}  // namespace

void PhysicalActivityViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  bar = ChartScreenBar::build(*root, "Physical Activity");
  segmentControl = std::make_shared<platform::UISegmentedControl>();
  segmentControl->setFrame(CGRect{8, 126, 374, 56});
  segmentControl->setAccessibilityIdentifier("segmentControl");
  // The control ends at 182 (126 + 56), which leaves a gap of 14 above the card. The chart inside
  // uses the card's own coordinates and so starts at 0, 0.
  mChartOuterView = std::make_shared<platform::UIView>(CGRect{8, 196, 374, 420});
  // The card holds the whole chart: nothing scrolled or drawn past its edges shows.
  mChartOuterView->setClipsToBounds(true);
  lineChart = std::make_shared<LineChart>(CGRect{0, 0, 374, 420});
  lineChart->setAccessibilityIdentifier("lineChart");
  mChartOuterView->addSubview(lineChart);
  root->addSubview(segmentControl);
  root->addSubview(mChartOuterView);
}

void PhysicalActivityViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  view()->setBackgroundColor(appOffWhite());
  mChartOuterView->setBackgroundColor(platform::UIColor::white());
  auto self = sharedAs<PhysicalActivityViewController>();
  bar.backButton->addTarget(self, &PhysicalActivityViewController::backAction, platform::UIControlEventTouchUpInside);
  bar.bellButton->addTarget(self, &PhysicalActivityViewController::openNotifications,
                            platform::UIControlEventTouchUpInside);
  setUpSegments();
  fetchActivityData();
  segmentControl->addTarget(self, &PhysicalActivityViewController::segmentSelected,
                            platform::UIControlEventValueChanged);
}

void PhysicalActivityViewController::setUpSegments() {
  int index = 0;
  // The index counts up from 0 in the order of these titles, and segmentSelected uses the same
  // numbers to pick the chart. A title added or moved here needs the same change in the table
  // there.
  for (const char* title : {"Daily Steps", "Duration of Exercise in minutes", "Move", "Stand Hours"}) {
    segmentControl->insertSegment(std::string(title), index++);
  }
  segmentControl->setBackgroundColor(platform::UIColor::white());
  // Three segments in view, the rest reached sideways; whole titles; a 1-pt bar in the header's
  // colour ("chat_header_color") under the chosen one.
  platform::UISegmentedControl::ScrollingStyle style;
  style.visibleSegments = 3;
  style.titleLines = 0;
  style.indicatorHeight = 1;
  style.indicatorColor = appCyan();
  segmentControl->setScrollingStyle(style);
  platform::NSTextAttributes attributes;
  attributes.font = platform::UIFont::systemFont(kSmallSystemFontSize);
  attributes.foregroundColor = platform::UIColor::black();
  // The titles look alike in all three states, so the bar under the chosen segment is what marks
  // it.
  for (auto state : {platform::UIControlStateNormal, platform::UIControlStateSelected,
                     platform::UIControlStateHighlighted}) {
    segmentControl->setTitleTextAttributes(attributes, state);
  }
  // Selects the steps segment, the measure handleActivityReply draws.
  segmentControl->setSelectedSegmentIndex(0);
}

void PhysicalActivityViewController::fetchActivityData() {
  const auto participant = storedParticipant();
  // Without a stored participant no request is sent, dataModel stays empty and the chart gets no
  // entries.
  if (!participant) return;
  requestForScreen(
      sharedAs<PhysicalActivityViewController>(), WebApiType::GetAppleHeathInfo(participant->userId, participant->studyId),
      &DataViewModel::decodeAppleHealthInfo,
      [](PhysicalActivityViewController& screen, DataModel model) {
        screen.handleActivityReply(std::nullopt, std::move(model));
      },
      [](PhysicalActivityViewController& screen, const RequestFailure& failure) {
        screen.handleActivityReply(failure.text, std::nullopt);
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

void PhysicalActivityViewController::handleActivityReply(const std::optional<std::string>& errorText,
                                                         std::optional<DataModel> model) {
  // A failed request shows no alert: the text goes to the log, and dataModel stays empty, so
  // choosing a segment draws nothing.
  if (!model) return platform::Log::info("err-" + errorText.value_or(""));
  // Kept for the other segments, and stored before drawing because drawChart reads it from here.
  dataModel = std::move(model);
  drawStepsChart();
}

void PhysicalActivityViewController::segmentSelected() {
  const int index = segmentControl->selectedSegmentIndex();
  platform::Log::info("Selected item: " + std::to_string(index));
  using Builder = void (PhysicalActivityViewController::*)();
  // The position is the segment's index: index 2, titled "Move", calls drawMoveChart.
  static constexpr Builder builders[] = {&PhysicalActivityViewController::drawStepsChart,
                                         &PhysicalActivityViewController::drawExerciseChart,
                                         &PhysicalActivityViewController::drawMoveChart,
                                         &PhysicalActivityViewController::drawStandChart};
  // The lower bound also covers the control's -1 for no selection; indexes outside the table are
  // ignored.
  if (index >= 0 && index < static_cast<int>(std::size(builders))) (this->*builders[index])();
}

void PhysicalActivityViewController::drawChart(ActivityMeasure measure) {
  // Empty until a reply has been decoded, so a segment chosen before then leaves the chart as it
  // is.
  if (!dataModel) return;
  // A reply without days is told apart from no reply at all: here the participant gets an alert,
  // and it comes up again for every segment chosen.
  if (dataModel->data.empty()) return showAlert(noDataTitle, noDataMessage, "Ok");
  lineChart->setDataEntries(activitySeries(*dataModel, measure));
  lineChart->setNeedsLayout();
  lineChart->isCurved = true;
}

}  // namespace app
