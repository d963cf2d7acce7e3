/*
 * Carries the participant's answers to the back end and brings back the question that follows.
 * Events from the table and the pickers go into `question`, and many of its methods answer with an
 * optional that says whether the Next button changes; `reportNextEnabled` passes that to the
 * screen. `submitAnswer` posts what `question` composes, and a decoded reply goes through
 * `applyMedHistoryReply`, which installs the new question before the screen is told of it. The
 * screen is held weakly, so its reports are dropped once it is gone.
 */
#include "src/questionnaires/med_history_survey_view_model.h"

#include "platform/foundation/run_loop.h"
#include "src/network/data_view_model.h"
#include "src/components/step_failure.h"

namespace app {

void MedHistorySurveyViewModel::submitAnswer(const std::shared_ptr<QuestionStepScreen>& screen,
                                             const std::string& studyId, const std::string& forward,
                                             const std::string& quesID, const RequestOptions& options,
                                             StepCompletion completion) {
  // The request may outlive the engine, so its callbacks hold the engine weakly and do not extend
  // its life.
  std::weak_ptr<MedHistorySurveyViewModel> weak = weak_from_this();
  // Asking where the questionnaire stands is a read: under the step's key its other words would
  // undo a step whose reply was lost.
  const bool read = forward == kReadingDirection;
  WebApiType call = stepCall(studyId, forward, quesID);
  RequestOptions reading = options;
  if (!read) reading.submission = stepKeys.submission();
  reading.stateReads = stateReads;
  reading.readsState = read;
  // Nothing of the answer is logged: the router notes the call, and the body stays private.
  requestForScreen<QuestionStepScreen, MedHistorySurveyDataModel>(
      screen, std::move(call), &DataViewModel::decodeMedicalHistoryQuestion,
      [weak, completion, read](QuestionStepScreen& onScreen, const MedHistorySurveyDataModel& reply) {
        // The block captures locals of this callback by reference, so it relies on `takeReply`
        // running it before returning. If the engine is gone by then, `completion` is not called.
        onScreen.takeReply([&weak, &completion, &reply, read] {
          auto self = weak.lock();
          if (!self) return;
          // The order matters: `answerSent` must still concern the question that was answered, so
          // it precedes installing the next one, and `completion` runs last, with the new question
          // in place. A read skips `answerSent` because it recorded nothing.
          self->stepKeys.replyArrived();
          if (!read) self->question.answerSent();
          self->applyMedHistoryReply(reply);
          completion(std::nullopt, reply.data);
        });
      },
      [completion](QuestionStepScreen&, const RequestFailure& failure) { completion(failure, std::nullopt); },
      reading);
}

WebApiType MedHistorySurveyViewModel::stepCall(const std::string& studyId, const std::string& forward,
                                               const std::string& quesID) {
  return WebApiType::FetchMedHistoryQuesKestrin(question.composeBody(studyId, forward, quesID));
}

// Study, direction and question number are left blank so that the text varies with the answer
// alone. An answer "2" described as "daily" with no other texts gives "2\ndaily\n";
// `choiceDescString` is the one part that may be absent from the body.
std::string MedHistorySurveyViewModel::answerGiven() {
  const TextParameters body = question.composeBody("", "", "");
  const auto others = body.find("choiceDescString");
  return body.at("answer") + '\n' + body.at("answerDescription") + '\n' +
         (others == body.end() ? std::string() : others->second);
}

std::optional<std::int64_t> MedHistorySurveyViewModel::questionNumberOf(const MedHistorySurveyDataModel& model) {
  const MedHistorySurveyModel& step = model.data;
  // No value means the questionnaire has ended, while 0 means the step has no closing message but
  // lacks a question or its index. Callers must keep the two apart.
  if (!step.message.value_or("").empty()) return std::nullopt;
  // The screen numbers a question by its position, which a reply always gives as a number.
  const auto& asked = step.medicalHistoryQuestions;
  return asked ? asked->indexValue.value_or(0) : 0;
}

void MedHistorySurveyViewModel::applyMedHistoryReply(const MedHistorySurveyDataModel& model) {
  const MedHistorySurveyModel& step = model.data;
  // `applyStep` comes first because the report below reads the id, last-question flag and index
  // from `question`, not from the reply. An unset flag counts as not last.
  question.applyStep(step);
  if (auto screen = delegate.lock()) {
    screen->showMedHistoryQuestion(question.questionId.value_or(0), question.isLastQues == true,
                                   step.message.value_or(""), step.information.value_or(""),
                                   std::to_string(question.indexQues), step.totalQuestions.value_or(0), false);
  }
}

void MedHistorySurveyViewModel::replyFailed() { question.settle(); }

void MedHistorySurveyViewModel::reportAnswered() { reportNextEnabled(question.isAnswered); }

void MedHistorySurveyViewModel::reportNextEnabled(std::optional<bool> enabled) {
  // An empty optional means the event did not decide anything about Next, so the button stays as
  // it is.
  if (!enabled) return;
  if (auto screen = delegate.lock()) screen->setNextButtonEnabled(*enabled);
}

void MedHistorySurveyViewModel::selectRow(std::size_t row) {
  question.tapRow(row);
  reportNextEnabled(question.isAnswered);
}

void MedHistorySurveyViewModel::blankTextEnded(const std::string& text) {
  reportNextEnabled(question.textDidEndEditing(text));
}

void MedHistorySurveyViewModel::timesEnded(const std::string& text) {
  reportNextEnabled(question.textDidEndEditing(text));
}

void MedHistorySurveyViewModel::frequencyChanged(const std::string& text, const std::string& count) {
  reportNextEnabled(question.frequencyDidChange(text, count));
}

void MedHistorySurveyViewModel::heightChanged(const std::string& text, const std::string& feet,
                                              const std::string& inches) {
  reportNextEnabled(question.heightDidChange(text, feet, inches));
}

void MedHistorySurveyViewModel::valueEnded(const std::string& text) {
  reportNextEnabled(question.valueDidEndEditing(text));
}

void MedHistorySurveyViewModel::otherOptionTextEnded(const std::string& text, std::size_t index) {
  // The typed text is stored without a report, so ending this edit leaves Next unchanged.
  question.otherOptionTextDidEndEditing(text, index);
}

void MedHistorySurveyViewModel::optionWithTextSelected(std::size_t index) {
  reportNextEnabled(question.selectOptionWithText(index));
  // Next is updated at once, but settling and redrawing wait for a later turn of the main loop.
  // Next is then reported again, since settling may have changed the answer.
  platform::RunLoop::main().post([weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self) return;
    self->question.settle();
    self->reloadTableView();
    self->reportAnswered();
  });
}

