/*
 * Posts the medication answers of three questionnaires and installs the questions their replies
 * bring. A submit composes a body from `question`, picks the call and its decoder by road, and
 * completes with a failure or a reply, which the caller passes to applyMedicationReply. Forward
 * steps on the medicationType road are also recorded in `keptAnswers`, so that
 * sendKeptAnswersAgain, sendKeptAnswersAfter and sendKeptFrom can post them again, each after the
 * reply to the one before. Taps and cell reports change `question` first and then tell the
 * delegate about Next.
 */
#include "src/questionnaires/medicine_survey_view_model.h"

#include "src/base/session_store.h"
#include "src/components/step_failure.h"
#include "src/network/data_view_model.h"

namespace app {

void MedicineSurveyViewModel::submitMedicationAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                                     const std::string& taskId, const std::string& studyId,
                                                     const std::string& forward, const std::string& medicationId,
                                                     Completion completion, bool withLoader) {
  // The empty text fills the place of the medication type, which stepBody reads only on the
  // medicationType road, so it does not reach the body.
  submitAnswer(screen, MedicationRoad::task, taskId, studyId, forward, medicationId, "", std::move(completion),
               withLoader);
}

void MedicineSurveyViewModel::submitNewMedicationAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                                        const std::string& taskId, const std::string& studyId,
                                                        const std::string& forward, const std::string& medicationId,
                                                        const std::string& medicationType, Completion completion,
                                                        bool withLoader) {
  // Of the three submits only this one can add to `keptAnswers`, and only when `forward` is
  // "TRUE".
  submitAnswer(screen, MedicationRoad::medicationType, taskId, studyId, forward, medicationId, medicationType,
               std::move(completion), withLoader);
}

void MedicineSurveyViewModel::submitFlareMedicationAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                                          const std::string& taskId, const std::string& studyId,
                                                          const std::string& forward, const std::string& medicationId,
                                                          Completion completion, bool withLoader) {
  submitAnswer(screen, MedicationRoad::flare, taskId, studyId, forward, medicationId, "", std::move(completion),
               withLoader);
}

namespace {

// The line break keeps the two parts apart: "1" with "23" and "12" with "3" would otherwise give
// the same text. The given and the stored answer are both built here, so they can be compared
// directly.
std::string answerText(const std::string& answer, const std::string& description) {
  return answer + '\n' + description;
}

}  // namespace

WebApiType MedicineSurveyViewModel::stepCall(MedicationRoad road, const std::string& taskId,
                                             const std::string& studyId, const std::string& forward,
                                             const std::string& medicationId, const std::string& medicationType) {
  // Only composes: unlike submitAnswer it posts nothing and records nothing in `keptAnswers`.
  return stepCallOf(road, stepBody(road, taskId, studyId, forward, medicationId, medicationType));
}

TextParameters MedicineSurveyViewModel::stepBody(MedicationRoad road, const std::string& taskId,
                                                 const std::string& studyId, const std::string& forward,
                                                 const std::string& medicationId, const std::string& medicationType) {
  // Only a medication type's questionnaire names the type, as its question condition.
  const auto condition = road == MedicationRoad::medicationType ? std::optional(medicationType) : std::nullopt;
  return question.composeBody(taskId, studyId, forward, medicationId, condition);
}

WebApiType MedicineSurveyViewModel::stepCallOf(MedicationRoad road, TextParameters body) {
  switch (road) {
    case MedicationRoad::medicationType:
      return WebApiType::FetchAllNewMedQuest(std::move(body));
    case MedicationRoad::flare:
      return WebApiType::FetchFlareAllMedQuest(std::move(body));
    case MedicationRoad::task:
      // The task road leaves the switch and takes the last return. With no default case, a
      // compiler that checks enum switches can point out a road added later.
      break;
  }
  return WebApiType::FetchAllMedQuest(std::move(body));
}

// Has to pair with stepCallOf road by road, because post receives a finished call and uses the
// road only to choose the decoder.
DecodeFunction<MedicationSurveyDataModel> MedicineSurveyViewModel::replyDecoder(MedicationRoad road) {
  switch (road) {
    case MedicationRoad::medicationType:
      return &DataViewModel::decodeNewMedicationAnswerReply;
    case MedicationRoad::flare:
      return &DataViewModel::decodeFlareMedicationAnswerReply;
    case MedicationRoad::task:
      break;
  }
  return &DataViewModel::decodeMedicationAnswerReply;
}

