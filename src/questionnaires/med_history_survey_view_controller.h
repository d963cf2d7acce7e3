#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/components/step_failure.h"
#include "src/questionnaires/med_history_survey_view_model.h"
#include "src/questionnaires/med_history_table_source.h"
#include "src/questionnaires/questionnaire_screen.h"

namespace app {

// The participant-information questionnaire the home screen requires: one question at a time in
// a dialogue with the back end, each step posting the answer on screen with a direction.
class MedHistorySurveyViewController : public QuestionnaireScreen, public MedHistoryQuesDelegate {
 public:
  MedHistorySurveyViewController();

  void loadView() override;
  void viewDidLoad() override;
  // Coming back (from the lock) while a step is told lost or still out, it reads where the
  // questionnaire stands: a read that shows the step stored takes back the alert that called it lost.
  void viewWillAppear(bool animated) override;

  // Storyboard actions.
  void addNewMedBtnAction();
  void backBtnAction() override;

  void loadFirstQuestion() override;
  void sendMedHistoryAnswer(const std::string& forward, bool withLoader);
  void postMedHistoryStep(const std::string& studyId, const std::string& forward, bool withLoader);
  // The read of where the questionnaire stands: its opening call.
  WhereItStands<MedHistorySurveyViewController, MedHistorySurveyDataModel> whereItStands(const std::string& studyId);
  // Asks where the questionnaire stands, naming no question and recording nothing.
  void readWhereItStands();
  // The completion of every post: only the failure is read, and whether the post recorded a step.
  void handleAnswerCompletion(const std::optional<RequestFailure>& failure,
                              const std::optional<MedHistorySurveyModel>& step, bool recordingStep);
  void showOfflineAlert();
  void answerFailed(const RequestFailure& failure, bool recordingStep);
  void answerAccepted();
  void updateScrollSlider(platform::CGFloat offset);
  void keepStepAfterFailure();
  void disableNextAfterError();

  // What the engine reports.
  void showMedHistoryQuestion(std::int64_t questionId, bool isLastQues, const std::string& message,
                              const std::string& information, const std::string& indexText, std::int64_t totalQues,
                              bool isDisqualified) override;
  void setNextButtonEnabled(bool enabled) override;

  std::shared_ptr<platform::UIButton> addNewMedBtn;
  std::shared_ptr<MedHistorySurveyViewModel> viewModel = std::make_shared<MedHistorySurveyViewModel>();
  std::shared_ptr<MedHistoryTableSource> tableSource = std::make_shared<MedHistoryTableSource>(viewModel);
  // The next post carries the question number as "quesID".
  bool isAddNewHistory = false;
  // Submit was pressed and its reply is awaited; only a decoded reply makes it the end.
  bool isSubmitPending = false;
  // The Submit reply came: every later step ends the questionnaire.
  bool isFromSubmit = false;

 protected:
  void sendAnswer(const std::string& forward, bool withLoader) override;
  void sendLastAnswer() override;
  void cornerBtnAction() override { addNewMedBtnAction(); }
  std::optional<std::string> questionWithUnsentAnswer() const override {
    const auto& question = viewModel->question;
    const bool given = question.enteredThisVisit || question.unsent.isGiven();
    return given ? std::optional(question.questListData) : std::nullopt;
  }
  QuestionnaireStepKeys& stepKeysOnScreen() const override { return viewModel->stepKeys; }
  void styleOwnViews() override;

 private:
  void finish(bool confirm);
  std::int64_t questionIdOnScreen() const;
  StepToldLost stepToldLost_;
};

}  // namespace app
