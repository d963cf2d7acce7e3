#include "src/surveys/survey_view_controller.h"

#include <cmath>
#include <numbers>

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/components/ques_table_view_cell.h"
#include "src/components/screen_header.h"
#include "src/components/screen_request.h"
#include "src/components/step_failure.h"
#include "src/network/step_names.h"
#include "src/network/data_view_model.h"
#include "src/base/error_alert_title.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/percent_answer.h"
#include "src/surveys/survey_task_rules.h"
#include "src/surveys/survey_thankyou_view_controller.h"

namespace app {

using platform::CGFloat;
using platform::CGRect;

namespace {

constexpr const char* kComeBackTitle = "Please come back when you have completed the home capillary blood draw.";
constexpr const char* kTooManyBlanksTitle = "No more than 1 question may be left blank to score this questionnaire.";
// Content taller than this scrolls; the scroll slider spans the overflow.
constexpr CGFloat kVisibleContentHeight = 800;

std::string counterText(std::int64_t count, std::int64_t total) {
  return "Question " + std::to_string(count) + " of " + std::to_string(total);
}

}  // namespace

void SurveyViewController::prepareForTask(const TaskLaunchValues& values) {
  surveyId = values.surveyId.value_or("");
  surveyTitle = values.surveyTitle.value_or("");
  isFlare = values.isFlare;
}

void SurveyViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  const ScreenHeader header = makeScreenHeader("", "titleLbl", HeaderBell::none, HeaderLook::survey);
  backBtn = header.backButton;
  titleLbl = header.title;
  progressLbl = makeLabel(CGRect{16, 112, 358, 24}, "", "progressLbl");
  progressView = std::make_shared<platform::UIProgressView>();
  progressView->setFrame(CGRect{16, 140, 358, 4});
  quesTableView = std::make_shared<platform::UITableView>(CGRect{0, 152, 382, 552});
  quesTableView->setAccessibilityIdentifier("quesTableView");
  scrollHidingView = std::make_shared<platform::UIView>(CGRect{382, 152, 6, 552});
  scrollSlider = std::make_shared<platform::UISlider>();
  informativeLbl = makeLabel(CGRect{24, 160, 342, 520}, "", "informativeLbl");
  informativeLbl->setHidden(true);
  previousBtn = makeButton(CGRect{16, 728, 170, 52}, "Previous", "previousBtn");
  nextBtn = makeButton(CGRect{204, 728, 170, 52}, "Next", "nextBtn");
  continueBtn = makeButton(CGRect{110, 728, 170, 52}, "Continue", "continueBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, progressLbl, progressView, quesTableView, scrollHidingView, scrollSlider, informativeLbl,
           previousBtn, nextBtn, continueBtn}) {
    root->addSubview(child);
  }
}

void SurveyViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupViews();
  setupTableView();
  auto self = sharedAs<SurveyViewController>();
  nextBtn->addTarget(self, &SurveyViewController::nextBtnAction, platform::UIControlEventTouchUpInside);
  continueBtn->addTarget(self, &SurveyViewController::continueBtnAction, platform::UIControlEventTouchUpInside);
  previousBtn->addTarget(self, &SurveyViewController::previousBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &SurveyViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  std::weak_ptr<SurveyViewController> weak = self;
  viewModel->stateReads = std::make_shared<StateReads>([weak] {
    if (auto screen = weak.lock()) screen->loadSurvey();
  });
}

void SurveyViewController::setupViews() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  view()->setBackgroundColor(platform::UIColor::white());
  viewModel->question.surveytitle = surveyTitle;
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(platform::UIColor::white());
  informativeLbl->setFont(screenFont("Roboto-Medium", 18));
  informativeLbl->setTextColor(appNavy());
  progressLbl->setFont(screenFont("Roboto-Regular", 16));
  progressLbl->setTextColor(appNavy());
  progressView->progressTintColor = appCyan();
  for (const auto& button : {previousBtn, nextBtn, continueBtn}) {
    styleButton(*button, 8, appCyan(), platform::UIColor::white());
    button->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  }
  backBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  scrollHidingView->setHidden(true);
}

