#include "src/adverse_events/add_side_effect_view_controller.h"

#include <utility>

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
#include "src/components/submit_in_doubt.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

// The button of the alert that tells a step in doubt.
constexpr const char* kStepInDoubtButton = "OK";

}  // namespace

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
  std::weak_ptr<AddSideEffectViewController> weak = self;
  stateReads_ = std::make_shared<StateReads>([weak] {
    if (auto screen = weak.lock()) screen->readWhereItStands();
  });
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
    // Back from under the lock or another screen with a step in doubt: where the report stands
    // tells what became of it.
    // Only once it got no reply: while it is out, its own reply tells.
    if (stepKeys->awaitsARead()) readWhereItStands();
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
  if (rules.forwardOrBackward == "NONE") return readWhereItStands();
  const auto body = rules.requestBody();
  if (!body) return;
  takeStep<AddSideEffectViewController, AddSideEffectModel>(
      {.question = rules.indexQues,
       .answer = SideEffectQuestionnaire::answerCarried(*body),
       .forward = rules.forwardOrBackward == "TRUE"},
      whereItStands(), [body = *body](AddSideEffectViewController& screen) { screen.sendStep(body); });
}

WebApiType AddSideEffectViewController::stepRoute(const TextParameters& body) const {
  return rules.isFollowup ? WebApiType::SaveSideEffectFollowupQuestionare(body)
                          : WebApiType::SaveSideEffectQuestionare(body);
}

DecodeFunction<AddSideEffectModel> AddSideEffectViewController::stepDecoder() const {
  return rules.isFollowup ? &DataViewModel::decodeSideEffectFollowUpQuestion : &DataViewModel::decodeSideEffectQuestion;
}

WhereItStands<AddSideEffectViewController, AddSideEffectModel> AddSideEffectViewController::whereItStands() {
  std::weak_ptr<AddSideEffectViewController> weak = sharedAs<AddSideEffectViewController>();
  return {.read = routerStart(stepRoute(rules.readBody()), RouterSend::json),
          .decode = stepDecoder(),
          .standsOn = [weak](const AddSideEffectModel& reply) {
            auto self = weak.lock();
            return self ? self->rules.questionShown(reply) : std::nullopt;
          },
          // `takeStep` tells a change made since the step went.
          .show = [](AddSideEffectViewController& screen, const AddSideEffectModel& reply, const StepTaken& left) {
            screen.goOnFromRead(reply, screen.rules.readShows(reply, left, screen.hasShownStep));
          },
          .notTaken = [](AddSideEffectViewController& screen) { screen.noteStepToldLost(); },
          .inDoubtButton = kStepInDoubtButton};
}

void AddSideEffectViewController::sendStep(const TextParameters& body) {
  stepToldLost_.leaving(rules.indexQues);
  requestForScreen(
      sharedAs<AddSideEffectViewController>(), stepRoute(body), stepDecoder(),
      [](AddSideEffectViewController& screen, AddSideEffectModel reply) {
        screen.stepKeys->replyArrived();
        screen.stepToldLost_.answered();
        screen.takeReply([&screen, &reply] { screen.handleAnswerReply(reply); });
      },
      [](AddSideEffectViewController& screen, const RequestFailure& failure) {
        screen.leaveQuestion();
        screen.answerFailed(failure);
      },
      {.offlineTitle = std::nullopt, .submission = stepKeys->submission(), .stateReads = stateReads_});
}

// The opening request reads where the report stands, and so does the screen whenever a step is
// in doubt: under a step's key its other words would undo a step whose reply was lost.
void AddSideEffectViewController::readWhereItStands() {
  nameStepsByTheirEvent();
  auto stands = whereItStands();
  requestForScreen<AddSideEffectViewController, AddSideEffectModel>(
      sharedAs<AddSideEffectViewController>(), std::move(stands.read), std::move(stands.decode),
      [](AddSideEffectViewController& screen, AddSideEffectModel reply) {
        screen.stepKeys->replyArrived();
        const bool ownStepOut = screen.stepSent().has_value();
        screen.takeReply([&screen, &reply] { screen.takeWhereItStands(reply, screen.stepSent()); });
        // A "+" report learns its event from this read: a step an earlier screen left of it is kept so.
        screen.nameStepsByTheirEvent();
        if (!ownStepOut) screen.holdKeptStepAgainst(screen.whereItStands(), reply);
      },
      [](AddSideEffectViewController& screen, const RequestFailure& failure) {
        screen.leaveQuestion();
        screen.answerFailed(failure);
      },
      {.offlineTitle = std::nullopt, .stateReads = stateReads_, .readsState = true});
}

