#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/network/idempotency_key.h"
#include "src/app/question_step_screen.h"
#include "src/components/screen_request.h"
#include "src/network/records/med_history_survey_data_model.h"
#include "src/questionnaires/med_history_question.h"
#include "src/questionnaires/questionnaire_engine.h"

namespace app {

// How the medical-history engine reports to its screen.
class MedHistoryQuesDelegate {
 public:
  virtual ~MedHistoryQuesDelegate() = default;
  // A step was decoded: the question's id, whether it is the last, the reply's closing message
  // and information text, the question's index as text, the number of questions.
  virtual void showMedHistoryQuestion(std::int64_t questionId, bool isLastQues, const std::string& message,
                                      const std::string& information, const std::string& indexText,
                                      std::int64_t totalQues, bool isDisqualified) = 0;
  virtual void setNextButtonEnabled(bool enabled) = 0;
};

// The engine of the medical-history questionnaire: it installs the question of each reply, takes
// the participant's answers and tells the screen whether Next may be used. It knows no view.
class MedHistorySurveyViewModel : public QuestionnaireEngine,
                                  public std::enable_shared_from_this<MedHistorySurveyViewModel> {
 public:
  // (failure, step): the step after its question is installed, or why it failed.
  using StepCompletion = std::function<void(std::optional<RequestFailure>, std::optional<MedHistorySurveyModel>)>;

  // The direction of a call that only reads where the questionnaire stands: it records nothing.
  static constexpr const char* kReadingDirection = "NONE";

  // Composes the answer on screen and posts it with the direction on behalf of `screen` (its
  // loader and its life). A reply's question goes in once the screen has ended editing, so a
  // typed text stays with the question it was typed for; then `completion` hears of the step.
  void submitAnswer(const std::shared_ptr<QuestionStepScreen>& screen, const std::string& studyId,
                    const std::string& forward, const std::string& quesID, const RequestOptions& options,
                    StepCompletion completion);
  // The call of a step with the direction `forward`, composed from the answer on screen.
  WebApiType stepCall(const std::string& studyId, const std::string& forward, const std::string& quesID);
  // The answer on screen as a step would post it, as one text that changes whenever it does.
  std::string answerGiven();
  // The question a reply stands on, numbered as the screen counts its questions; none where the
  // reply ends the questionnaire (its closing message).
  static std::optional<std::int64_t> questionNumberOf(const MedHistorySurveyDataModel& model);
  // Installs the question of a step the back end sent and shows it on the screen.
  void applyMedHistoryReply(const MedHistorySurveyDataModel& model);
  // A step could not be sent: the answer stays as it was shown.
  void replyFailed() override;
  // Tells the screen whether Next may be used, once it shows the answer.
  void reportAnswered() override;

  // A tap on row `row` (row 0 is the question).
  void selectRow(std::size_t row);
  // The answer cells' reports.
  void blankTextEnded(const std::string& text);
  void timesEnded(const std::string& text);
  void frequencyChanged(const std::string& text, const std::string& count);
  void heightChanged(const std::string& text, const std::string& feet, const std::string& inches);
  void valueEnded(const std::string& text);
  void otherOptionTextEnded(const std::string& text, std::size_t index);
  // Typing started in the field of a multiple choice: the choice is selected, and the rows are
  // drawn again on a later turn.
  void optionWithTextSelected(std::size_t index);
  void otherTextEnded(const std::string& text, std::size_t index);
  void otherChoiceSelected(std::size_t index);
  // A typed "other" text asks for the "none of these" check-box row to be drawn again: settles
  // that row and answers its index.
  std::optional<std::size_t> otherRowAsked();
  // The participant asks for a picker: the date, the frequency unit or the value's unit.
  void dateAsked();
  void frequencyUnitAsked();
  void valueUnitAsked();
  // The screen's pickers.
  void pickUnit(const std::string& unit) override;
  void pickDate(const std::string& dateText, const std::string& milliseconds) override;

  // The screen's `reloadScreen` opens the picker of a type ("DATE", "FREQUENCY",
  // "WEIGHT_SELECTION", "DURATION_SELECTION"). Set by the screen: draw the visible rows again.
  std::function<void()> reloadTableView = [] {};
  std::weak_ptr<MedHistoryQuesDelegate> delegate;
  MedHistoryQuestion question;
  // Names each step this engine posts, for the back end to know a repeat.
  QuestionnaireStepKeys stepKeys;
  // The screen's reads of where the questionnaire stands; set by the screen.
  std::shared_ptr<StateReads> stateReads;

 private:
  void reportNextEnabled(std::optional<bool> enabled);
};

}  // namespace app
