#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/network/idempotency_key.h"
#include "src/network/reply_callbacks.h"
#include "src/network/web_api_type.h"
#include "src/network/records/survey_data_model.h"
#include "src/components/screen_request.h"
#include "src/components/survey_question_state.h"

namespace app {

// How the survey engine reports to its screen.
class SurveyQuesDelegate {
 public:
  virtual ~SurveyQuesDelegate() = default;
  // A step was accepted: the question's number, whether it is the last, the reply's message and
  // information text, the number of questions and of questions left blank.
  virtual void applyQuestionReply(std::int64_t questionCount, bool isLastQues, const std::string& message,
                                  const std::string& information, std::int64_t totalQues,
                                  std::int64_t skipCount) = 0;
  virtual void setAnswered(bool answered) = 0;
  // The choice just picked on the yes/no question of a one-question survey.
  virtual void checkBloodDrawAnswer(const std::string& choice) = 0;
};

// The step's direction of the request a survey opens with: it moves nothing and records nothing.
inline constexpr const char* kOpeningDirection = "NONE";

// The engine behind the survey screen: it posts each step, installs the question of the reply,
// serves the question table and records the answer from taps and cell reports.
class SurveyViewModel : public std::enable_shared_from_this<SurveyViewModel> {
 public:
  // (why the step failed, the reply with the next step): one of the two. The caller installs it.
  using StepCompletion = std::function<void(std::optional<RequestFailure>, std::optional<SurveyDataModel>)>;

  // Post the answer on screen with the direction ("NONE", "TRUE" or "FALSE") through the road on
  // behalf of `screen` (its loader, its life) and complete with the reply, or with why the step
  // failed.
  void saveSurveyAnswer(const std::shared_ptr<platform::UIViewController>& screen, const std::string& surveyId,
                        const std::string& direction, StepCompletion completion);
  void saveFlareSurveyAnswer(const std::shared_ptr<platform::UIViewController>& screen, const std::string& surveyId,
                             const std::string& direction, StepCompletion completion);

  // The call that posts the answer on screen with the direction ("NONE", "TRUE" or "FALSE"), to the
  // flare survey's road when `flare`.
  WebApiType answerCall(const std::string& surveyId, const std::string& direction, bool flare);
  // Takes the next step the back end sent; none after a good step, otherwise why it cannot be shown.
  std::optional<std::string> applySurveyReply(const SurveyDataModel& model);
  // The answer on screen as a step would post it, as one text that changes whenever it does.
  std::string answerGiven();
  // The question a step of the back end stands on, numbered as the screen counts its questions.
  static std::int64_t questionNumberOf(const SurveyDataModel& model);

  // What the participant did; each tells the screen whether the question now counts as answered.
  void selectRow(std::size_t row);
  void textEntered(const std::string& text);
  void textRefused();
  void stepChanged(const std::string& value);
  void scaleChanged(const std::string& value);

  std::weak_ptr<SurveyQuesDelegate> delegate;
  SurveyQuestionState question;
  // Names each step this engine posts, for the back end to know a repeat.
  QuestionnaireStepKeys stepKeys;
  // The screen's reads of where the survey stands (each opening request is one), so a step's reply
  // that comes after a read tells nothing the read contradicts.
  std::shared_ptr<StateReads> stateReads;

 private:
  void postAnswer(const std::shared_ptr<platform::UIViewController>& screen, const std::string& surveyId,
                  const std::string& direction, bool flare, StepCompletion completion);
  void reportAnswered();
};

}  // namespace app