void SurveyViewController::setupTableView() {
  quesTableView->rowHeight = platform::UITableView::automaticDimension;
  quesTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  quesTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(tableSource));
  quesTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(tableSource));
  for (const char* cell : {QuesTableViewCell::identifier, DichotomousTableViewCell::identifier,
                           CheckboxTableViewCell::identifier, OpenEndTableViewCell::identifier,
                           StepSliderTableViewCell::identifier, MCQTableViewCell::identifier,
                           ScaleTableViewCell::identifier}) {
    quesTableView->registerNib(platform::UINib::named(cell), cell);
  }
}

void SurveyViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  continueBtn->setHidden(true);
  nextBtn->setHidden(true);
  progressLbl->setHidden(true);
  progressView->setHidden(true);
  titleLbl->setText(surveyTitle);
  loadSurvey();
}

void SurveyViewController::loadSurvey() {
  viewModel->stepKeys.keptAs(surveyStepsKeptAs(surveyId, isFlare));
  sendStep(kOpeningDirection);
  progressLbl->setText(counterText(questionCount, totalQues));
  progressView->setHidden(false);
  progressLbl->setHidden(false);
  progressView->setProgress(static_cast<float>(questionCount) * 0.1f, false);
  previousBtn->setHidden(questionCount < 2);
}

void SurveyViewController::sendStep(const std::string& direction) {
  if (isFlare) return sendFlareAnswer(direction);
  sendAnswer(direction);
}

void SurveyViewController::sendAnswer(const std::string& direction) { postStep(direction, false); }

void SurveyViewController::sendFlareAnswer(const std::string& direction) { postStep(direction, true); }

void SurveyViewController::postStep(const std::string& direction, bool flare) {
  std::weak_ptr<SurveyViewController> weak = sharedAs<SurveyViewController>();
  viewModel->delegate = std::static_pointer_cast<SurveyQuesDelegate>(sharedAs<SurveyViewController>());
  tableSource->handleScroll = [weak](CGFloat offset) {
    if (auto self = weak.lock()) self->updateScrollSlider(offset);
  };
  if (direction == kOpeningDirection) return sendStepNow(direction, flare);
  takeStep<SurveyViewController, SurveyDataModel>(
      {.question = questionCount, .answer = viewModel->answerGiven(), .forward = direction != "FALSE"},
      whereItStands(flare),
      [direction, flare](SurveyViewController& screen) { screen.sendStepNow(direction, flare); });
}

WhereItStands<SurveyViewController, SurveyDataModel> SurveyViewController::whereItStands(bool flare) {
  return {.read = routerStart(viewModel->answerCall(surveyId, kOpeningDirection, flare), RouterSend::json),
          .decode = flare ? &DataViewModel::decodeFlareSurveyAnswerReply : &DataViewModel::decodeSurveyAnswerReply,
          .standsOn = &SurveyViewModel::questionNumberOf,
          .show = [](SurveyViewController& screen, const SurveyDataModel& reply, const StepTaken& left) {
            // The end of the survey is the step's that the read found stored.
            screen.isBackPress = !left.forward;
            screen.installReply(reply, false);
          }};
}

void SurveyViewController::sendStepNow(const std::string& direction, bool flare) {
  std::weak_ptr<SurveyViewController> weak = sharedAs<SurveyViewController>();
  const bool records = direction != kOpeningDirection;
  const auto finished = [weak, records](std::optional<RequestFailure> failure, std::optional<SurveyDataModel> reply) {
    auto self = weak.lock();
    if (!self) return;
    if (reply) {
      self->installReply(*reply, records);
      if (!records) self->holdKeptStepAgainst(self->whereItStands(self->isFlare), *reply);
      return;
    }
    self->leaveQuestion();
    if (failure) self->stepFailed(*failure, records);
  };
  if (records && hasShownStep) stepToldLost_.leaving(questionCount);
  if (flare) {
    viewModel->saveFlareSurveyAnswer(sharedAs<platform::UIViewController>(), surveyId, direction, finished);
  } else {
    viewModel->saveSurveyAnswer(sharedAs<platform::UIViewController>(), surveyId, direction, finished);
  }
}

