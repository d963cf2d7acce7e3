#include "src/adverse_events/add_side_effect_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/components/screen_request.h"
#include "src/base/error_alert_title.h"
#include "src/components/step_failure.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void AddSideEffectViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  ScreenHeader header = makeScreenHeader("Adverse Event", "viewTitleLabel", HeaderBell::none);
  viewTitleLabel = header.title;
  backBtn = header.backButton;
  progressLabel = makeLabel(CGRect{24, 112, 342, 24}, "", "progressLabel");
  progressBar = std::make_shared<platform::UIProgressView>();
  progressBar->setFrame(CGRect{24, 142, 342, 6});
  questionTableView = std::make_shared<platform::UITableView>(CGRect{0, 160, 390, 580});
  questionTableView->setAccessibilityIdentifier("questionTableView");
  questionTableView->setBackgroundColor(UIColor::clear());
  previousBtn = makeButton(CGRect{24, 760, 160, 52}, "Previous", "previousBtn");
  nextBtn = makeButton(CGRect{206, 760, 160, 52}, "Next", "nextBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, progressLabel, progressBar, questionTableView, previousBtn, nextBtn}) {
    root->addSubview(child);
  }
}

void AddSideEffectViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpView();
  setUpTableView();
  rules.studyId = storedStudyId().value_or("0");
  auto self = sharedAs<AddSideEffectViewController>();
  backBtn->addTarget(self, &AddSideEffectViewController::backAction, platform::UIControlEventTouchUpInside);
  nextBtn->addTarget(self, &AddSideEffectViewController::nextBtnAction, platform::UIControlEventTouchUpInside);
  previousBtn->addTarget(self, &AddSideEffectViewController::previousBtnAction, platform::UIControlEventTouchUpInside);
}

void AddSideEffectViewController::prepareForTask(const TaskLaunchValues& values) {
  const std::string taskId = values.taskID.value_or("");
  rules.taskId = taskId.empty() ? "0" : taskId;
}

void AddSideEffectViewController::prepareWithPhoto(const SideEffectPhotoValues& values) {
  rules.isSkip = values.isSkip;
  rules.handInPhoto(values.photoFromPhotgraphModule, values.selectedImageFromPhotographModule);
}

void AddSideEffectViewController::setUpView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  viewTitleLabel->setFont(screenFont("Roboto-Bold", 20));
  viewTitleLabel->setTextColor(UIColor::white());
  for (const auto& button : {previousBtn, nextBtn}) {
    styleButton(*button, 8, appCyan(), UIColor::white());
    button->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  }
  progressLabel->setFont(screenFont("Roboto-Medium", 16));
  progressLabel->setTextColor(appNavy());
  progressBar->progressTintColor = appCyan();
}

void AddSideEffectViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (isTakingImage || isFetchingMed) {
    isTakingImage = false;
    isFetchingMed = false;
    return;
  }
  submitAnswer();
  progressLabel->setText(rules.progressText);
  progressBar->setProgress(rules.progress);
  previousBtn->setHidden(rules.previousHidden);
  updateNextButton();
}

void AddSideEffectViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  isFetchingMed = true;
}

void AddSideEffectViewController::updateNextButton() {
  const bool answered = rules.isAnswered();
  nextBtn->setBackgroundColor(answered ? appCyan() : appLightGray());
  nextBtn->setEnabled(answered);
}

void AddSideEffectViewController::goToNextQuestion() {
  if (!rules.canGoForward()) return;
  rules.forwardOrBackward = "TRUE";
  submitAnswer();
}

void AddSideEffectViewController::nextBtnAction() {
  leaveQuestion();
  goToNextQuestion();
}

void AddSideEffectViewController::previousBtnAction() {
  leaveQuestion();
  rules.forwardOrBackward = "FALSE";
  submitAnswer();
}

void AddSideEffectViewController::backAction() {
  leaveQuestion();
  leave();
}