std::string MedicineSurveyViewModel::answerGiven() {
  // The ids and the condition can be blank because only the two answer entries are read. Both must
  // be in the composed body, since `at` does not tolerate a missing key.
  const TextParameters body = question.composeBody("", "", "", "", std::nullopt);
  return answerText(body.at("answer"), body.at("answerDescription"));
}

std::optional<std::string> MedicineSurveyViewModel::storedAnswerOf(const MedicationSurveyDataModel& model) {
  const auto& stored = model.data.medicationAnswers;
  // No stored record gives none, while a record with both fields absent gives a lone line break,
  // so "never answered" and "answered with nothing" stay distinct.
  if (!stored) return std::nullopt;
  return answerText(stored->answerChoice.value_or(""), stored->answerDescription.value_or(""));
}

std::optional<std::int64_t> MedicineSurveyViewModel::questionNumberOf(const MedicationSurveyDataModel& model) {
  const MedicationSurveyModel& step = model.data;
  // The closing message is looked at first, so a reply that carries one counts as the end even if
  // it also holds a question.
  if (!step.message.value_or("").empty()) return std::nullopt;
  // The screen numbers a question by its position, which a reply always gives as a number.
  const auto& asked = step.medicationQuestions;
  // A missing question or index counts as 0, not as none: without a closing message the reply
  // still stands on a question.
  return asked ? asked->indexValue.value_or(0) : 0;
}

// Nothing of the answer is logged: the router notes the call, and the body stays private.
void MedicineSurveyViewModel::submitAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                           MedicationRoad road, const std::string& taskId, const std::string& studyId,
                                           const std::string& forward, const std::string& medicationId,
                                           const std::string& medicationType, Completion completion,
                                           bool withLoader) {
  // Composed once, so that the kept step and the posted one carry the same body.
  TextParameters body = stepBody(road, taskId, studyId, forward, medicationId, medicationType);
  if (road == MedicationRoad::medicationType && forward == "TRUE") {
    // Recorded when the step is sent, not when its reply arrives, so a step that then fails is
    // recorded too. It has to come before the body is moved into the call below.
    keptAnswers.sent(question.indexQues, question.cellType, body);
  }
  // "NONE" asks for no move, so it goes out without a step key and its reply settles no step.
  post(screen, road, stepCallOf(road, std::move(body)), std::move(completion), withLoader, forward != "NONE");
}

// Whoever calls this must pass the road the call was built for. The completion runs even when this
// engine is gone, so a completion that needs the engine has to hold it weakly and check, as the
// resend steps do.
void MedicineSurveyViewModel::post(const std::shared_ptr<platform::UIViewController>& screen, MedicationRoad road,
                                   WebApiType call, Completion completion, bool withLoader, bool recordsAStep) {
  std::weak_ptr<MedicineSurveyViewModel> weak = weak_from_this();
  requestForScreen<platform::UIViewController, MedicationSurveyDataModel>(
      screen, std::move(call), replyDecoder(road),
      [weak, completion, recordsAStep](platform::UIViewController&, const MedicationSurveyDataModel& reply) {
        auto self = weak.lock();
        // Marked before the completion runs, because the completion may post the next step at
        // once, as sendKeptFrom does, and that step takes its submission from the same `stepKeys`.
        // A failure leaves the mark unset, which lets sendKeptFrom ask afterwards whether a read
        // is awaited.
        if (self && recordsAStep) self->stepKeys.replyArrived();
        completion(std::nullopt, reply);
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure, std::nullopt); },
      {.offlineTitle = std::nullopt,
       .loaderLabel = withLoader ? std::optional<std::string>("Loading") : std::nullopt,
       // The opening only reads where the questionnaire stands: it settles no step in doubt.
       .submission = recordsAStep ? stepKeys.submission() : nullptr});
}

