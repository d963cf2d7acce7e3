#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/app/base_view_controller.h"
#include "src/base/task_launch.h"
#include "src/base/medication_survey_inputs.h"
#include "src/base/medicine_picker.h"
#include "src/questionnaires/medicine_survey_view_model.h"
#include "src/questionnaires/medicine_table_source.h"
#include "src/questionnaires/questionnaire_screen.h"

namespace app {

// The medication-usage questionnaire: one question at a time in a dialogue with the back end,
// with the unit and date pickers its rows ask for and the medicine search for a medicine question.
// Opened for a task (scheduled or flare) or for a medication type from the medications screen.
class MedicationSurveyViewController : public BaseViewController,
                                       public MedicineQuesDelegate,
                                       public MedicinePickerDelegate,
                                       public TaskLaunchTarget,
                                       public MedicationSurveyInputReceiver {
 public:
  void prepareForTask(const TaskLaunchValues& values) override;
  void receiveMedicationSurveyInputs(const MedicationSurveyInputs& inputs) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Storyboard actions.
  void nextBtnAction();
  void previousBtnAction();
  void backBtnAction();
  void notificationBtnAction();
  void medicationListBtnAction();
  void dateBtnAction();
  void doneAction();
  void cancelBtnAction();
  void donePickerAction();
  void cancelPickerBtnAction();

  void setupView();
  void registerCells();
  void loadFirstQuestion();
  void answerFailed(const std::string& errorText);
  void answerAccepted(const MedicationSurveyModel& step);
  // Draws the answer as the engine holds it and lets Next follow it.
  void redrawAnswer();
  // Writes the progress line and answers the share of questions reached (0 without a total).
  float updateProgressLabel();
  void showAnswerPicker(const std::string& type);

  // What the engine and the medicine search report.
  void showMedicationQuestion(std::int64_t questionId, bool isLastQues, const std::string& message,
                              const std::string& information, const std::string& positionText, std::int64_t totalQues,
                              bool isDisqualified, bool previousEnabled) override;
  void setNextButtonEnabled(bool enabled) override;
  void didSelectMedicine(platform::UIViewController& picker, const std::string& name,
                         const std::string& medicineId) override;

  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIProgressView> progressView;
  std::shared_ptr<platform::UILabel> progressLbl;
  std::shared_ptr<platform::UIButton> previousBtn;
  std::shared_ptr<platform::UITableView> medSurveyTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIDatePicker> medicineDatePicker;
  std::shared_ptr<platform::UIView> datePickerView;
  std::shared_ptr<platform::UIButton> backBtnOutlt;
  std::shared_ptr<platform::UIView> pickerView;
  std::shared_ptr<platform::UIPickerView> unitPicker;
  std::shared_ptr<platform::UIButton> medicationListBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  // The scroll strip this screen keeps hidden.
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::shared_ptr<MedicineSurveyViewModel> viewModel = std::make_shared<MedicineSurveyViewModel>();
  std::shared_ptr<MedicineTableSource> tableSource = std::make_shared<MedicineTableSource>(viewModel);
  std::shared_ptr<UnitPickerSource> pickerSource;
  std::int64_t questionCount = 1;
  std::int64_t totalQues = 0;
  std::optional<bool> isLastQues;
  std::optional<std::string> message;
  std::optional<std::string> information;
  std::optional<bool> isDisqualified;
  std::string taskID = "0";
  std::string mdicationID;
  bool isFromSideBar = false;
  bool isFlare = false;
  std::string medicationType;
  std::string selectedMedicationId;
  // The last answer is on its way: Next stays unusable until its reply, so it is posted once.
  bool isLastAnswerPending = false;

 private:
  QuestionnaireViews views_;
  bool hasAppeared_ = false;
  void sendStep(const std::string& forward, const std::string& medicationId, bool withLoader);
  // The stored study, with the screen made the engine's delegate; without one the participant is
  // told and nothing is posted.
  std::optional<std::string> studyForPost();
  void setNextTitle();
};

}  // namespace app
