#include "src/surveys/survey_thankyou_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/components/screen_header.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/base/error_alert_title.h"
#include "src/surveys/survey_task_rules.h"
#include "src/surveys/survey_view_controller.h"

namespace app {

using platform::CGRect;

void SurveyThankyouViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  const ScreenHeader header = makeScreenHeader("", "titleLbl", HeaderBell::none, HeaderLook::survey);
  backBtn = header.backButton;
  titleLbl = header.title;
  thankuImg = std::make_shared<platform::UIImageView>(CGRect{145, 160, 100, 100});
  thankuImg->setImage(platform::UIImage::named("survey-thank-you"));
  thankuLbl = makeLabel(CGRect{24, 290, 342, 120}, "", "thankuLbl");
  thankuLbl->setTextAlignment(platform::NSTextAlignment::center);
  otherLbl = makeLabel(CGRect{24, 420, 342, 40}, "", "otherLbl");
  activityIndicator =
      std::make_shared<platform::UIActivityIndicatorView>(platform::UIActivityIndicatorView::Style::large);
  activityIndicator->setFrame(CGRect{175, 470, 40, 40});
  yesBtn = makeButton(CGRect{45, 530, 300, 52}, "Next Survey", "yesBtn");
  noBtn = makeButton(CGRect{45, 600, 300, 52}, "Go To Home Screen", "noBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, thankuImg, thankuLbl, otherLbl, activityIndicator, yesBtn, noBtn}) {
    root->addSubview(child);
  }
}

void SurveyThankyouViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupThankYou();
  auto self = sharedAs<SurveyThankyouViewController>();
  yesBtn->addTarget(self, &SurveyThankyouViewController::yesBtnAction, platform::UIControlEventTouchUpInside);
  noBtn->addTarget(self, &SurveyThankyouViewController::noBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &SurveyThankyouViewController::backBtnAction, platform::UIControlEventTouchUpInside);
}

void SurveyThankyouViewController::setupThankYou() {
  view()->setBackgroundColor(platform::UIColor::white());
  titleLbl->setText("Thanks For Survey");
  backBtn->setHidden(true);
  otherLbl->setHidden(true);
  yesBtn->setHidden(false);
  thankuLbl->setText(messageStr.empty() ? "Thank you for completing the survey." : messageStr);
  activityIndicator->startAnimating();
  std::weak_ptr<SurveyThankyouViewController> weak = sharedAs<SurveyThankyouViewController>();
  platform::RunLoop::main().postAfter(kLookupDelay, [weak] {
    if (auto self = weak.lock()) self->lookUpTaskList();
  });
  thankuLbl->setFont(screenFont("Roboto-Regular", 20));
  thankuLbl->setTextColor(appNavy());
  otherLbl->setFont(screenFont("Roboto-Regular", 17));
  otherLbl->setTextColor(appNavy());
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(platform::UIColor::white());
  styleButton(*yesBtn, 8, platform::UIColor::lightGray(), platform::UIColor::white());
  yesBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 18));
  styleButton(*noBtn, 8, appCyan(), platform::UIColor::white());
  noBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 18));
  noBtn->setTitle("Go To Home Screen", platform::UIControlStateNormal);
}

// Every outcome ends the waiting: a list, an error alert, or no usable reply at all.
void SurveyThankyouViewController::lookUpTaskList() {
  // The screen's own activity indicator shows the wait; no loader.
  requestForScreen(
      sharedAs<SurveyThankyouViewController>(), WebApiType::GetSurveyList(), &DataViewModel::decodeSurveyList,
      [](SurveyThankyouViewController& screen, EczemaSurveyDataModel model) {
        if (!model.data.list) return screen.stopWaiting(false);
        screen.taskList = std::move(*model.data.list);
        screen.chooseNextSurvey();
      },
      [](SurveyThankyouViewController& screen, const RequestFailure& failure) {
        if (failure.empty) return screen.stopWaiting(false);
        screen.taskListFailed(failure.text);
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
}

void SurveyThankyouViewController::taskListFailed(const std::string& errorText) {
  stopWaiting(false);
  showAlert(alertTitleForError(errorText, ErrorTitleList::network), "", "Retry");
}

void SurveyThankyouViewController::chooseNextSurvey() {
  nextSurvey = firstCurrentSurvey(taskList);
  if (nextSurvey) {
    styleButton(*yesBtn, 8, appCyan(), platform::UIColor::white());
    yesBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 18));
    yesBtn->setTitle("Go To Next Survey", platform::UIControlStateNormal);
  }
  stopWaiting(nextSurvey.has_value());
}

void SurveyThankyouViewController::stopWaiting(bool offerNext) {
  yesBtn->setHidden(!offerNext);
  activityIndicator->stopAnimating();
  activityIndicator->setHidden(true);
}

void SurveyThankyouViewController::openNextSurvey() {
  if (!nextSurvey) return;
  const SurveyList next = *nextSurvey;
  pushScene<SurveyViewController>(*this, "Main", "SurveyViewController", [&next](SurveyViewController& survey) {
    survey.surveyId = std::to_string(next.surveyTrueID.value_or(0));
    survey.surveyTitle = surveyDisplayTitle(next.surveyName);
  });
}

void SurveyThankyouViewController::noBtnAction() { returnToScene(*this, "Main", "HomeViewController"); }

}  // namespace app
