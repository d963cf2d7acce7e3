#include "src/home/eczema_surveys_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "platform/ui/storyboard.h"
#include "src/base/error_alert_title.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_routing.h"
#include "src/app/participant_header.h"
#include "src/components/screen_request.h"
#include "src/components/scroll_slider.h"
#include "src/home/surveys_list_table_view_cell.h"
#include "src/base/task_launch.h"
#include "src/home/task_rules.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void EczemaSurveysViewController::loadView() {
  auto top = makeHeaderScreen("Your study surveys");
  adoptHeaderScreen(*this, top);
  const auto& root = top.root;
  bgView = std::make_shared<platform::UIView>(CGRect{0, 172, 390, 672});
  surveyTableView = std::make_shared<platform::UITableView>(CGRect{10, 180, 358, 581});
  surveyTableView->setAccessibilityIdentifier("surveyTableView");
  surveyTableView->setBackgroundColor(UIColor::clear());
  scrollHidingView = makeScrollStrip(CGRect{368, 180, 22, 581}, scrollSlider);
  noDataFoundLbl = makeEmptyStateLabel("You don\u2019t have any surveys yet");
  noDataFoundLbl->setHidden(true);
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bgView, surveyTableView, scrollHidingView, noDataFoundLbl}) {
    root->addSubview(child);
  }
}

void EczemaSurveysViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Pushed from the home screen: Back beside the menu button returns there.
  addBackButton(sharedAs<EczemaSurveysViewController>())->setFrame(platform::CGRect{96, 52, 70, 30});
  auto self = sharedAs<EczemaSurveysViewController>();
  sideMenuBtn->addTarget(self, &EczemaSurveysViewController::sideMenuBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &EczemaSurveysViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
  std::weak_ptr<EczemaSurveysViewController> weak = self;
  viewModel->reloadScreen = [weak](const auto& surveyId, const auto& name) {
    if (auto screen = weak.lock()) screen->openSurvey(surveyId, name);
  };
  viewModel->handleScroll = [weak](double offset) {
    if (auto screen = weak.lock()) screen->syncScrollSlider(offset);
  };
}

void EczemaSurveysViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setupSurveyTable();
  fetchSurveyList();
  setupHeader();
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
}

void EczemaSurveysViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  setupSurveyTable();
  fetchSurveyList();
  setupHeader();
}

void EczemaSurveysViewController::setupSurveyTable() {
  surveyTableView->estimatedRowHeight = 100;
  surveyTableView->rowHeight = platform::UITableView::automaticDimension;
  surveyTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  surveyTableView->setDelegate(surveyRows);
  surveyTableView->setDataSource(surveyRows);
  surveyTableView->registerNib(platform::UINib::named(SurveysListTableViewCell::nibName),
                               SurveysListTableViewCell::nibName);
}

void EczemaSurveysViewController::fetchSurveyList() {
  requestForScreen(
      sharedAs<EczemaSurveysViewController>(), WebApiType::GetSurveyList(), &DataViewModel::decodeSurveyList,
      [](EczemaSurveysViewController& screen, EczemaSurveyDataModel reply) {
        screen.handleSurveyListReply(std::nullopt, std::move(reply.data));
      },
      [](EczemaSurveysViewController& screen, const RequestFailure& failure) {
        screen.handleSurveyListReply(failure.text, std::nullopt);
      },
      {.send = RouterSend::data});
}

void EczemaSurveysViewController::handleSurveyListReply(const std::optional<std::string>& message,
                                                        const std::optional<EczemaSurveyModel>& reply) {
  if (message || !reply) {
    return showAlert(alertTitleForError(message.value_or(reply_texts::unexpectedReply), ErrorTitleList::network), "",
                     "Retry");
  }
  for (const SurveyList& survey : reply->list.value_or(std::vector<SurveyList>{})) {
    if (survey.surveyStatus == "completed" && survey.surveyTrueID) {
      taskHandedIn(survey.surveyName.value_or(""), std::to_string(*survey.surveyTrueID), false);
    }
  }
  viewModel->groupSurveysByStatus(*reply);
  const bool hasSurveys = reply->list && !reply->list->empty();
  noDataFoundLbl->setHidden(hasSurveys);
  surveyTableView->setHidden(!hasSurveys);
  if (!hasSurveys) return;
  std::weak_ptr<EczemaSurveysViewController> weak = sharedAs<EczemaSurveysViewController>();
  platform::RunLoop::main().post([weak] {
    if (auto self = weak.lock()) {
      self->surveyTableView->reloadData();
      self->setupScrollSlider();
    }
  });
}

void EczemaSurveysViewController::setupHeader() {
  if (!applyParticipantHeader({imageShadowView, userImageView, usernameLbl, welcomeLbl}, 17)) return;
  bgView->setBackgroundColor(appOffWhite());
}

void EczemaSurveysViewController::setupScrollSlider() {
  app::setupScrollSlider(*scrollSlider, *scrollHidingView, *surveyTableView);
}

void EczemaSurveysViewController::syncScrollSlider(double offset) {
  app::syncScrollSlider(*scrollSlider, *surveyTableView, offset);
}

void EczemaSurveysViewController::openSurvey(const std::optional<std::string>& surveyId,
                                             const std::optional<std::string>& name) {
  hideLoader(view());
  const std::string id = surveyId.value_or("0");
  if (id.empty()) return;
  TaskLaunchValues values;
  values.surveyId = id;
  // The list opens only surveys whose titles the task routing knows.
  if (name) {
    if (auto route = routeForTask(*name, SegmentType::Pending)) values.surveyTitle = route->surveyTitle;
  }
  pushScene<TaskLaunchTarget>(*this, "Main", "SurveyViewController",
                              [&values](TaskLaunchTarget& target) { target.prepareForTask(values); });
}

void EczemaSurveysViewController::sideMenuBtnAction() {
  presentSideMenu(*this, std::static_pointer_cast<SideBarViewControllerDelegate>(sharedAs<EczemaSurveysViewController>()));
}

void EczemaSurveysViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  BaseViewController::didSelectSideMenuItem(row);
}

void EczemaSurveysViewController::notificationBtnAction() { pushScene(*this, "Main", "NotificationsViewController"); }

}  // namespace app
