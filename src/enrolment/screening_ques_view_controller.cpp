/*
 * Runs the screening questionnaire one question at a time. Each appearance first reads the study
 * list: a screening already decided opens its destination, and otherwise the current question is
 * asked for with "NONE". Next and Previous go through takeStep with "TRUE" or "FALSE", and replies
 * come back through questionResultHandler to handleQuestionResult, which leads to a question, an
 * outcome or an alert. The step keys in the view model are shared by these paths, and
 * isSubmitting_ marks a step sent from the last question until its result is known.
 */
#include "src/enrolment/screening_ques_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/nib.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/components/ques_table_view_cell.h"
#include "src/enrolment/scroll_indicator.h"
#include "src/enrolment/study_routing.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/enrolment/thankyou_screen_view_controller.h"
#include "src/components/scroll_slider.h"
#include "src/network/reply_texts.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/slider_table_view_cell.h"
#include "src/network/idempotency_key.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void ScreeningQuesViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  const ScreenHeader header = makeScreenHeader("Screening Questions", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  titleLbl = header.title;
  progressLbl = makeLabel(CGRect{16, 112, 358, 24}, "", "progressLbl");
  progressView = std::make_shared<platform::UIProgressView>();
  progressView->setFrame(CGRect{16, 140, 358, 4});
  quesTableView = std::make_shared<platform::UITableView>(CGRect{0, 152, 362, 552});
  quesTableView->setAccessibilityIdentifier("quesTableView");
  scrollHidingView = makeScrollStrip(CGRect{366, 152, 6, 552}, scrollSlider);
  previousBtn = makeButton(CGRect{16, 728, 170, 52}, "Previous", "previousBtn");
  nextBtn = makeButton(CGRect{204, 728, 170, 52}, "Next", "nextBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, progressLbl, progressView, quesTableView, scrollHidingView, previousBtn, nextBtn}) {
    root->addSubview(child);
  }
}

void ScreeningQuesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupView();
  setupTableView();
  auto self = sharedAs<ScreeningQuesViewController>();
  nextBtn->addTarget(self, &ScreeningQuesViewController::nextBtnAction, platform::UIControlEventTouchUpInside);
  previousBtn->addTarget(self, &ScreeningQuesViewController::previousBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &ScreeningQuesViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  // The callback is stored in the view model that this screen uses, so it holds the screen weakly
  // and does not keep it alive.
  std::weak_ptr<ScreeningQuesViewController> weak = self;
  // A screen the participant has left for the outcome, or that the lock covers, reads nothing now:
  // it reads where it stands when it shows again.
  viewModel->stateReads = std::make_shared<StateReads>([weak] {
    auto screen = weak.lock();
    if (!screen) return;
    const Appearance shown = screen->appearance();
    if (shown == Appearance::appeared || shown == Appearance::appearing) screen->loadFirstQuestion();
  });
}

void ScreeningQuesViewController::setupView() {
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(UIColor::white());
  progressLbl->setFont(screenFont("Roboto-Regular", 16));
  progressLbl->setTextColor(appNavy());
  progressView->progressTintColor = appCyan();
  for (const auto& button : {previousBtn, nextBtn}) {
    styleButton(*button, 8, appCyan(), UIColor::white());
    button->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  }
  backBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
}

void ScreeningQuesViewController::setupTableView() {
  quesTableView->rowHeight = platform::UITableView::automaticDimension;
  quesTableView->estimatedRowHeight = 100;
  quesTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  // The rows come from screeningRows, not from this class, which keeps only the frame around the
  // table.
  quesTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(screeningRows));
  quesTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(screeningRows));
  for (const char* cell :
       {QuesTableViewCell::identifier, DichotomousTableViewCell::identifier, CheckboxTableViewCell::identifier,
        OpenEndTableViewCell::identifier, SliderTableViewCell::identifier, MCQTableViewCell::identifier,
        StepSliderTableViewCell::identifier, ScaleTableViewCell::identifier}) {
    // The identifier is both the nib's name and the reuse identifier, so a new kind of cell needs
    // the two to match and an entry in this list.
    quesTableView->registerNib(platform::UINib::named(cell), cell);
  }
}

void ScreeningQuesViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Next goes off on every appearance, because the question on view is about to be read again.
  setNextButtonEnabled(false);
  loadFirstQuestion();
}