void SurveyViewController::installReply(const SurveyDataModel& reply, bool records) {
  takeReply([this, &reply, records] {
    replyAnswersStep_ = records;
    if (records) stepToldLost_.answered();
    stepFinished(viewModel->applySurveyReply(reply));
  });
}

void SurveyViewController::stepFinished(const std::optional<std::string>& errorText) {
  quesTableView->reloadData();
  if (errorText) return showStepFailure(alertTitleForError(errorText, ErrorTitleList::network));
  stepToldLost_.settledBy(questionCount);
  quesTableView->scrollToRow({0, 0}, platform::UITableView::ScrollPosition::top, true);
  setupScrollSlider();
}

void SurveyViewController::stepFailed(const RequestFailure& failure, bool recordingStep) {
  quesTableView->reloadData();
  if (recordingStep && hasShownStep && failure.transport) {
    // No reply: the back end may hold the step, so where the survey stands tells before a word is
    // said, as on every question screen.
    auto where = whereItStands(isFlare);
    where.notTaken = [](SurveyViewController& screen) {
      screen.stepToldLost_.told(screen.questionCount, inDoubtTitle(screen), "OK", inDoubtMessage);
    };
    return tellStepInDoubt<SurveyViewController, SurveyDataModel>(std::move(where));
  }
  showStepFailure(stepAlertTitle(failure));
  // Refused as too late, the step changed nothing: the question the server holds comes next.
  if (hasShownStep && readsStateAfter(failure)) loadSurvey();
}

void SurveyViewController::showStepFailure(const std::string& title) {
  if (hasShownStep) return showAlert(title, "", "Retry");
  std::weak_ptr<SurveyViewController> weak = sharedAs<SurveyViewController>();
  offerFirstStepAgain(title, {progressLbl.get(), progressView.get()}, *backBtn, [weak] {
    if (auto self = weak.lock()) self->loadSurvey();
  });
}

void SurveyViewController::applyQuestionReply(std::int64_t count, bool isLast, const std::string& replyMessage,
                                              const std::string& replyInformation, std::int64_t total,
                                              std::int64_t skipped) {
  // A read (the unlock's) from the last question ends the survey only where it proves the last
  // step stored, told lost or still without its reply: the server shows another question then.
  if (replyAnswersStep_ || stepToldLost_.provesStored(questionCount, count)) checkEndOfSurvey(replyMessage);
  hasShownStep = true;
  questionCount = count;
  isLastQues = isLast;
  message = replyMessage;
  information = replyInformation;
  totalQues = total;
  skipCount = skipped;
  progressLbl->setText(counterText(questionCount, totalQues));
  progressView->setHidden(false);
  nextBtn->setTitle(isLast ? "Submit" : "Next", platform::UIControlStateNormal);
  if (replyInformation.empty()) {
    hideLoader(view());
    continueBtn->setHidden(true);
    nextBtn->setHidden(false);
  } else {
    informativeLbl->setText(replyInformation);
    informativeLbl->setHidden(false);
    for (const std::shared_ptr<platform::UIView>& hidden : std::initializer_list<std::shared_ptr<platform::UIView>>{
             quesTableView, scrollSlider, nextBtn, progressLbl, progressView}) {
      hidden->setHidden(true);
    }
    continueBtn->setHidden(false);
  }
  // A one-question survey offers Submit only once it is answered.
  if (questionCount == 1 && isLast) nextBtn->setHidden(true);
  progressView->setProgress(updateProgress(), false);
  previousBtn->setHidden(questionCount < 2);
}

// Runs before the reply's flags are stored, so it sees whether the request left the last question.
void SurveyViewController::checkEndOfSurvey(const std::string& replyMessage) {
  if (isLastQues != true) return;
  if (moveToHomeScreen) {
    isFromSideMenu = false;
    if (surveyTitle == kBloodDrawTitle) return showComeBackAlert();
    return leave();
  }
  if (isBackPress) return;
  if (isFlare) {
    isFromSideMenu = false;
    return leave();
  }
  hideLoader(view());
  pushScene<SurveyThankyouViewController>(*this, "Main", "SurveyThankyouViewController",
                                          [&replyMessage](SurveyThankyouViewController& thanks) {
                                            thanks.messageStr = replyMessage;
                                          });
}

