#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/app/base_view_controller.h"
#include "src/questionnaires/med_history_survey_view_model.h"
#include "src/questionnaires/med_history_table_source.h"
#include "src/questionnaires/questionnaire_screen.h"

namespace app {

// The participant-information questionnaire the home screen requires: one question at a time in
// a dialogue with the back end, each step posting the answer on screen with a direction.
class MedHistorySurveyViewController : public BaseViewController, public MedHistoryQuesDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Storyboard actions.
  void nextBtnAction() { nextAction(); }
  void previousBtnAction() { previousAction(); }
  void addNewMedBtnAction();
  void backBtnAction();
  void notificationBtnAction();
  void doneAction() { dateDoneAction(); }
  void cancelBtnAction();
  void donePickerAction() { pickerDoneAction(); }
  void cancelPickerBtnAction();

  void setupView();
  void registerCells();
  void loadFirstQuestion();
  void sendMedHistoryAnswer(const std::string& forward, bool withLoader);
  void answerFailed(const std::string& errorText);
  void answerAccepted();
  // Draws the answer again and tells the engine to report Next for it.
  void redrawAnswer();
  // Writes the progress line and answers the share of questions reached (0 without a total).
  float updateProgressLabel();
  void nextAction();
  void previousAction();
  void dateDoneAction();
  void pickerDoneAction();
  void showAnswerPicker(const std::string& type);
  void updateScrollSlider(platform::CGFloat offset);
  void disableNextAfterError();

  // What the engine reports.
  void showMedHistoryQuestion(std::int64_t questionId, bool isLastQues, const std::string& message,
                              const std::string& information, const std::string& indexText, std::int64_t totalQues,
                              bool isDisqualified) override;
  void setNextButtonEnabled(bool enabled) override;

  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIProgressView> progressView;
  std::shared_ptr<platform::UILabel> progressLbl;
  std::shared_ptr<platform::UIButton> previousBtn;
  std::shared_ptr<platform::UITableView> medSurveyTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIDatePicker> medicineDatePicker;
  std::shared_ptr<platform::UIView> datePickerView;
  std::shared_ptr<platform::UIPickerView> unitPicker;
  std::shared_ptr<platform::UIView> pickerView;
  std::shared_ptr<platform::UIButton> backBtnOutlt;
  std::shared_ptr<platform::UIButton> addNewMedBtn;
  std::shared_ptr<platform::UIImageView> leftArrImg;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<MedHistorySurveyViewModel> viewModel = std::make_shared<MedHistorySurveyViewModel>();
  std::shared_ptr<MedHistoryTableSource> tableSource = std::make_shared<MedHistoryTableSource>(viewModel);
  std::shared_ptr<UnitPickerSource> pickerSource;
  std::int64_t questionCount = 1;
  std::int64_t totalQues = 0;
  std::optional<bool> isLastQues;
  std::optional<std::string> message;
  std::optional<std::string> information;
  std::optional<bool> isDisqualified;
  // The next post carries the question number as "quesID".
  bool isAddNewHistory = false;
  // Submit was pressed and its reply is awaited; only a decoded reply makes it the end.
  bool isSubmitPending = false;
  // The Submit reply came: every later step ends the questionnaire.
  bool isFromSubmit = false;

 private:
  QuestionnaireViews views_;
  bool hasAppeared_ = false;
  void finish(bool confirm);
  void setNextTitle();
};

}  // namespace app