// Redraws the progress from the fields already held, then asks where the screening stands. It does
// not go back to question one: a screen that shows again at question 4 keeps 4 until a reply says
// otherwise.
void ScreeningQuesViewController::loadFirstQuestion() {
  updateProgressLabel();
  progressView->setHidden(false);
  // A provisional bar of one tenth per question, used until a reply brings the real total.
  // Question 3 shows 0.3 here, and applyQuestionReply then makes it 0.25 if there are 12
  // questions.
  progressView->setProgress(static_cast<float>(questionCount) * 0.1f);
  previousBtn->setHidden(questionCount < 2);
  readStandingThenAsk();
}

void ScreeningQuesViewController::readStandingThenAsk() {
  // A Submit still out is answered by what this read finds: a reply to it that comes later is
  // stale, and the question the read brings is no outcome.
  isSubmitting_ = false;
  // The keys are tied to the stored study before the read goes out, since its reply asks them
  // whether a step is in doubt.
  if (const auto studyId = storedStudyId()) viewModel->stepKeys.keptAs(screeningKeptAs(*studyId));
  // Without a list to read, the step is asked for all the same: the back end takes no answer to
  // a screening it holds as handed in.
  requestForScreen(
      sharedAs<ScreeningQuesViewController>(), WebApiType::FetchAllStudy(), &DataViewModel::decodeStudyList,
      [](ScreeningQuesViewController& screen, const StudyDataModel& studies) {
        const auto decided = decidedScreening(studies, storedStudyId().value_or(""), storedShowWaitingScreen());
        if (decided) {
          screen.stepToldLost_.settledAsHandedIn();
          // The screen's own step in doubt went with it.
          if (screen.viewModel->stepKeys.isInDoubt()) screen.viewModel->stepKeys.replyArrived();
          // Returning here keeps a decided screening from also being asked for a question.
          return openStudyDestination(screen, *decided);
        }
        screen.fetchQuestion("NONE");
      },
      [](ScreeningQuesViewController& screen, const RequestFailure&) { screen.fetchQuestion("NONE"); },
      {.send = RouterSend::data,
       .offlineTitle = std::nullopt,
       .loaderLabel = std::nullopt,
       .stateReads = viewModel->stateReads,
       .readsState = true});
}

// Returns false only when no study is stored, after an alert, and the button actions then leave
// isSubmitting_ and the Previous button as they were. True means the step was handed on, not that
// the back end accepted it.
bool ScreeningQuesViewController::fetchQuestion(const std::string& forward) {
  const auto studyId = storedStudyId();
  if (!studyId) {
    showAlert(reply_texts::noStudySelected, "", "OK");
    return false;
  }
  viewModel->delegate = std::static_pointer_cast<ScreeningQuesDelegate>(sharedAs<ScreeningQuesViewController>());
  std::weak_ptr<ScreeningQuesViewController> weak = sharedAs<ScreeningQuesViewController>();
  viewModel->handleScroll = [weak](double offset) {
    if (auto screen = weak.lock()) screen->scrollIndicatorMoved(offset);
  };
  // "NONE" records no answer, so it is sent directly, without takeStep and its look-up of where
  // the screening stands.
  if (forward == "NONE") {
    sendQuestionStep(*studyId, forward);
    return true;
  }
  // The step carries the question being left, not the one being asked for: Next on question 4
  // gives question 4, its answer and forward true, while Previous gives the same with forward
  // false.
  takeStep<ScreeningQuesViewController, ScreenQuesDataModel>(
      {.question = questionCount, .answer = viewModel->answerGiven(), .forward = forward != "FALSE"},
      whereItStands(*studyId), [studyId = *studyId, forward](ScreeningQuesViewController& screen) {
        screen.sendQuestionStep(studyId, forward);
      });
  return true;
}

// Sends the step and ties its reply to a handler that knows whether an answer was being recorded,
// which is the case for "TRUE" and "FALSE" but not for "NONE".
void ScreeningQuesViewController::sendQuestionStep(const std::string& studyId, const std::string& forward) {
  viewModel->submitAnswer(sharedAs<ScreeningQuesViewController>(), studyId, forward,
                          questionResultHandler(forward != "NONE"));
}