float SurveyViewController::updateProgress() {
  progressLbl->setText(counterText(questionCount, totalQues));
  if (totalQues == 0) return 0;
  return static_cast<float>(questionCount) / static_cast<float>(totalQues);
}

bool SurveyViewController::settleTypedAnswer() {
  const std::size_t refusalsBefore = viewModel->question.refusals;
  if (leaveQuestion()) return true;
  // The field says why when its editing ends; a later press says it again.
  if (viewModel->question.refusals == refusalsBefore) showAlert(kPercentAlertTitle, "", "Ok");
  return false;
}

void SurveyViewController::nextAction() {
  if (!settleTypedAnswer()) return;
  isBackPress = false;
  if (isAnswred == true) {
    if (!isFlare && moveToHomeScreen) {
      isFromSideMenu = false;
      showComeBackAlert();
    } else {
      sendStep("TRUE");
    }
  } else if (skipCount > 0) {
    hideLoader(view());
    showAlert(kTooManyBlanksTitle, "", "OK");
  } else {
    sendStep("TRUE");
  }
  showQuestionViews();
  if (isLastQues.value_or(true)) return;
  previousBtn->setHidden(questionCount < 2);
  setNextTitle();
}

void SurveyViewController::showQuestionViews() {
  for (const std::shared_ptr<platform::UIView>& shown : std::initializer_list<std::shared_ptr<platform::UIView>>{
           quesTableView, scrollSlider, progressLbl, progressView}) {
    shown->setHidden(false);
  }
  informativeLbl->setHidden(true);
}

void SurveyViewController::setNextTitle() {
  nextBtn->setTitle(questionCount == totalQues ? "Submit" : "Next", platform::UIControlStateNormal);
}

void SurveyViewController::continueAction() {
  leaveQuestion();
  continueBtn->setHidden(true);
  sendStep("TRUE");
  showQuestionViews();
  nextBtn->setHidden(false);
}

void SurveyViewController::previousAction() {
  if (!settleTypedAnswer()) return;
  isBackPress = true;
  if (questionCount == 1) return previousBtn->setHidden(true);
  if (questionCount < 1) return;
  previousBtn->setHidden(false);
  sendStep("FALSE");
  setNextTitle();
}

void SurveyViewController::backBtnAction() {
  leaveQuestion();
  isFromSideMenu = false;
  leave();
}

void SurveyViewController::setAnswered(bool answered) {
  isAnswred = answered;
  if (answered && questionCount == 1 && isLastQues == true) nextBtn->setHidden(false);
}

void SurveyViewController::checkBloodDrawAnswer(const std::string& choice) {
  std::string lowered = choice;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  moveToHomeScreen = isBloodDrawTitle(surveyTitle) && lowered == "no";
}

void SurveyViewController::showComeBackAlert() {
  std::weak_ptr<SurveyViewController> weak = sharedAs<SurveyViewController>();
  showAlertWithAction(kComeBackTitle, "", "OK", [weak] {
    if (auto self = weak.lock()) self->leave();
  });
}

void SurveyViewController::leave() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SurveyViewController::setupScrollSlider() {
  scrollSlider->setTransform(platform::CGAffineTransform::rotation(std::numbers::pi / 2));
  scrollSlider->setThumbImage(nullptr, platform::UIControlStateNormal);
  const CGRect host = scrollHidingView->frame();
  scrollSlider->setFrame(host);
  scrollSlider->setMinimumValue(0);
  const CGFloat content = quesTableView->contentSize().height;
  if (content > kVisibleContentHeight) {
    scrollSlider->setMaximumValue(static_cast<float>(content - kVisibleContentHeight));
  } else {
    scrollSlider->setMaximumValue(1.0f);
    scrollSlider->setValue(0.9f);
  }
}

void SurveyViewController::updateScrollSlider(CGFloat offset) {
  const CGFloat content = quesTableView->contentSize().height;
  scrollSlider->setMaximumValue(content > kVisibleContentHeight ? static_cast<float>(content - kVisibleContentHeight)
                                                                : 1.0f);
  scrollSlider->setValue(static_cast<float>(offset));
}

}  // namespace app