void AddSideEffectViewController::leave() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void AddSideEffectViewController::submitAnswer() {
  const auto body = rules.requestBody();
  if (!body) return;
  const bool followUp = rules.isFollowup;
  auto route = followUp ? WebApiType::SaveSideEffectFollowupQuestionare(*body) : WebApiType::SaveSideEffectQuestionare(*body);
  // The opening request only reads where the report stands: under a step's key its other words
  // would undo a step whose reply was lost.
  const bool step = rules.forwardOrBackward != "NONE";
  requestForScreen(
      sharedAs<AddSideEffectViewController>(), route,
      followUp ? &DataViewModel::decodeSideEffectFollowUpQuestion : &DataViewModel::decodeSideEffectQuestion,
      [](AddSideEffectViewController& screen, AddSideEffectModel reply) {
        screen.stepKeys.replyArrived();
        screen.takeReply([&screen, &reply] { screen.handleAnswerReply(std::nullopt, reply); });
      },
      [](AddSideEffectViewController& screen, const RequestFailure& failure) {
        screen.leaveQuestion();
        screen.handleAnswerReply(failure, std::nullopt);
      },
      {.offlineTitle = std::nullopt, .submission = step ? stepKeys.submission() : nullptr});
}

// A failed request closes the questionnaire; a reply the back end refused keeps the step on screen
// so the participant can try again.
void AddSideEffectViewController::answerFailed(const RequestFailure& failure) {
  if (failure.code) return showRefusal(failure.text);
  // The decoder's own words for a reply with neither a step nor an error: the back end answered,
  // so this is a refusal, not a lost connection.
  if (failure.text == reply_texts::noDataFound || failure.text == reply_texts::unexpectedReply) {
    return showRefusal(failure.text);
  }
  platform::Log::debug("Adverse event answer not saved: " + failure.text);
  showAlert(alertTitleForError(failure.text, ErrorTitleList::network), "", "Retry");
  leave();
}

void AddSideEffectViewController::showRefusal(const std::string& title) {
  if (hasShownStep) return showAlert(title, "", "Retry");
  std::weak_ptr<AddSideEffectViewController> weak = sharedAs<AddSideEffectViewController>();
  offerFirstStepAgain(title, {progressLabel.get(), progressBar.get(), previousBtn.get()}, *backBtn, [weak] {
    if (auto self = weak.lock()) self->submitAnswer();
  });
}

void AddSideEffectViewController::handleAnswerReply(const std::optional<RequestFailure>& failure,
                                                    const std::optional<AddSideEffectModel>& reply) {
  if (failure || !reply) return answerFailed(failure.value_or(RequestFailure{.text = reply_texts::unexpectedReply}));
  if (reply->data && reply->data->information) platform::Log::debug("Adverse event step carries information");
  if (rules.applyReply(*reply) == SideEffectReplyOutcome::end) {
    std::weak_ptr<AddSideEffectViewController> weak = sharedAs<AddSideEffectViewController>();
    return showAlertWithAction(rules.endTitle(), rules.endMessage, "OK", [weak] {
      if (auto self = weak.lock()) self->leave();
    });
  }
  showStep();
}

void AddSideEffectViewController::showStep() {
  hasShownStep = true;
  progressLabel->setText(rules.progressText);
  progressLabel->setHidden(false);
  progressBar->setHidden(false);
  progressBar->setProgress(rules.progress);
  previousBtn->setHidden(rules.previousHidden);
  if (rules.nextTitle) nextBtn->setTitle(*rules.nextTitle, platform::UIControlStateNormal);
  questionTableView->reloadData();
  updateNextButton();
  if (!rules.storedPhotoName().empty() && !rules.photo(0)) loadStoredPhoto(rules.storedPhotoName());
}

// The photograph the event already has, shown in its slot; without it the question still counts
// as answered, so a failed fetch is only logged.
void AddSideEffectViewController::loadStoredPhoto(const std::string& name) {
  requestForScreen<AddSideEffectViewController, platform::Data>(
      sharedAs<AddSideEffectViewController>(), WebApiType::GetSideEffectPhoto({{"imagePath", name}}),
      [](const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure, const RawCallback& callback) {
        DataViewModel::passRawReply(body, failure, callback);
      },
      [](AddSideEffectViewController& screen, platform::Data bytes) {
        screen.rules.storedPhotoArrived(platform::UIImage::fromData(bytes));
        screen.questionTableView->reloadData();
      },
      [](AddSideEffectViewController&, const RequestFailure& failure) {
        platform::Log::debug("Stored adverse-event photograph not shown: " + failure.text);
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
}

}  // namespace app
