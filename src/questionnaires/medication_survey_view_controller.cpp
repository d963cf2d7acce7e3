/*
 * Runs the medication questionnaire on one of three roads, which road() picks anew from the
 * screen's inputs. loadFirstQuestion() posts a "NONE" step; each reply comes back through
 * completionHandler(), which installs the question or goes to answerFailed(). On the
 * medication-type road the last Submit first reads the list of medicines, so that a lost reply can
 * later be settled by comparing lists instead of posting blindly. isLastAnswerPending keeps Next
 * disabled meanwhile, so a path that stays on the screen has to clear it. Reply callbacks hold the
 * screen weakly and leave it alone once it is gone.
 */
#include "src/questionnaires/medication_survey_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/components/ques_table_view_cell.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/listed_things.h"
#include "src/network/step_names.h"
#include "src/network/records/medication_survey_data_model.h"
#include "src/components/step_failure.h"
#include "src/components/submit_in_doubt.h"
#include "src/components/form_submission.h"
#include "src/network/reply_texts.h"
#include "src/questionnaires/medication_alert_title.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"

namespace app {


namespace {

// "May have been added" is for a last step whose reply never came; "was not added" is for a Submit
// that sent nothing or whose answers went again without adding the medicine. Mixing them up could
// lead the participant to list a medicine twice.
constexpr const char* kMedicationMayBeAdded = "Your medication may have been added";
constexpr const char* kListTellsWhatIsHeld =
    "No reply came to say whether the study has it. The list shows the medications the study holds: add it again "
    "only if it is not there.";
constexpr const char* kMedicationNotAdded = "Your medication was not added";
// True only together with answersToSendAgain_, which makes the next Submit send the whole run
// instead of the last step alone.
constexpr const char* kAnswersKeptOnScreen =
    "Your answers are kept: Submit sends them to the study again, in order.";
constexpr const char* kListedAlready =
    "It is in your list of medications. Add it again only if you mean to list it a second time.";
constexpr const char* kListedAlike =
    "Your list of medications holds one by this name, and the app cannot tell whether it is the one you gave "
    "before. Add it again only if you mean to list it a second time.";
constexpr const char* kQuestionsStartAgain = "These questions start again";
constexpr const char* kStartedAfreshWords =
    "No reply came to say whether the study has your answer. The study tells where this medication's questions "
    "stand only by opening them afresh, so they start again from the question shown.";

// Matches the question's type exactly; any other type gets an empty list, so a new type with units
// needs its own line here.
std::vector<std::string> medicationUnitValues(const std::string& type) {
  if (type == "TEXT_SELECTION") return {"gram(g)", "milligram(mg)", "microgram(mcg/ug)", "liter(L)", "milliliter(ml)"};
  if (type == "FREQUENCY") return {"hour", "day", "week", "month"};
  if (type == "DURATION_SELECTION") return {"months", "days", "years"};
  return {};
}

}  // namespace

MedicationSurveyViewController::MedicationSurveyViewController()
    : QuestionnaireScreen({.title = "Medication Usage",
                           .cells = {QuesTableViewCell::identifier, DichotomousTableViewCell::identifier,
                                     CheckboxTableViewCell::identifier, OpenEndTableViewCell::identifier,
                                     MCQTableViewCell::identifier, TextOptTableViewCell::identifier,
                                     SearchTableViewCell::nibName, FrequencyTableViewCell::identifier,
                                     FreeTextTableViewCell::identifier},
                           .cornerTitle = "",
                           .cornerIdentifier = "medicationListBtn",
                           .unitValues = medicationUnitValues}) {
  // The view model's delegate is not set here, because no shared pointer to the screen exists
  // during construction; studyForPost() sets it before a step is posted.
  attach(viewModel, tableSource);
}

void MedicationSurveyViewController::prepareForTask(const TaskLaunchValues& values) {
  taskID = values.taskID.value_or("");
  isFlare = values.isFlare;
}

// Leaves isFlare as it is, and road() tests that flag first, so a medication id given here counts
// only while isFlare is false.
void MedicationSurveyViewController::receiveMedicationSurveyInputs(const MedicationSurveyInputs& inputs) {
  taskID = inputs.taskID;
  isFromSideBar = inputs.isFromSideBar;
  medicationType = inputs.medicationType;
  selectedMedicationId = inputs.selectedMedicationId;
}

void MedicationSurveyViewController::loadView() {
  QuestionnaireScreen::loadView();
  // Taken after the base has loaded its views; styleOwnViews() dereferences this pointer, so it
  // has to be set by then.
  medicationListBtn = cornerButton();
}

void MedicationSurveyViewController::styleOwnViews() {
  medicationListBtn->setTitle("", platform::UIControlStateNormal);
}

// The order of the tests decides: with isFlare set, an id of "12" still gives the flare road. With
// it unset, "12" gives the medication-type road and an empty id the scheduled task.
MedicationRoad MedicationSurveyViewController::road() const {
  if (isFlare) return MedicationRoad::flare;
  return selectedMedicationId.empty() ? MedicationRoad::task : MedicationRoad::medicationType;
}

// Names the place where the step keys are kept. Flare and task runs are told apart by task id and
// flag, a medication type's run by its type alone, so two runs of one type share a name.
std::string MedicationSurveyViewController::keptAs() const {
  switch (road()) {
    case MedicationRoad::flare:
    case MedicationRoad::task:
      return medicationStepsKeptAs(taskID, isFlare);
    case MedicationRoad::medicationType:
      break;
  }
  return newMedicationStepsKeptAs(medicationType);
}

// Three questionnaires: the flare task, the scheduled task, and a medication type picked on the
// medications screen (with its name as the question condition); each named post goes on its road.
void MedicationSurveyViewController::sendStep(const std::string& forward, const std::string& medicationId,
                                              bool withLoader) {
  switch (road()) {
    case MedicationRoad::flare:
      return sendFlareMedicationAnswer(forward, medicationId, withLoader);
    case MedicationRoad::task:
      return sendMedicationAnswer(forward, medicationId, withLoader);
    case MedicationRoad::medicationType:
      return sendNewMedicationAnswer(forward, medicationId, withLoader);
  }
}

void MedicationSurveyViewController::sendMedicationAnswer(const std::string& forward, const std::string& medicationId,
                                                          bool withLoader) {
  // The strings are captured by value because takeStep() may run this only after a read has come
  // back, when the caller's references may no longer be valid.
  postStep(forward, [forward, medicationId, withLoader](MedicationSurveyViewController& screen,
                                                         const std::string& studyId) {
    screen.viewModel->submitMedicationAnswer(screen.sharedAs<platform::UIViewController>(), screen.taskID, studyId,
                                             forward, medicationId, screen.completionHandler(forward == "NONE"), withLoader);
  });
}

void MedicationSurveyViewController::sendNewMedicationAnswer(const std::string& forward,
                                                             const std::string& medicationId, bool withLoader) {
  postStep(forward, [forward, medicationId, withLoader](MedicationSurveyViewController& screen,
                                                         const std::string& studyId) {
    // taskID and medicationType are read from the screen when the post goes, not when the lambda
    // is made, so a task id adopted from a reply in between is the one used.
    screen.viewModel->submitNewMedicationAnswer(screen.sharedAs<platform::UIViewController>(), screen.taskID, studyId,
                                                forward, medicationId, screen.medicationType,
                                                screen.completionHandler(forward == "NONE"), withLoader);
  });
}

void MedicationSurveyViewController::sendFlareMedicationAnswer(const std::string& forward,
                                                               const std::string& medicationId, bool withLoader) {
  postStep(forward, [forward, medicationId, withLoader](MedicationSurveyViewController& screen,
                                                         const std::string& studyId) {
    screen.viewModel->submitFlareMedicationAnswer(screen.sharedAs<platform::UIViewController>(), screen.taskID,
                                                  studyId, forward, medicationId, screen.completionHandler(forward == "NONE"),
                                                  withLoader);
  });
}

// A step that records goes by `takeStep`: after a step in doubt, only once a read shows the
// question it left.
void MedicationSurveyViewController::postStep(const std::string& forward, StepSubmit submit) {
  const auto studyId = studyForPost();
  if (!studyId) return;
  // A "NONE" step only asks where the questionnaire stands, so it goes at once, without the wait
  // that takeStep() may impose on an answer.
  if (forward == "NONE") return submit(*this, *studyId);
  // Only "TRUE" and "FALSE" are meant to get this far, and any text other than "FALSE" counts as
  // forward. The question and answer are taken now, as the step leaves the screen.
  takeStep<MedicationSurveyViewController, MedicationSurveyDataModel>(
      {.question = questionCount,
       .answer = viewModel->answerGiven(),
       .forward = forward != "FALSE",
       .shownStored = viewModel->answerShownStored()},
      whereItStands(*studyId),
      [submit = std::move(submit), studyId = *studyId](MedicationSurveyViewController& screen) {
        submit(screen, studyId);
      });
}

// Bundles what a read needs to settle a step in doubt: the "NONE" call for this road, the decoder
// of its reply, how to find the question and stored answer in it, and what the screen does with
// each result. The call is built here, from the ids as they stand at this moment.
WhereItStands<MedicationSurveyViewController, MedicationSurveyDataModel> MedicationSurveyViewController::whereItStands(
    const std::string& studyId) {
  return {.read = routerStart(viewModel->stepCall(road(), taskID, studyId, "NONE", "0", medicationType),
                              RouterSend::json),
          .decode = MedicineSurveyViewModel::replyDecoder(road()),
          .standsOn = &MedicineSurveyViewModel::questionNumberOf,
          .storedThere = &MedicineSurveyViewModel::storedAnswerOf,
          .show = [](MedicationSurveyViewController& screen, const MedicationSurveyDataModel& reply,
                     const StepTaken& left) { screen.showWhereItStands(reply, left); },
          .notTaken = [](MedicationSurveyViewController& screen) {
            // Cleared first, since setNextButtonEnabled() keeps Next disabled while this is set.
            screen.isLastAnswerPending = false;
            screen.setNextButtonEnabled(screen.viewModel->question.isAnswered);
          },
          // A medication type's questionnaire opens afresh for each new medication, so its read
          // starts it again.
          .startedAfresh = road() != MedicationRoad::medicationType
                               ? nullptr
                               : std::function([](MedicationSurveyViewController& screen,
                                                  const MedicationSurveyDataModel& reply, const StepTaken& left) {
                                   screen.showStartedAfresh(reply, left);
                                 })};
}

// Take a forward step from question 4, not the last. A read standing on 4 closes the questionnaire
// with "No medication was added."; a read standing on 5 is installed as the next question. From
// the last question, a forward step closes with the success title wherever the read stands.
void MedicationSurveyViewController::showWhereItStands(const MedicationSurveyDataModel& reply,
                                                       const StepTaken& left) {
  isLastAnswerPending = false;
  // The read found the step stored on the last question, or standing on the question it left (a
  // questionnaire it finished, opened again): done, as its reply would have said.
  if (left.forward && (isLastQues == true || MedicineSurveyViewModel::questionNumberOf(reply) == left.question)) {
    return leaveQuestionnaire(medicationClosingTitle(isLastQues == true), "");
  }
  installStep(reply);
}

// Called on the medication-type road only. The last question has to be tested first: its step is
// among the kept answers, and sending them again without looking at the list could add the
// medicine a second time.
void MedicationSurveyViewController::showStartedAfresh(const MedicationSurveyDataModel& reply,
                                                       const StepTaken& left) {
  isLastAnswerPending = false;
  // The last step may have added the medication: the medications list shows whether it did.
  if (left.forward && isLastQues == true) return leaveQuestionnaire(kMedicationMayBeAdded, kListTellsWhatIsHeld);
  // The answers up to the step are kept: they go again in order, and the questions go on from there.
  if (left.forward && viewModel->keptAnswers.endWith(left.question)) return goOnWithKeptAnswers(reply);
  // Reached for a step back, or when the kept answers do not end with the question that was left,
  // so they cannot rebuild the run.
  startAgain(reply);
}

void MedicationSurveyViewController::startAgain(const MedicationSurveyDataModel& opened) {
  // The kept answers belong to the run that the fresh opening replaced; left in place, they could
  // be sent along with answers of the new one.
  viewModel->keptAnswers.clear();
  installStep(opened);
  showAlert(kQuestionsStartAgain, kStartedAfreshWords, "OK");
}

// Takes the freshly opened questionnaire as the starting point and has the view model send the
// kept answers from there. The participant sees the next question if all goes well, the same
// question if the last of them is in doubt, and the first question otherwise.
void MedicationSurveyViewController::goOnWithKeptAnswers(const MedicationSurveyDataModel& opened) {
  std::weak_ptr<MedicationSurveyViewController> weak = sharedAs<MedicationSurveyViewController>();
  viewModel->sendKeptAnswersAfter(
      opened, sharedAs<platform::UIViewController>(),
      [weak](AnswersSentAgain outcome, std::optional<MedicationSurveyDataModel> reply) {
        auto self = weak.lock();
        if (!self) return;
        switch (outcome) {
          case AnswersSentAgain::wentOn:
            // The view model has to hand over a reply with this outcome, since it is dereferenced
            // here.
            return self->installStep(*reply);
          // The step from the question on screen got no reply again: Next reads first, as after any.
          case AnswersSentAgain::lastStepInDoubt:
            self->redrawAfterFailure();
            return showAlert(self->answerInDoubt(), inDoubtMessage, "OK");
          // A middle step never ends the questionnaire: the answers did not all go as kept.
          case AnswersSentAgain::added:
          case AnswersSentAgain::notAdded:
            break;
        }
        // This also drops the kept answers, so the failed run is not tried again. The alert does
        // not wait for the first question's reply.
        self->loadFirstQuestion();
        showAlert(kQuestionsStartAgain, kStartedAfreshWords, "OK");
      });
}

void MedicationSurveyViewController::installStep(const MedicationSurveyDataModel& reply) {
  // The model takes the reply before answerAccepted() redraws from it and clears the pending flag.
  // The lambda borrows the reply, so takeReply() has to run it before returning.
  takeReply([this, &reply] {
    viewModel->applyMedicationReply(reply);
    answerAccepted(reply.data);
  });
}

// Opened from the side bar, the screen is popped off its navigation; otherwise the home scene
// comes back. The alert follows the move, and an empty title leaves without a word, as "Don't Add"
// does.
void MedicationSurveyViewController::leaveQuestionnaire(const std::string& title, const std::string& words) {
  hideLoader(view());
  if (isFromSideBar) {
    if (auto navigation = navigationController()) navigation->popViewController(true);
  } else {
    returnToScene(*this, "Main", "HomeViewController");
  }
  if (!title.empty()) showAlert(title, words, "OK");
}

void MedicationSurveyViewController::viewDidDisappear(bool animated) {
  QuestionnaireScreen::viewDidDisappear(animated);
  // Its words go with it: a read of the medicines that shows one it gave missing tells the participant.
  if (isBeingClosed(*this)) FormThingKeys::formClosed(addedMedicineForm);
}

// Makes the callback that each single step's post ends in. A reply that is absent without a stated
// failure is treated as a failure with the unexpected-reply text, so installStep() gets a real
// reply.
MedicineSurveyViewModel::Completion MedicationSurveyViewController::completionHandler(bool readsWhereItStands) {
  std::weak_ptr<MedicationSurveyViewController> weak = sharedAs<MedicationSurveyViewController>();
  return [weak, readsWhereItStands](std::optional<RequestFailure> failure,
                                    std::optional<MedicationSurveyDataModel> reply) {
    auto self = weak.lock();
    if (!self) return;
    if (failure || !reply) {
      return self->answerFailed(failure.value_or(RequestFailure{.text = reply_texts::unexpectedReply}));
    }
    self->installStep(*reply);
    const auto studyId = storedStudyId();
    // Only a read is held against a step kept from before, and only after its question is
    // installed, because settling the step may change the screen again. With no study stored, this
    // is skipped.
    if (readsWhereItStands && studyId) self->holdKeptStepAgainst(self->whereItStands(*studyId), *reply);
  };
}

// An empty result means the participant has already been told and Next has been given back, so
// callers just return. As a side effect it makes this screen the view model's delegate.
std::optional<std::string> MedicationSurveyViewController::studyForPost() {
  std::optional<std::string> studyId = storedStudyId();
  if (!studyId) {
    isLastAnswerPending = false;
    setNextButtonEnabled(viewModel->question.isAnswered);
    showAlert(reply_texts::noStudySelected, "", "OK");
    return std::nullopt;
  }
  viewModel->delegate = std::static_pointer_cast<MedicineQuesDelegate>(sharedAs<MedicationSurveyViewController>());
  return studyId;
}

void MedicationSurveyViewController::loadFirstQuestion() {
  viewModel->keptAnswers.clear();
  // Set before the first post, and after the inputs have arrived, because the name depends on the
  // road, the task and the medication type.
  viewModel->stepKeys.keptAs(keptAs());
  sendStep("NONE", "0", false);
  showStartingProgress();
  // Judged by the question number held before the reply; showMedicationQuestion() sets it again
  // once the real number is known.
  previousBtn->setHidden(questionCount < 2);
}

void MedicationSurveyViewController::sendAnswer(const std::string& forward, bool withLoader) {
  // The id is the one adopted from the latest reply that carried one, see answerAccepted().
  sendStep(forward, mdicationID, withLoader);
}

void MedicationSurveyViewController::sendLastAnswer() {
  // No indicator, so Next itself is what keeps the last answer from going twice.
  isLastAnswerPending = true;
  setNextEnabled(*nextBtn, false);
  // The other two roads post at once; the list checks below serve only the questionnaire that adds
  // a medicine.
  if (road() != MedicationRoad::medicationType) return sendStep("TRUE", mdicationID, false);
  // The order matters: a last step in doubt is settled by a read before anything is sent, and only
  // then does a run known to have failed go again whole.
  if (lastStepAwaitsARead()) return settleMedicineInDoubt();
  if (answersToSendAgain_) return sendKeptAnswersAgain();
  // The same medicine given before and still in doubt is on a form again: the read below leaves it
  // to this Submit.
  const auto medicine = viewModel->medicineBeingAdded();
  if (medicine) FormThingKeys::inDoubt(addedMedicineForm, *medicine);
  // The list as it stands first: a medicine new in it after a lost reply is the one this step added.
  std::weak_ptr<MedicationSurveyViewController> weak = sharedAs<MedicationSurveyViewController>();
  viewModel->readMedicines(sharedAs<platform::UIViewController>(), [weak, medicine](std::optional<MedicationModel> list) {
    auto self = weak.lock();
    if (!self) return;
    if (!list) {
      // Without the list a later lost reply could not be settled, so nothing is sent and Next is
      // given back for another try.
      self->isLastAnswerPending = false;
      self->setNextButtonEnabled(self->viewModel->question.isAnswered);
      return showAlert(kMedicationNotAdded, "The study's list of your medications could not be read, so nothing was "
                                            "sent. Please check network connection and submit again.",
                       "OK");
    }
    // This is the list that addedIn() compares with after a lost reply, so it has to be recorded
    // before the step goes.
    self->viewModel->keptAnswers.listedBefore(*list);
    // When the question is up, its buttons carry on from here. The pending flag stays set, so Next
    // cannot send a second step behind the alert.
    if (medicine && self->askBeforeASecond(*medicine, sameMedicineBefore(*medicine, *list))) return;
    self->sendStep("TRUE", self->mdicationID, false);
  });
}

// Returns false when nothing stands in the way and the caller should send the step itself. Returns
// true once the alert is up; sending or leaving then belongs to its two buttons, so a caller that
// went on as well would post twice.
bool MedicationSurveyViewController::askBeforeASecond(const std::string& medicine, const SameMedicineBefore& before) {
  using Stands = SameMedicineBefore::Stands;
  if (before.stands == Stands::none) return false;
  const UnsentThing named("medication", medicine, SendOutcome::maybeSaved);
  const bool toldSaved = before.stands == Stands::toldSaved;
  // Either answer ends the medicine given before: the participant has decided about it.
  auto decided = [key = before.key] {
    if (key) key->leave();
  };
  std::weak_ptr<MedicationSurveyViewController> weak = sharedAs<MedicationSurveyViewController>();
  showAlertWithTwoActions(
      toldSaved ? named.isSaved() : named.inDoubt(), toldSaved ? kListedAlready : kListedAlike, "Don't Add",
      [weak, decided] {
        // Runs before the weak pointer is locked, so the decision counts even if the screen has
        // gone by the time the button is tapped.
        decided();
        auto self = weak.lock();
        if (!self) return;
        self->viewModel->keptAnswers.clear();
        self->leaveQuestionnaire("", "");
      },
      "Add Again",
      [weak, decided] {
        decided();
        if (auto self = weak.lock()) self->sendStep("TRUE", self->mdicationID, false);
      });
  return true;
}

// Returns false, having kept nothing, on the other roads or when no medicine is named. Otherwise
// it stores the name as the list would show it, which sameMedicineBefore() later compares with the
// entries.
bool MedicationSurveyViewController::keepWholeLeaving(const UnsentThing& whole) {
  const auto medicine = viewModel->medicineBeingAdded();
  if (road() != MedicationRoad::medicationType || !medicine) return false;
  // Kept as the medicine, which the medications list tells, not as a step of a questionnaire the
  // study opens afresh every time.
  UnsentThing saved = whole;
  // The copy is marked saved only to get the words for that outcome; the original goes along
  // unchanged.
  saved.outcome = SendOutcome::saved;
  viewModel->stepKeys.leavingAsWhole(addedMedicineForm, *medicine, medicineListedAs(*medicine), saved.isSaved(), whole);
  return true;
}

// The known earlier list is essential: without it addedIn() answers false whatever the list holds,
// and settleMedicineInDoubt() would take that for "not added" and send everything again. A step
// back from the last question does not qualify either, as it adds nothing.
bool MedicationSurveyViewController::lastStepAwaitsARead() const {
  return road() == MedicationRoad::medicationType && isLastQues == true && viewModel->stepKeys.awaitsARead() &&
         stepSent() && stepSent()->forward && viewModel->keptAnswers.knowsTheListBefore();
}

// Settles a lost reply by reading the list. Say ids 4 and 7 were listed before: a new id 9 with
// the medicine's name means the step arrived, and the questionnaire closes. Only 4 and 7 again
// means it did not, and all the answers go once more. An unreadable list decides nothing.
void MedicationSurveyViewController::settleMedicineInDoubt() {
  isLastAnswerPending = true;
  setNextEnabled(*nextBtn, false);
  std::weak_ptr<MedicationSurveyViewController> weak = sharedAs<MedicationSurveyViewController>();
  viewModel->readMedicines(sharedAs<platform::UIViewController>(), [weak](std::optional<MedicationModel> list) {
    auto self = weak.lock();
    if (!self) return;
    if (!list) return self->lastStepStillInDoubt();
    if (!self->viewModel->keptAnswers.addedIn(*list)) return self->sendKeptAnswersAgain();
    // The list stands in for the reply that never came, so the step keys are told as if it had
    // arrived.
    self->viewModel->stepKeys.replyArrived();
    self->viewModel->keptAnswers.clear();
    self->leaveQuestionnaire(medicationClosingTitle(true), "");
  });
}

// Opens the questionnaire anew and sends the whole run, last answer included. It is called where
// the last step is known not to have added the medicine, so this does not list it twice.
void MedicationSurveyViewController::sendKeptAnswersAgain() {
  const auto studyId = studyForPost();
  if (!studyId) return;
  // Cleared only once a study is found, so a Submit without one leaves the flag for the next try.
  // It is set again below if the medicine was not added.
  answersToSendAgain_ = false;
  std::weak_ptr<MedicationSurveyViewController> weak = sharedAs<MedicationSurveyViewController>();
  viewModel->sendKeptAnswersAgain(
      sharedAs<platform::UIViewController>(), viewModel->stepCall(road(), taskID, *studyId, "NONE", "0", medicationType),
      [weak](AnswersSentAgain outcome, std::optional<MedicationSurveyDataModel>) {
        auto self = weak.lock();
        if (!self) return;
        switch (outcome) {
          case AnswersSentAgain::added:
            self->viewModel->keptAnswers.clear();
            return self->leaveQuestionnaire(medicationClosingTitle(true), "");
          case AnswersSentAgain::lastStepInDoubt:
            return self->lastStepStillInDoubt();
          // The last question's answer named another question: the medicine was not added.
          case AnswersSentAgain::wentOn:
          case AnswersSentAgain::notAdded:
            break;
        }
        // The last question and its answer stay on screen, and Submit sends every answer again.
        self->answersToSendAgain_ = true;
        self->isLastAnswerPending = false;
        self->redrawAfterFailure();
        showAlert(kMedicationNotAdded, kAnswersKeptOnScreen, "OK");
      });
}

// Next is released before the redraw, since the pending flag would otherwise hold it disabled. The
// kept answers and the earlier list stay, because the next Submit needs them for its read.
void MedicationSurveyViewController::lastStepStillInDoubt() {
  isLastAnswerPending = false;
  redrawAfterFailure();
  // Submit reads the list again before anything goes.
  showAlert(kMedicationMayBeAdded, inDoubtMessage, "OK");
}

// Describes the run as one medicine instead of single steps, and gives nothing on the other roads
// or before a medicine is named. With a middle question in doubt the result is "not saved"; with
// the last one in doubt, "maybe saved".
std::optional<UnsentThing> MedicationSurveyViewController::givenWhole() const {
  if (road() != MedicationRoad::medicationType) return std::nullopt;
  const auto medicine = viewModel->medicineBeingAdded();
  if (!medicine) return std::nullopt;
  // Only the last step adds the medicine: one from a middle question in doubt added nothing.
  const bool lastInDoubt = stepGivesTheWhole() && viewModel->stepKeys.isInDoubt();
  return UnsentThing("medication", *medicine, lastInDoubt ? SendOutcome::maybeSaved : SendOutcome::notSaved);
}

bool MedicationSurveyViewController::stepGivesTheWhole() const {
  return road() == MedicationRoad::medicationType && isLastQues == true;
}

void MedicationSurveyViewController::reachedFirstQuestion() { backBtnOutlt->setHidden(false); }

void MedicationSurveyViewController::showMedicationQuestion(std::int64_t questionId, bool isLast,
                                                            const std::string& replyMessage,
                                                            const std::string& replyInformation,
                                                            const std::string& positionText, std::int64_t total,
                                                            bool disqualified, bool) {
  // Comes first because it takes in the new question's number and last-question mark, which the
  // lines below go by.
  keepStep(questionNumber(positionText, questionId), isLast, replyMessage, replyInformation, total, disqualified);
  // The reply to the last question's Submit is the one still pending here.
  if (!replyMessage.empty()) leaveQuestionnaire(medicationClosingTitle(isLastAnswerPending), "");
  progressView->setProgress(updateProgressLabel(), false);
  // The arrow goes with Previous: a failed first step hid both.
  previousBtn->setHidden(questionCount < 2);
  leftArrImg->setHidden(questionCount < 2);
}

// An answered question is not enough while the last answer is on its way: callers that want Next
// back clear the pending flag before calling this.
void MedicationSurveyViewController::setNextButtonEnabled(bool enabled) {
  setNextEnabled(*nextBtn, enabled && !isLastAnswerPending);
}

// Tries the surest source first: the list of medicines for a last step, then a read of the
// questionnaire for a step that got no reply, and an alert only when neither applies. The pending
// flag is left set for the first case, since settling it is still part of the same Submit.
void MedicationSurveyViewController::answerFailed(const RequestFailure& failure) {
  // The last step of a medication type's questionnaire with no reply: the list of medicines tells
  // whether it added the medicine, before anything is said.
  if (lastStepAwaitsARead()) return settleMedicineInDoubt();
  isLastAnswerPending = false;
  redrawAfterFailure();
  // A step with no reply: the back end may hold it, so where the questionnaire stands tells before
  // a word is said, as on every question screen.
  const auto studyId = storedStudyId();
  // A reply that refuses the step is an answer in itself; only a transport failure leaves open
  // whether the step was stored. A failed read with no step sent has nothing to settle and goes on
  // to the alert.
  if (failure.transport && stepSent() && studyId) {
    return tellStepInDoubt<MedicationSurveyViewController, MedicationSurveyDataModel>(whereItStands(*studyId));
  }
  const std::string title = failure.stated ? stepAlertTitle(failure) : medicationAlertTitle(stepFailureText(failure));
  if (offerFirstQuestionAgain(title)) return;
  showAlert(title, "", "Retry");
  // Refused as too late, the step changed nothing: the medicine's question the server holds comes next.
  if (readsStateAfter(failure)) sendStep("NONE", mdicationID, true);
}

// Ids absent from the reply leave the earlier ones in place. A medicationID of 37 is kept as "37"
// and goes out with the next answer. The redraw comes last, when the pending flag no longer holds
// Next back.
void MedicationSurveyViewController::answerAccepted(const MedicationSurveyModel& step) {
  isLastAnswerPending = false;
  if (step.medicationID) mdicationID = std::to_string(*step.medicationID);
  if (step.taskId) taskID = std::to_string(*step.taskId);
  redrawAnswer();
}

// Takes over only the medicine search; false leaves any other type to the caller.
bool MedicationSurveyViewController::openOwnPicker(const std::string& type) {
  if (type != "SEARCH") return false;
  // Held weakly, so that the search screen does not keep this one alive.
  std::weak_ptr<SearchMedViewControllerDelegate> listener =
      std::static_pointer_cast<SearchMedViewControllerDelegate>(sharedAs<MedicationSurveyViewController>());
  pushScene<MedicinePicker>(*this, "Medications", "SearchMedViewController",
                            [&listener](MedicinePicker& search) { search.delegate = listener; });
  return true;
}

void MedicationSurveyViewController::dateBtnAction() {
  // Ends any text entry first, so the keyboard is out of the way before the date picker appears.
  view()->endEditing(true);
  datePickerView->setHidden(false);
  medicineDatePicker->datePickerMode = platform::UIDatePicker::Mode::date;
}

void MedicationSurveyViewController::didSelectMedicine(platform::UIViewController&, const std::string& name,
                                                       const std::string& medicineId) {
  // The pick is stored at once and only the drawing waits for a later turn of the run loop.
  viewModel->pickMedicine(name, medicineId);
  // Drawn once the search has gone and this screen has appeared again, which resets Next.
  std::weak_ptr<MedicationSurveyViewController> weak = sharedAs<MedicationSurveyViewController>();
  platform::RunLoop::main().post([weak] {
    if (auto self = weak.lock()) self->redrawAnswer();
  });
}

// From the side bar this pushes the medications screen, whereas leaveQuestionnaire() pops back to
// what lies beneath.
void MedicationSurveyViewController::backBtnAction() {
  if (isFromSideBar) return pushScene(*this, "Medications", "MedTakenViewController");
  returnToScene(*this, "Main", "HomeViewController");
}

void MedicationSurveyViewController::medicationListBtnAction() {
  auto list = platform::UIStoryboard::named("Medications")->instantiateViewController("MedicineListViewController");
  auto navigation = navigationController();
  if (!list || !navigation) return;
  // Set before presenting, as the style is read then. This style keeps the questionnaire's views
  // in place under the list.
  list->modalPresentationStyle = platform::UIModalPresentationStyle::overFullScreen;
  navigation->present(list, true);
}

}  // namespace app