void MedicineSurveyViewModel::readMedicines(const std::shared_ptr<platform::UIViewController>& screen,
                                            std::function<void(std::optional<MedicationModel>)> done) {
  // A failed read loses its reason on the way: `done` gets none whatever went wrong. A missing
  // study id is sent as an empty text instead of stopping the read.
  requestForScreen<platform::UIViewController, MedicationDataModel>(
      screen,
      routerStart(WebApiType::GetTakenMedication({{"studyId", storedStudyId().value_or("")}}),
                  RouterSend::jsonPassingErrorData),
      [](const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
         const ModelCallback<MedicationDataModel>& callback) {
        // The decoder takes no response argument, so this lambda only drops it to fit the expected
        // signature.
        DataViewModel::decodeTakenMedication(body, failure, callback);
      },
      [done](platform::UIViewController&, const MedicationDataModel& reply) { done(reply.data); },
      [done](platform::UIViewController&, const RequestFailure&) { done(std::nullopt); },
      {.offlineTitle = std::nullopt, .loaderLabel = std::optional<std::string>("Loading")});
}

void MedicineSurveyViewModel::sendKeptAnswersAgain(const std::shared_ptr<platform::UIViewController>& screen,
                                                   WebApiType opening, AgainDone done) {
  // The run the kept steps belonged to is gone: every step goes under a key of its own.
  stepKeys.submission()->outlived();
  // With nothing kept, even the opening is not posted.
  if (keptAnswers.steps().empty()) return done(AnswersSentAgain::notAdded, std::nullopt);
  std::weak_ptr<MedicineSurveyViewModel> weak = weak_from_this();
  std::weak_ptr<platform::UIViewController> weakScreen = screen;
  // The opening shows the loader but records no step, so it takes no key and its reply does not
  // count as a step's.
  post(screen, MedicationRoad::medicationType, std::move(opening),
       [weak, weakScreen, done](std::optional<RequestFailure>, std::optional<MedicationSurveyDataModel> reply) {
         auto self = weak.lock();
         // An engine destroyed while waiting ends the resend silently; `done` is not called.
         if (!self) return;
         // A failed opening means that no kept step has gone out yet, so the outcome is certain.
         if (!reply) return done(AnswersSentAgain::notAdded, std::nullopt);
         self->sendKeptAnswersAfter(*reply, weakScreen.lock(), done);
       },
       true, false);
}

void MedicineSurveyViewModel::sendKeptAnswersAfter(const MedicationSurveyDataModel& opened,
                                                   const std::shared_ptr<platform::UIViewController>& screen,
                                                   AgainDone done) {
  // Repeated here because a caller that has done its own opening read enters at this point,
  // without passing through sendKeptAnswersAgain.
  stepKeys.submission()->outlived();
  // The emptiness test must stay first, as it guards front(). With kept questions 1, 2 and 3, an
  // opening that stands on 2, or that ends the questionnaire and so gives none, stops here before
  // a kept step is sent.
  if (keptAnswers.steps().empty() || questionNumberOf(opened) != keptAnswers.steps().front().question) {
    return done(AnswersSentAgain::notAdded, std::nullopt);
  }
  sendKeptFrom(0, screen, std::move(done));
}

// Sends one kept step and calls itself from the reply for the next, so two steps are not under way
// at once. `index` must be inside the kept list; the callers ensure this by the emptiness test and
// by `last`.
void MedicineSurveyViewModel::sendKeptFrom(std::size_t index, const std::shared_ptr<platform::UIViewController>& screen,
                                           AgainDone done) {
  // A screen that has gone away ends the run without a call to `done`.
  if (!screen) return;
  const auto& steps = keptAnswers.steps();
  // With three kept steps this holds at index 2, since 2 + 1 == 3.
  const bool last = index + 1 == steps.size();
  std::weak_ptr<MedicineSurveyViewModel> weak = weak_from_this();
  std::weak_ptr<platform::UIViewController> weakScreen = screen;
  // Posts the body as it was kept, not one composed from the question now on screen. Going through
  // post and not submitAnswer also keeps the step from being recorded a second time while the list
  // is being walked.
  post(screen, MedicationRoad::medicationType, WebApiType::FetchAllNewMedQuest(steps[index].body),
       [weak, weakScreen, done, index, last](std::optional<RequestFailure>,
                                             std::optional<MedicationSurveyDataModel> reply) {
         auto self = weak.lock();
         if (!self) return;
         if (!reply) {
           // Only the last step can leave the outcome open. When an earlier one fails, the last
           // was not sent in this run, so the medicine counts as not added.
           const bool inDoubt = last && self->stepKeys.awaitsARead();
           return done(inDoubt ? AnswersSentAgain::lastStepInDoubt : AnswersSentAgain::notAdded, std::nullopt);
         }
         const auto standsOn = questionNumberOf(*reply);
         // After the last step a question number means that the questionnaire continues, and none
         // means that it closed.
         if (last) return done(standsOn ? AnswersSentAgain::wentOn : AnswersSentAgain::added, *reply);
         // The next body answers one particular question, so it may go out only if the reply
         // stands on that question. Since this is not the last step, index + 1 is in range as long
         // as the kept list is not shortened during the run.
         if (standsOn != self->keptAnswers.steps()[index + 1].question) {
           return done(AnswersSentAgain::notAdded, std::nullopt);
         }
         self->sendKeptFrom(index + 1, weakScreen.lock(), done);
       },
       true);
}

