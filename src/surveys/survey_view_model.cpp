/*
 * Posts the answer on screen to the scheduled or the flare survey call and turns each reply into
 * the next question. A post only hands the reply to the caller's completion; the question changes
 * once the caller passes that reply to applySurveyReply. Taps and cell reports go the other way,
 * into the shared question state, from which the next post composes its answer. The screen is held
 * weakly as delegate, so reports are dropped once it is gone.
 */
#include "src/surveys/survey_view_model.h"

#include "src/components/screen_request.h"
#include "src/components/step_failure.h"
#include "src/network/data_view_model.h"
#include "src/network/told_headers.h"

namespace app {

void SurveyViewModel::saveSurveyAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                       const std::string& surveyId, const std::string& direction,
                                       StepCompletion completion) {
  postAnswer(screen, surveyId, direction, false, std::move(completion));
}

void SurveyViewModel::saveFlareSurveyAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                            const std::string& surveyId, const std::string& direction,
                                            StepCompletion completion) {
  postAnswer(screen, surveyId, direction, true, std::move(completion));
}

void SurveyViewModel::postAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                 const std::string& surveyId, const std::string& direction, bool flare,
                                 StepCompletion completion) {
  // The answer is composed here, before the request starts, so later edits on screen do not alter
  // what this call carries.
  const WebApiType route = answerCall(surveyId, direction, flare);
  // The opening request only reads where the survey stands: under the step's key its other words
  // would undo a step whose reply was lost.
  const bool step = direction != kOpeningDirection;
  // The engine must be owned by a shared_ptr: otherwise this pointer is empty and a reply would
  // neither settle the key nor mark the answer sent.
  std::weak_ptr<SurveyViewModel> weak = weak_from_this();
  // A failure touches neither the key nor the unsent answer; only a reply does. The opening read
  // passes no submission and is marked as a state read instead.
  requestForScreen<platform::UIViewController, SurveyDataModel>(
      screen, route,
      flare ? &DataViewModel::decodeFlareSurveyAnswerReply : &DataViewModel::decodeSurveyAnswerReply,
      [weak, completion, step](platform::UIViewController&, const SurveyDataModel& reply) {
        // The question the reply brings, read or stepped to, is answered under a key of its own.
        if (auto self = weak.lock()) {
          self->stepKeys.replyArrived();
          if (step) self->question.answerSent();
        }
        // Runs even if the engine is gone, and after the key is settled, so a step posted from
        // inside it does not go out under the answered one.
        completion(std::nullopt, reply);
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure, std::nullopt); },
      {.submission = step ? stepKeys.submission() : nullptr, .stateReads = stateReads, .readsState = !step});
}

namespace {

// A step without an information member cannot be shown; the screen still hears of it.
constexpr const char* kStepWithoutInformation = "No Data found";

}  // namespace

WebApiType SurveyViewModel::answerCall(const std::string& surveyId, const std::string& direction, bool flare) {
  const SurveyAnswerTexts answer = question.compose();
  TextParameters body{{"surveyId", surveyId},
                      {"answer", answer.answer},
                      {"answerDescription", answer.answerDescription},
                      {"forward", direction}};
  WebApiType call = flare ? WebApiType::SaveFlareSurvey(std::move(body)) : WebApiType::SaveSurvey(std::move(body));
  // A back end that does not know the header reads an empty answer, as it always has.
  return answer.emptied ? call.telling(answerClearedHeader, "true") : call;
}

std::string SurveyViewModel::answerGiven() {
  const SurveyAnswerTexts answer = question.compose();
  // "Yes" without a description gives "Yes\n"; an emptied answer also ends in "(emptied)", which
  // tells it from one never given.
  return answer.answer + '\n' + answer.answerDescription + (answer.emptied ? "\n(emptied)" : "");
}

// Yields 0 when the reply has no question or the question has no index.
std::int64_t SurveyViewModel::questionNumberOf(const SurveyDataModel& model) {
  const auto& asked = model.data.surveyQuestion;
  return asked ? asked->indexValue.value_or(0) : 0;
}

// A step without information returns before the question is touched, so the current one stays.
// Otherwise the screen is told of the new step first, then the answer is reset, and the answered
// state is reported last so that it reflects the reset.
std::optional<std::string> SurveyViewModel::applySurveyReply(const SurveyDataModel& model) {
  const SurveyDataClass& step = model.data;
  if (!step.information) return kStepWithoutInformation;
  const bool replaced = question.applyStep(step);
  if (auto screen = delegate.lock()) {
    screen->applyQuestionReply(question.indexQues, question.isLastQues.value_or(false), step.message.value_or(""),
                               *step.information, step.totalQuestions.value_or(0), step.skipCount.value_or(0));
  }
  question.resetAnswer(replaced);
  reportAnswered();
  return std::nullopt;
}

void SurveyViewModel::reportAnswered() {
  if (auto screen = delegate.lock()) screen->setAnswered(question.isAnswered);
}

// For a blood draw choice the screen hears "answered" before the check, and the question's own
// state is still reported last.
void SurveyViewModel::selectRow(std::size_t row) {
  const bool bloodDrawCheck = question.tapRow(row);
  if (bloodDrawCheck) {
    if (auto screen = delegate.lock()) {
      screen->setAnswered(true);
      screen->checkBloodDrawAnswer(question.answerDescription);
    }
  }
  reportAnswered();
}

void SurveyViewModel::textEntered(const std::string& text) {
  question.textDidEndEditing(text);
  reportAnswered();
}

void SurveyViewModel::textRefused() { question.textWasRefused(); }

void SurveyViewModel::stepChanged(const std::string& value) {
  if (question.stepDidChange(value)) reportAnswered();
}

void SurveyViewModel::scaleChanged(const std::string& value) { question.scaleValueDidChange(value); }

}  // namespace app
