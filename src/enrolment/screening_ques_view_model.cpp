#include "src/enrolment/screening_ques_view_model.h"

#include "platform/foundation/log.h"

namespace app {

WebApiType ScreeningQuesViewModel::answerCall(const std::string& studyId, const std::string& forward) {
  const ScreeningAnswerTexts answer = question.compose();
  // The answer itself stays out of the log: it is health data.
  platform::Log::debug("Screening answer posted, forward " + forward);
  return WebApiType::FetchAllQuest({{"studyId", studyId},
                                    {"answer", answer.answer},
                                    {"answerDescription", answer.answerDescription},
                                    {"forward", forward}});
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

void ScreeningQuesViewModel::selectRow(int row) {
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
