#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/network/idempotency_key.h"
#include "src/app/question_step_screen.h"
#include "src/components/screen_request.h"
#include "src/network/records/failure_model.h"
#include "src/network/records/screen_ques_data_model.h"
#include "src/enrolment/screening_question_state.h"
#include "src/network/web_api_type.h"

namespace app {

// How the screening view model reaches its screen.
class ScreeningQuesDelegate {
 public:
  virtual ~ScreeningQuesDelegate() = default;
  virtual void applyQuestionReply(std::int64_t questionCount, bool isLastQues, const std::string& message,
                                  const std::string& information, std::int64_t totalQues, bool isDisqualified) = 0;
  virtual void setNextButtonEnabled(bool enabled) = 0;
};

// The screening's question and its one request: it posts the answer to the question on screen,
// installs the question the back end sends next and tells the screen whether Next is open each time
// the answer changes. The rows are drawn by `ScreeningRows`.
class ScreeningQuesViewModel : public std::enable_shared_from_this<ScreeningQuesViewModel> {
 public:
  // (failure message, failure code, reply): the message of a failure, or the reply installed.
  using QuestionCompletion =
      std::function<void(std::optional<std::string>, std::optional<std::int64_t>, std::optional<ScreenQuesDataModel>)>;

  // Composes the answer on screen and posts it with the direction ("NONE", "TRUE" or "FALSE") on
  // behalf of `screen` (its life, and a loader for a step forward or back). The reply goes to
  // `handleQuestionReply` once the screen has ended editing, so a typed text stays with the
  // question it was typed for.
  void submitAnswer(const std::shared_ptr<QuestionStepScreen>& screen, const std::string& studyId,
                    const std::string& forward, QuestionCompletion completion);
  // The call that posts the answer on screen; `forward` is "NONE", "TRUE" or "FALSE".
  WebApiType answerCall(const std::string& studyId, const std::string& forward);
  // The answer on screen as a step would post it, as one text that changes whenever it does.
  std::string answerGiven();
  // The question a reply stands on, numbered as the screen counts its questions; none where the
  // reply ends the screening (its outcome).
  static std::optional<std::int64_t> questionNumberOf(const ScreenQuesDataModel& reply);
  // Installs the question the reply brings, and tells the delegate when it moved on.
  void applyQuestionReply(const ScreenQuesDataModel& reply);
  // The reply step of a screening request, given the decoder's three results: a refusal changes
  // nothing and is passed on with its code, as is an error text; a reply's question is installed.
  void handleQuestionReply(const std::optional<ScreenQuesDataModel>& reply, const std::optional<FailureModel>& failure,
                           const std::optional<std::string>& errorText, const QuestionCompletion& completion);
  // A tapped row chooses or ticks its choice.
  void selectRow(int row);
  // A free-text row's text once its editing ended.
  void textDidEndEditing(const std::string& text);
  // A slider or scale row's value.
  void valueDidChange(const std::string& value);

  std::function<void(double)> handleScroll = [](double) {};
  std::weak_ptr<ScreeningQuesDelegate> delegate;
  ScreeningQuestionState question;
  // Names each step this engine posts, for the back end to know a repeat.
  QuestionnaireStepKeys stepKeys;
  // The screen's reads of the question on screen, so a step's reply that comes after a read tells
  // nothing the read contradicts.
  std::shared_ptr<StateReads> stateReads;

 private:
  void reportAnswered();
};

}  // namespace app