void MedHistorySurveyViewModel::otherTextEnded(const std::string& text, std::size_t index) {
  question.otherTextDidEndEditing(text, index);
}

void MedHistorySurveyViewModel::otherChoiceSelected(std::size_t index) {
  reportNextEnabled(question.selectOtherChoice(index));
}

std::optional<std::size_t> MedHistorySurveyViewModel::otherRowAsked() {
  const std::optional<std::size_t> none = question.secondToLastChoice();
  // The row is settled before its index is returned, so the caller can draw it straight away. The
  // index counts choices; the table row is one higher.
  if (none) question.settleCheckboxRow(*none);
  return none;
}

void MedHistorySurveyViewModel::dateAsked() { reloadScreen("DATE"); }

void MedHistorySurveyViewModel::frequencyUnitAsked() { reloadScreen("FREQUENCY"); }

void MedHistorySurveyViewModel::valueUnitAsked() {
  // A question without a unit list opens no picker.
  if (auto type = question.valueUnitListType()) reloadScreen(*type);
}

void MedHistorySurveyViewModel::pickUnit(const std::string& unit) { question.pickUnit(unit); }

void MedHistorySurveyViewModel::pickDate(const std::string& dateText, const std::string& milliseconds) {
  question.pickDate(dateText, milliseconds);
}

}  // namespace app
