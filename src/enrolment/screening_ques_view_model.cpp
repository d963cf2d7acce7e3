/*
 * Posts the answer to the question on screen with a direction, and installs the question that
 * comes back. `submitAnswer` builds the call from `question`; its reply passes through
 * `handleQuestionReply` to `applyQuestionReply`, which updates that state and hands the step to
 * the delegate. Taps and edits take a shorter path: they change the same state and end in
 * `reportAnswered`, which opens or closes Next. The request callbacks hold the view model weakly,
 * so a `shared_ptr` must own it before `submitAnswer` runs.
 */
#include "src/enrolment/screening_ques_view_model.h"

#include "platform/foundation/log.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

void ScreeningQuesViewModel::submitAnswer(const std::shared_ptr<QuestionStepScreen>& screen, const std::string& studyId,
                                          const std::string& forward, QuestionCompletion completion) {
  // The first question comes without a loader; a step forward or back shows one.
  std::optional<std::string> loader;
  if (forward != "NONE") loader = "Loading";
  // Asking for the question on screen is a read: it carries no step's key, so it can never stand
  // for (or undo) an answer sent under that key.
  const bool step = forward != "NONE";
  // A reply or failure that arrives after the view model is gone is dropped, and `completion` is
  // then not called.
  std::weak_ptr<ScreeningQuesViewModel> weak = weak_from_this();
  requestForScreen<QuestionStepScreen, ScreenQuesDataModel>(
      screen, answerCall(studyId, forward),
      &DataViewModel::decodeScreeningQuestion,
      [weak, completion, step](QuestionStepScreen& onScreen, const ScreenQuesDataModel& reply) {
        // The inner lambda borrows `completion` and `reply` by reference, so it has to run before
        // this callback returns.
        onScreen.takeReply([&weak, &completion, &reply, step] {
          auto self = weak.lock();
          if (!self) return;
          self->stepKeys.replyArrived();
          // Marked as sent before the reply is installed, because `applyStep` asks `unsent`
          // whether to keep the answer on screen. A read skips this, so an answer not yet posted
          // outlives it.
          if (step) self->question.answerSent();
          self->handleQuestionReply(reply, std::nullopt, std::nullopt, completion);
        });
      },
      [weak, completion](QuestionStepScreen& onScreen, const RequestFailure& failure) {
        onScreen.leaveQuestion();
        std::optional<FailureModel> refusal;
        // Only a failure with a code becomes a refusal; one without travels as plain error text
        // and reaches `completion` with no code.
        if (failure.code) refusal = FailureModel{.error = {.code = *failure.code, .message = failure.text}};
        if (auto self = weak.lock()) self->handleQuestionReply(std::nullopt, refusal, failure.text, completion);
      },
      {.offlineTitle = std::nullopt,
       .loaderLabel = loader,
       .submission = step ? stepKeys.submission() : nullptr,
       .stateReads = stateReads,
       .readsState = !step});
}

WebApiType ScreeningQuesViewModel::answerCall(const std::string& studyId, const std::string& forward) {
  const ScreeningAnswerTexts answer = question.compose();
  // The answer itself stays out of the log: it is health data.
  platform::Log::debug("Screening answer posted, forward " + forward);
  return WebApiType::FetchAllQuest({{"studyId", studyId},
                                    {"answer", answer.answer},
                                    {"answerDescription", answer.answerDescription},
                                    {"forward", forward}});
}

std::string ScreeningQuesViewModel::answerGiven() {
  // With ids 3 and 5 ticked, labelled A and B, the result is "3,5", a line break, then "A,B".
  // `compose` writes to `question`, but calling it again gives the same texts.
  const ScreeningAnswerTexts answer = question.compose();
  return answer.answer + '\n' + answer.answerDescription;
}

std::optional<std::int64_t> ScreeningQuesViewModel::questionNumberOf(const ScreenQuesDataModel& reply) {
  const QuesDataClass& step = reply.data;
  if (!step.message.value_or("").empty()) return std::nullopt;
  // A missing question or index counts as 0, the same fallback `applyStep` uses for `indexQues`.
  return step.screeningQuestions ? step.screeningQuestions->indexValue.value_or(0) : 0;
}

void ScreeningQuesViewModel::applyQuestionReply(const ScreenQuesDataModel& reply) {
  const QuesDataClass& step = reply.data;
  if (!question.applyStep(step)) return;
  if (auto screen = delegate.lock()) {
    screen->applyQuestionReply(question.indexQues, step.isLastQuestion.value_or(false), step.message.value_or(""),
                               step.information.value_or(""), step.totalQuestions.value_or(0),
                               step.isDisqualified.value_or(false));
  }
  reportAnswered();
}

void ScreeningQuesViewModel::handleQuestionReply(const std::optional<ScreenQuesDataModel>& reply,
                                                 const std::optional<FailureModel>& failure,
                                                 const std::optional<std::string>& errorText,
                                                 const QuestionCompletion& completion) {
  // Tested first because `submitAnswer` passes a coded failure's text as `errorText` too; the
  // other order would lose the code.
  if (failure) return completion(failure->error.message, failure->error.code, std::nullopt);
  if (errorText || !reply) return completion(errorText.value_or(reply_texts::unexpectedReply), std::nullopt, std::nullopt);
  // Installed before `completion` runs, so the caller already finds the new question in place.
  applyQuestionReply(*reply);
  completion(std::nullopt, std::nullopt, reply);
}

void ScreeningQuesViewModel::selectRow(int row) {
  // A negative row would turn into a huge index in the cast below.
  if (row < 0) return;
  question.tapRow(static_cast<std::size_t>(row));
  reportAnswered();
}

void ScreeningQuesViewModel::textDidEndEditing(const std::string& text) {
  question.textDidEndEditing(text);
  reportAnswered();
}

void ScreeningQuesViewModel::valueDidChange(const std::string& value) {
  question.valueDidChange(value);
  reportAnswered();
}

void ScreeningQuesViewModel::reportAnswered() {
  if (auto screen = delegate.lock()) screen->setNextButtonEnabled(question.isAnswered());
}

}  // namespace app
