/*
 * Runs the medical-history questionnaire on screen: asks the back end which question it stands at,
 * posts the answers and shows what comes back. Reads and recording steps both start in
 * sendMedHistoryAnswer, but a recording step goes by way of takeStep, so that one whose outcome is
 * unknown is first checked by a read. Results meet in handleAnswerCompletion, which redraws the
 * question or passes a failure to answerFailed. The members isSubmitPending, isAddNewHistory and
 * stepToldLost_ carry state from one request to the handling of its reply, so the order in which
 * they are set and cleared matters.
 */
#include "src/questionnaires/med_history_survey_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/components/ques_table_view_cell.h"
#include "src/components/medicine_filter.h"
#include "src/components/search_table_view_cell.h"
#include "src/components/screen_request.h"
#include "src/components/step_failure.h"
#include "src/components/table_view_extensions.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/base/error_alert_title.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/ques_image_table_view_cell.h"

namespace app {

using platform::CGFloat;

namespace {

constexpr const char* kTitle = "Participant Information";
constexpr const char* kCompletedTitle = "Participant Information Survey was successfully completed.";
// Written in lower case because the reply is lowercased before it is searched for this text; a
// capital here would stop the match.
constexpr const char* kClosingMessage = "medical history complete";
// Content taller than this scrolls; the slider spans the overflow.
constexpr CGFloat kVisibleContentHeight = 800;
// The questions (by id) whose Next stays usable after a failed post.
bool keepsNextAfterFailure(std::int64_t questionId) { return questionId == 1 || questionId == 7; }

// The names must equal those the rows ask with, such as "WEIGHT_SELECTION", which gives lbs and
// kg. An unknown name gives an empty list.
std::vector<std::string> historyUnitValues(const std::string& type) {
  if (type == "WEIGHT_SELECTION") return {"lbs", "kg"};
  if (type == "FREQUENCY") return {"day", "week", "month"};
  if (type == "DURATION_SELECTION") return {"months", "days", "years"};
  return {};
}

}  // namespace

// The list covers the cell classes that the view model dequeues for its rows; a row drawn with a
// new class needs its identifier here too.
MedHistorySurveyViewController::MedHistorySurveyViewController()
    : QuestionnaireScreen({.title = kTitle,
                           .cells = {QuesTableViewCell::identifier, DichotomousTableViewCell::identifier,
                                     CheckboxTableViewCell::identifier, OpenEndTableViewCell::identifier,
                                     MCQTableViewCell::identifier, TextOptTableViewCell::identifier,
                                     SearchTableViewCell::nibName, FrequencyTableViewCell::identifier,
                                     FreeTextTableViewCell::identifier, PartialTextTableViewCell::identifier,
                                     FreeTextCheckboxTableViewCell::identifier,
                                     DichotomousFreeTextTableViewCell::identifier, QuesImageTableViewCell::identifier},
                           .cornerTitle = "+",
                           .cornerIdentifier = "addNewMedBtn",
                           .unitValues = historyUnitValues}) {
  attach(viewModel, tableSource);
}

void MedHistorySurveyViewController::loadView() {
  QuestionnaireScreen::loadView();
  addNewMedBtn = cornerButton();
  tableSource->questionTable = medSurveyTableView;
}

// The callback is in place before the base class runs, so whatever that starts can already use it.
// It holds the screen weakly, because the screen holds the view model and a strong pointer back
// would keep both alive.
void MedHistorySurveyViewController::viewDidLoad() {
  std::weak_ptr<MedHistorySurveyViewController> weak = sharedAs<MedHistorySurveyViewController>();
  viewModel->stateReads = std::make_shared<StateReads>([weak] {
    if (auto self = weak.lock()) self->readWhereItStands();
  });
  QuestionnaireScreen::viewDidLoad();
}

void MedHistorySurveyViewController::viewWillAppear(bool animated) {
  QuestionnaireScreen::viewWillAppear(animated);
  // A step whose outcome is still open is cleared up by a read as soon as the participant returns
  // to the screen.
  if (stepToldLost_.isUnsettled()) readWhereItStands();
  std::weak_ptr<MedHistorySurveyViewController> weak = sharedAs<MedHistorySurveyViewController>();
  viewModel->reloadTableView = [weak] {
    // The rows are drawn again without animation.
    platform::UIView::animate(0, 0, 0, [weak] {
      if (auto self = weak.lock()) reloadVisibleRows(*self->medSurveyTableView);
    });
  };
}

void MedHistorySurveyViewController::styleOwnViews() {
  // Back is the way out on every question, as on the other questionnaires: the home screen opens
  // the questionnaire again at the question the server holds.
  backBtnOutlt->setHidden(false);
  styleButton(*addNewMedBtn, static_cast<int>(addNewMedBtn->frame().width() / 2), appCyan(),
              platform::UIColor::white());
  addShadow(*addNewMedBtn, platform::UIColor::lightGray(), 0, 0, 8, 0.6f);
}

// Also called by answerFailed, so questionCount may hold a question already shown. The button
// states set here bridge the wait for the reply; showMedHistoryQuestion then adjusts them.
void MedHistorySurveyViewController::loadFirstQuestion() {
  readWhereItStands();
  showStartingProgress();
  if (questionCount == 1) {
    previousBtn->setHidden(isLastQues == true);
    leftArrImg->setHidden(isLastQues == true);
  } else if (questionCount < 2) {
    previousBtn->setHidden(true);
  }
  titleLbl->setText(kTitle);
}

void MedHistorySurveyViewController::readWhereItStands() {
  // Cleared before the read, or showMedHistoryQuestion would take its reply for the result of a
  // submit and close the questionnaire.
  isSubmitPending = false;
  viewModel->stepKeys.keptAs("medical history");
  sendMedHistoryAnswer(MedHistorySurveyViewModel::kReadingDirection, false);
}

// The common way out for reads and steps. Without a study id it stops before the delegate is set
// or anything is posted. A read goes straight to the post, since it records nothing and cannot be
// taken twice.
void MedHistorySurveyViewController::sendMedHistoryAnswer(const std::string& forward, bool withLoader) {
  const std::optional<std::string> studyId = storedStudyId();
  if (!studyId) {
    // Nothing can be posted without the study; the participant hears why.
    isSubmitPending = false;
    showAlert(reply_texts::noStudySelected, "", "OK");
    return;
  }
  viewModel->delegate = std::static_pointer_cast<MedHistoryQuesDelegate>(sharedAs<MedHistorySurveyViewController>());
  if (forward == MedHistorySurveyViewModel::kReadingDirection) return postMedHistoryStep(*studyId, forward, withLoader);
  // A step that records goes by `takeStep`: after a step in doubt, only once a read shows the
  // question it left.
  takeStep<MedHistorySurveyViewController, MedHistorySurveyDataModel>(
      {.question = questionCount, .answer = viewModel->answerGiven(), .forward = forward != "FALSE"},
      whereItStands(*studyId), [studyId = *studyId, forward, withLoader](MedHistorySurveyViewController& screen) {
        screen.postMedHistoryStep(studyId, forward, withLoader);
      });
}

// Describes how to find out where the back end stands: the read to send, how to decode it, which
// question number it shows, and what to do when the step in doubt was or was not taken.
WhereItStands<MedHistorySurveyViewController, MedHistorySurveyDataModel>
MedHistorySurveyViewController::whereItStands(const std::string& studyId) {
  return {.read = routerStart(viewModel->stepCall(studyId, MedHistorySurveyViewModel::kReadingDirection, ""),
                              RouterSend::json),
          .decode = &DataViewModel::decodeMedicalHistoryQuestion,
          .standsOn = &MedHistorySurveyViewModel::questionNumberOf,
          .show = [](MedHistorySurveyViewController& screen, const MedHistorySurveyDataModel& reply,
                     const StepTaken& left) {
            // A step forward from the last question, found stored, completed the questionnaire.
            screen.isSubmitPending = left.forward && screen.isLastQues == true;
            // The pending flag is set before the reply is applied, because showMedHistoryQuestion
            // reads and clears it. The completion gets false for recordingStep, as this reply came
            // from a read.
            screen.takeReply([&screen, &reply] {
              screen.viewModel->applyMedHistoryReply(reply);
              screen.handleAnswerCompletion(std::nullopt, reply.data, false);
            });
          },
          .notTaken = [](MedHistorySurveyViewController& screen) { screen.isSubmitPending = false; }};
}

// Posts a read or a step. The connection is checked before any state changes, so a refused post
// leaves isAddNewHistory set for the next try and marks no step as left.
void MedHistorySurveyViewController::postMedHistoryStep(const std::string& studyId, const std::string& forward,
                                                        bool withLoader) {
  const bool recordingStep = forward != MedHistorySurveyViewModel::kReadingDirection;
  // A read names no question: naming one would move the back end to it.
  const std::string quesID = isAddNewHistory && recordingStep ? std::to_string(questionIdOnScreen()) : "";
  std::weak_ptr<MedHistorySurveyViewController> weak = sharedAs<MedHistorySurveyViewController>();
  tableSource->handleScroll = [weak](CGFloat offset) {
    if (auto self = weak.lock()) self->updateScrollSlider(offset);
  };
  auto screen = sharedAs<MedHistorySurveyViewController>();
  RequestOptions options{.offlineTitle = "Please check network connection.",
                         .offlineButton = "OK",
                         .loaderLabel = withLoader ? std::optional<std::string>("Loading") : std::nullopt};
  options.whenOffline = [weak] {
    if (auto self = weak.lock()) self->showOfflineAlert();
  };
  if (refuseWhenOffline(screen, options)) return;
  if (recordingStep) {
    // The question id has been taken into quesID above, so the flag is used up: a step resent
    // after a failure names its question, and the next ordinary step sends an empty id.
    isAddNewHistory = false;
    // Notes the question being left before the post goes out; handleAnswerCompletion settles the
    // note once a reply is in.
    if (hasShownStep()) stepToldLost_.leaving(questionCount);
  }
  // The offline title served the check above; the post itself goes without one.
  options.offlineTitle = std::nullopt;
  viewModel->submitAnswer(screen, studyId, forward, quesID, options,
                          [weak, recordingStep](const auto& failure, const auto& step) {
                            if (auto self = weak.lock()) self->handleAnswerCompletion(failure, step, recordingStep);
                          });
}

// Receives the outcome of posts and of the reads made by whereItStands. On success the doubt about
// an earlier step is settled first, then the answer is redrawn, and a kept step is compared last.
void MedHistorySurveyViewController::handleAnswerCompletion(const std::optional<RequestFailure>& failure,
                                                            const std::optional<MedHistorySurveyModel>& step,
                                                            bool recordingStep) {
  if (failure) return answerFailed(*failure, recordingStep);
  // The question shown now is where the back end stands: a step that left another was stored.
  stepToldLost_.answered();
  stepToldLost_.settledBy(questionCount);
  answerAccepted();
  const auto studyId = storedStudyId();
  // Done after a read alone, since a read tells where the back end stands without having moved it.
  // It also needs a decoded step and a study id.
  if (!recordingStep && step && studyId) holdKeptStepAgainst(whereItStands(*studyId), MedHistorySurveyDataModel{*step});
}

// The road has put up "Please check network connection." with "OK" and posted nothing.
void MedHistorySurveyViewController::showOfflineAlert() { isSubmitPending = false; }

void MedHistorySurveyViewController::sendAnswer(const std::string& forward, bool withLoader) {
  isSubmitPending = false;
  sendMedHistoryAnswer(forward, withLoader);
}

// The pending flag makes showMedHistoryQuestion treat the next reply as the end of the
// questionnaire, whatever message it carries. sendAnswer clears the same flag.
void MedHistorySurveyViewController::sendLastAnswer() {
  isSubmitPending = true;
  sendMedHistoryAnswer("TRUE", true);
}

void MedHistorySurveyViewController::addNewMedBtnAction() {
  // Set before the send, because postMedHistoryStep reads it to decide whether the step names the
  // question on screen.
  isAddNewHistory = true;
  sendMedHistoryAnswer("TRUE", false);
  addNewMedBtn->setHidden(true);
}

void MedHistorySurveyViewController::showMedHistoryQuestion(std::int64_t questionId, bool isLast,
                                                            const std::string& replyMessage,
                                                            const std::string& replyInformation,
                                                            const std::string& indexText, std::int64_t total,
                                                            bool disqualified) {
  // Moves the pending mark to isFromSubmit, which finishes the questionnaire below and later stops
  // answerAccepted from redrawing.
  if (isSubmitPending) isFromSubmit = true;
  isSubmitPending = false;
  // The number the participant sees is the question's position: the ids of the questions with
  // rules of their own need not follow their order.
  keepStep(questionNumber(indexText, questionId), isLast, replyMessage, replyInformation, total, disqualified);
  // "Medical History Complete" in any letter case, or a reply to a submit, leaves with the
  // completion alert. Another non-empty message leaves without it, and an empty one means there is
  // a question to show.
  if (lowercased(replyMessage).find(kClosingMessage) != std::string::npos || isFromSubmit) {
    finish(true);
  } else if (!replyMessage.empty()) {
    finish(false);
  }
  progressView->setProgress(updateProgressLabel(), false);
  if (questionCount >= 2 && !isLast) {
    previousBtn->setHidden(false);
    leftArrImg->setHidden(false);
  }
  // Runs after the test above, so the first position hides the way back even if that test has just
  // shown it.
  if (indexText == "1") {
    previousBtn->setHidden(true);
    leftArrImg->setHidden(true);
  }
  titleLbl->setText(kTitle);
}

// The back end and the rules know a question by its id, which need not be its position.
std::int64_t MedHistorySurveyViewController::questionIdOnScreen() const {
  // Falls back to the position when the step carries no id.
  return viewModel->question.questionId.value_or(questionCount);
}

void MedHistorySurveyViewController::finish(bool confirm) {
  hideLoader(view());
  // The return to the home screen comes before the alert, so the confirmation is raised after this
  // screen has been left.
  returnToScene(*this, "Main", "HomeViewController");
  if (confirm) showAlert(kCompletedTitle, "", "OK");
}

// Reached through the delegate from cellForRowAt, once for each row drawn while the delegate is
// alive.
void MedHistorySurveyViewController::setNextButtonEnabled(bool enabled) { setNextEnabled(*nextBtn, enabled); }

// Sorts a failure by what is known. A recording step that got no reply may have been stored, so a
// read decides before an alert is shown. Any other failure is told at once, and then either the
// state is read again or the step is kept to be sent once more.
void MedHistorySurveyViewController::answerFailed(const RequestFailure& failure, bool recordingStep) {
  isSubmitPending = false;
  redrawAfterFailure();
  const auto studyId = storedStudyId();
  if (recordingStep && failure.transport && studyId) {
    // No reply: the back end may hold the step, so where the questionnaire stands tells before a
    // word is said, as on every question screen.
    auto where = whereItStands(*studyId);
    where.notTaken = [](MedHistorySurveyViewController& screen) {
      screen.isSubmitPending = false;
      screen.stepToldLost_.told(screen.questionCount, inDoubtTitle(screen), "OK", inDoubtMessage);
      screen.keepStepAfterFailure();
    };
    return tellStepInDoubt<MedHistorySurveyViewController, MedHistorySurveyDataModel>(std::move(where));
  }
  const std::string title = stepAlertTitle(failure);
  if (offerFirstQuestionAgain(title)) return;
  showAlert(title, "", "Retry");
  if (readsStateAfter(failure)) return loadFirstQuestion();
  keepStepAfterFailure();
}

// The step goes again from the question on screen, named by its id.
void MedHistorySurveyViewController::keepStepAfterFailure() {
  isAddNewHistory = true;
  std::weak_ptr<MedHistorySurveyViewController> weak = sharedAs<MedHistorySurveyViewController>();
  // The wait lets the redraw after the failure go first. Drawing a row sets Next from isAnswered,
  // so switching it off at once could be undone by that redraw.
  platform::RunLoop::main().postAfter(0.5, [weak] {
    if (auto self = weak.lock()) self->disableNextAfterError();
  });
}

void MedHistorySurveyViewController::answerAccepted() {
  // After a submit the screen has already returned home, so there is no question left to redraw.
  if (isFromSubmit) return;
  redrawAnswer();
  scrollToTop(medSurveyTableView);
}

void MedHistorySurveyViewController::disableNextAfterError() {
  // Tested by question id, not by the position shown to the participant; for ids 1 and 7 Next
  // stays as the rows left it.
  if (keepsNextAfterFailure(questionIdOnScreen())) return;
  setNextEnabled(*nextBtn, false);
}

void MedHistorySurveyViewController::updateScrollSlider(CGFloat offset) {
  const CGFloat content = medSurveyTableView->contentSize().height;
  scrollSlider->setHidden(content <= medSurveyTableView->bounds().height());
  // Content of 1000 gives a maximum of 200, the part beyond 800; content of 700 gives 700. Whether
  // the slider shows depends on the table's real height instead.
  scrollSlider->setMaximumValue(
      static_cast<float>(content > kVisibleContentHeight ? content - kVisibleContentHeight : content));
  // Set after the maximum, since a slider limits its value to the range it has at that moment.
  scrollSlider->setValue(static_cast<float>(offset));
}

void MedHistorySurveyViewController::backBtnAction() { returnToScene(*this, "Main", "HomeViewController"); }

}  // namespace app