// Bundles what the step helpers need to find out whether a step was stored: a call to read the
// current question, a way to get its number, and what to do in either case. The call uses "NONE",
// so looking does not record another step.
WhereItStands<ScreeningQuesViewController, ScreenQuesDataModel> ScreeningQuesViewController::whereItStands(
    const std::string& studyId) {
  return {.read = routerStart(viewModel->answerCall(studyId, "NONE"), RouterSend::json),
          .decode = &DataViewModel::decodeScreeningQuestion,
          .standsOn = &ScreeningQuesViewModel::questionNumberOf,
          .show = [](ScreeningQuesViewController& screen, const ScreenQuesDataModel& reply, const StepTaken& left) {
            // A step forward from the last question, found stored, handed the screening in.
            screen.isSubmitting_ = left.forward && screen.isLastQues == true;
            // The reply came from a read, so its handler gets false. The flag has to be set before
            // this, because showQuestionResult reads it to tell a finished screening from a
            // further question.
            screen.takeReply([&screen, &reply] {
              screen.viewModel->handleQuestionReply(reply, std::nullopt, std::nullopt,
                                                    screen.questionResultHandler(false));
            });
          },
          .notTaken = [](ScreeningQuesViewController& screen) { screen.isSubmitting_ = false; }};
}

// Takes over the question's numbers and redraws what depends on them. The fields come first, since
// the label, the button title and later steps all read them.
void ScreeningQuesViewController::applyQuestionReply(std::int64_t count, bool isLast, const std::string& outcome,
                                                     const std::string& notice, std::int64_t total, bool disqualified) {
  questionCount = count;
  isLastQues = isLast;
  message = outcome;
  information = notice;
  totalQues = total;
  isDisqualified = disqualified;
  // Must follow the assignments above, as it works from questionCount and totalQues.
  const float fraction = updateProgressLabel();
  progressView->setHidden(false);
  titleNextButton();
  if (!notice.empty()) showAlert(notice, "", "OK");
  progressView->setProgress(fraction);
  previousBtn->setHidden(questionCount < 2);
}

// Fixes recordingStep when the request is made, so the reply is judged by what was asked, not by
// the screen's state when it arrives. A reply that comes after the screen is gone is dropped.
ScreeningQuesViewModel::QuestionCompletion ScreeningQuesViewController::questionResultHandler(bool recordingStep) {
  std::weak_ptr<ScreeningQuesViewController> weak = sharedAs<ScreeningQuesViewController>();
  return [weak, recordingStep](auto message, auto code, auto reply) {
    if (auto self = weak.lock()) self->handleQuestionResult(message, code, reply, recordingStep);
  };
}

// Sorts a reply into failure or question. A message or a missing reply is a failure: a too-late
// refusal goes to showConflict, a recorded step without a code is looked up, and the rest get an
// alert.
void ScreeningQuesViewController::handleQuestionResult(const std::optional<std::string>& message,
                                                       std::optional<std::int64_t> code,
                                                       const std::optional<ScreenQuesDataModel>& reply,
                                                       bool recordingStep) {
  if (message || !reply) {
    // Cleared on every failure, so that a question arriving later is not taken for the end of the
    // screening.
    isSubmitting_ = false;
    if (code == refusedAsTooLate) return showConflict(*message);
    const auto studyId = storedStudyId();
    // A failed read recorded nothing and a failure with a code was answered, so both skip the
    // look-up and go to the plain alert.
    if (recordingStep && !code && studyId) {
      // No reply it could read: the back end may hold the step, so where the screening stands
      // tells before a word is said, as on every question screen.
      auto where = whereItStands(*studyId);
      where.notTaken = [](ScreeningQuesViewController& screen) {
        // Replaces the handler from whereItStands, which only clears the flag: here the
        // participant must also be told that the step is in doubt.
        screen.isSubmitting_ = false;
        screen.stepToldLost_.told(screen.questionCount, inDoubtTitle(screen), "OK", inDoubtMessage);
      };
      return tellStepInDoubt<ScreeningQuesViewController, ScreenQuesDataModel>(std::move(where));
    }
    showAlert(message.value_or(reply_texts::unexpectedReply), "", "OK");
    return;
  }
  stepToldLost_.settledBy(questionCount);
  showQuestionResult(reply->data);
  const auto studyId = storedStudyId();
  // Only a read is held against a step kept from earlier, since the reply to a recorded step
  // already answers for that step.
  if (!recordingStep && studyId) holdKeptStepAgainst(whereItStands(*studyId), *reply);
}