std::optional<std::string> MedicineSurveyViewModel::medicineBeingAdded() const {
  // The pick on screen comes before the kept answers, as it may not have been sent yet.
  // `enteredThisVisit` is needed because applyStep fills the answer from the stored one, so a
  // description alone does not prove a pick.
  if (question.cellType == "SEARCH" && question.enteredThisVisit && !question.answerDescription.empty()) {
    return question.answerDescription;
  }
  return keptAnswers.medicineNamed();
}

void MedicineSurveyViewModel::applyMedicationReply(const MedicationSurveyDataModel& model) {
  // Taken from the reply itself, so later changes to `question` do not touch it and answerGiven
  // can be compared with it.
  answerShownStored_ = storedAnswerOf(model);
  const MedicationSurveyModel& step = model.data;
  // Must run before the screen is told, because the id, the last flag and the position below are
  // read from `question`. The step is installed even when there is no screen.
  question.applyStep(step);
  if (auto screen = delegate.lock()) {
    const auto& asked = step.medicationQuestions;
    // Absent flags have different defaults: last and disqualified count as false, but going back
    // stays allowed unless the reply says otherwise.
    screen->showMedicationQuestion(question.questionId.value_or(0), question.isLastQues == true,
                                   step.message.value_or(""), step.information.value_or(""),
                                   std::to_string(question.indexQues), step.totalQuestions.value_or(0),
                                   step.isDisqualified == true, !asked || asked->previousEnbaled.value_or(true));
  }
}

// Tells the screen nothing; Next follows with reportAnswered.
void MedicineSurveyViewModel::replyFailed() { question.settle(); }

void MedicineSurveyViewModel::reportAnswered() { reportNextEnabled(question.isAnswered); }

void MedicineSurveyViewModel::reportNextEnabled(std::optional<bool> enabled) {
  // None leaves the button in its present state, which differs from false, which disables it.
  if (!enabled) return;
  if (auto screen = delegate.lock()) screen->setNextButtonEnabled(*enabled);
}

void MedicineSurveyViewModel::selectRow(std::size_t row) {
  question.tapRow(row);
  // The flag is a plain bool, so a tap always sets the button, whereas a frequency or value report
  // may leave it alone.
  reportNextEnabled(question.isAnswered);
}

void MedicineSurveyViewModel::blankTextEnded(const std::string& text) {
  reportNextEnabled(question.textDidEndEditing(text));
}

void MedicineSurveyViewModel::frequencyChanged(const std::string& text, const std::string& count,
                                               const std::string& interval) {
  reportNextEnabled(question.frequencyDidChange(text, count, interval));
}

void MedicineSurveyViewModel::valueEnded(const std::string& text) {
  reportNextEnabled(question.valueDidEndEditing(text));
}

void MedicineSurveyViewModel::dateAsked() { reloadScreen("DATE"); }

void MedicineSurveyViewModel::frequencyUnitAsked() { reloadScreen("FREQUENCY"); }

void MedicineSurveyViewModel::valueUnitAsked() {
  // A row without a unit list opens nothing.
  if (auto type = question.valueUnitListType()) reloadScreen(*type);
}

void MedicineSurveyViewModel::searchAsked() { reloadScreen("SEARCH"); }

void MedicineSurveyViewModel::pickUnit(const std::string& unit) {
  // Like the other two picks, this changes the answer without a word about Next, which the screen
  // learns from reportAnswered.
  question.pickUnit(unit);
}

void MedicineSurveyViewModel::pickDate(const std::string& dateText, const std::string& milliseconds) {
  question.pickDate(dateText, milliseconds);
}

void MedicineSurveyViewModel::pickMedicine(const std::string& name, const std::string& medicineId) {
  question.pickMedicine(name, medicineId);
}

}  // namespace app