void AddSideEffectViewController::nameStepsByTheirEvent() {
  if (const auto name = rules.stepsKeptAs()) stepKeys->keptAs(*name);
}

// A read of where the report stands settles a step in doubt by the rule every questionnaire keeps:
// stored, the answer on screen changed since is told unsent, as before a step goes again.
void AddSideEffectViewController::takeWhereItStands(const AddSideEffectModel& reply, std::optional<StepTaken> left) {
  const SideEffectRead read = rules.readShows(reply, left, hasShownStep);
  if (!read.step.stored) return goOnFromRead(reply, read);
  showStepStored(read.step.changeNotSent, [this, &reply, &read] { goOnFromRead(reply, read); });
}

// Past the question a step left, the step was stored: what called it lost is taken back, and the
// report goes on from there, or ends where the step handed it in. On the same question the answer
// given since stays.
void AddSideEffectViewController::goOnFromRead(const AddSideEffectModel& reply, const SideEffectRead& read) {
  if (read.shown) stepToldLost_.settledBy(*read.shown);
  if (!read.shown) stepToldLost_.settledAsHandedIn();
  switch (read.action) {
    case SideEffectReadAction::endAsHandedIn:
      return showEnd(SideEffectQuestionnaire::savedMessage);
    case SideEffectReadAction::keepAnswer:
      return;
    case SideEffectReadAction::showReply:
      return handleAnswerReply(reply);
  }
}

// No reply told what became of a read, or one that could not be read, with no step of the screen's
// out: the step on screen stays, and the next read of where the report stands tells.
void AddSideEffectViewController::tellStepUnread() {
  const std::string title = inDoubtTitle(*this);
  withdrawAlert(title, inDoubtMessage, kStepInDoubtButton);
  showAlert(title, inDoubtMessage, kStepInDoubtButton);
  noteStepToldLost();
}

void AddSideEffectViewController::noteStepToldLost() {
  stepToldLost_.told(rules.indexQues, inDoubtTitle(*this), kStepInDoubtButton, inDoubtMessage);
}

// A refusal keeps the step on screen; a request whose outcome is unknown keeps it too, in doubt
// where a step was sent, and before any question has come Retry asks where the report stands.
void AddSideEffectViewController::answerFailed(const RequestFailure& failure) {
  if (failure.code) {
    showRefusal(failure.text);
    // Refused as too late, the step changed nothing: what the server holds comes next.
    if (hasShownStep && readsStateAfter(failure)) readWhereItStands();
    return;
  }
  // The decoder's own words for a reply with neither a step nor an error: the back end answered,
  // so this is a refusal, not a lost connection.
  if (failure.text == reply_texts::noDataFound || failure.text == reply_texts::unexpectedReply) {
    return showRefusal(failure.text);
  }
  platform::Log::debug("Adverse event answer: no reply read");
  if (!hasShownStep) return showRefusal(alertTitleForError(failure.text, ErrorTitleList::network));
  // A step with no reply: the back end may hold it, so where the report stands tells before a word
  // is said, as on every question screen.
  if (stepSent()) {
    return QuestionStepScreen::tellStepInDoubt<AddSideEffectViewController, AddSideEffectModel>(whereItStands());
  }
  tellStepUnread();
}

void AddSideEffectViewController::showRefusal(const std::string& title) {
  if (hasShownStep) return showAlert(title, "", "Retry");
  std::weak_ptr<AddSideEffectViewController> weak = sharedAs<AddSideEffectViewController>();
  offerFirstStepAgain(title, {progressLabel.get(), progressBar.get(), previousBtn.get()}, *backBtn, [weak] {
    if (auto self = weak.lock()) self->submitAnswer();
  });
}

void AddSideEffectViewController::handleAnswerReply(const AddSideEffectModel& reply) {
  if (reply.data && reply.data->information) platform::Log::debug("Adverse event step carries information");
  if (rules.applyReply(reply) == SideEffectReplyOutcome::end) return showEnd(rules.endMessage);
  showStep();
}

void AddSideEffectViewController::showEnd(const std::string& message) {
  std::weak_ptr<AddSideEffectViewController> weak = sharedAs<AddSideEffectViewController>();
  showAlertWithAction(rules.endTitle(), message, "OK", [weak] {
    if (auto self = weak.lock()) self->leave();
  });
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