void ScreeningQuesViewController::showConflict(const std::string& reason) {
  // The step is not what the server holds now: its reason is told, the screen reads where the
  // screening stands, and whatever comes next is a step of its own.
  viewModel->stepKeys.refused(refusedAsTooLate);
  std::weak_ptr<ScreeningQuesViewController> weak = sharedAs<ScreeningQuesViewController>();
  // The new read waits for the alert's action, so the question does not change under the reason
  // being told.
  showAlertWithAction(reason, "", "OK", [weak] {
    if (auto screen = weak.lock()) screen->readStandingThenAsk();
  });
}

// Decides between question, outcome and error, in that order of work. Choices fill the table
// first; a non-empty message then opens the outcome, and so does a submitted step without one. A
// reply with none of these is unexpected.
void ScreeningQuesViewController::showQuestionResult(const QuesDataClass& step) {
  // Copied before the flag is cleared, because the check further down still needs the old value.
  const bool wasSubmitting = isSubmitting_;
  isSubmitting_ = false;
  const std::string outcome = step.message.value_or("");
  if (step.choices) {
    // The reload comes before the indicator is laid out, since the slider's range is taken from
    // the table's content height.
    quesTableView->reloadData();
    layoutScrollIndicator();
  }
  // The outcome is built from the reply that ends the screening, and shown once.
  if (!outcome.empty()) return showOutcome(outcome, step.isDisqualified.value_or(false));
  if (wasSubmitting) return showOutcome("", false);
  if (!step.choices) showAlert(reply_texts::unexpectedReply, "", "OK");
}

void ScreeningQuesViewController::showOutcome(const std::string& outcomeMessage, bool disqualified) {
  // The set-up callback borrows both arguments by reference, so it must run before pushScene
  // returns.
  pushScene<ThankyouScreenViewController>(*this, "Main", "ThankyouScreenViewController",
                                          [&](ThankyouScreenViewController& screen) {
                                            screen.messageStr = outcomeMessage;
                                            screen.isDisqualified = disqualified;
                                          });
}

void ScreeningQuesViewController::nextBtnAction() {
  leaveQuestion();
  // Read before the step is sent, because a reply overwrites isLastQues with the value for the
  // next question.
  const bool submitting = isLastQues == true;
  if (!fetchQuestion("TRUE")) return;
  // Set only once the step is handed on; without a stored study there is no submission to wait
  // for.
  isSubmitting_ = submitting;
  // questionCount still holds the question being left, so after Next on question 1 the button
  // stays hidden until applyQuestionReply shows it for question 2.
  if (!submitting) previousBtn->setHidden(questionCount <= 1);
}

void ScreeningQuesViewController::previousBtnAction() {
  leaveQuestion();
  if (!fetchQuestion("FALSE")) return;
  // Shown for now; applyQuestionReply hides it again if the reply brings question 1.
  previousBtn->setHidden(false);
}

void ScreeningQuesViewController::backBtnAction() {
  leaveQuestion();
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void ScreeningQuesViewController::setNextButtonEnabled(bool enabled) {
  setNextEnabled(*nextBtn, enabled);
}

// Writes the label and returns the share done: 3 of 12 reads "Question 3 of 12" and gives 0.25. A
// total of zero or less gives 0, which avoids dividing by it.
float ScreeningQuesViewController::updateProgressLabel() {
  progressLbl->setText("Question " + std::to_string(questionCount) + " of " + std::to_string(totalQues));
  if (totalQues <= 0) return 0;
  return static_cast<float>(questionCount) / static_cast<float>(totalQues);
}

void ScreeningQuesViewController::titleNextButton() {
  nextBtn->setTitle(isLastQues == true ? "Submit" : "Next", platform::UIControlStateNormal);
}

void ScreeningQuesViewController::layoutScrollIndicator() {
  placeScrollIndicator(*scrollSlider, scrollHidingView->frame().width(), quesTableView->frame().height());
  scrollSlider->setMaximumValue(tableScrollRange(quesTableView->contentSize().height));
}

void ScreeningQuesViewController::scrollIndicatorMoved(double offset) {
  // The range is taken again on each move, because automatic row heights replace the estimate of
  // 100 as rows are laid out and so change the content height. It is set before the value, which a
  // slider clamps to its maximum.
  scrollSlider->setMaximumValue(tableScrollRange(quesTableView->contentSize().height));
  scrollSlider->setValue(static_cast<float>(offset));
}

}  // namespace app
