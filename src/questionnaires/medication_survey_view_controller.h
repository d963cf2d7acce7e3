#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
class MedicationSurveyViewController : public QuestionnaireScreen,
                                       public MedicineQuesDelegate,
                                       public SearchMedViewControllerDelegate,
                                       public TaskLaunchTarget,
                                       public MedicationSurveyInputReceiver {
 public:
  MedicationSurveyViewController();

  void prepareForTask(const TaskLaunchValues& values) override;
  void receiveMedicationSurveyInputs(const MedicationSurveyInputs& inputs) override;

  void loadView() override;

  // Storyboard actions.
  void backBtnAction() override;
  void medicationListBtnAction();
  void dateBtnAction();

  void loadFirstQuestion() override;
  void answerFailed(const RequestFailure& failure);
  void answerAccepted(const MedicationSurveyModel& step);

  // What the engine and the medicine search report.
  void showMedicationQuestion(std::int64_t questionId, bool isLastQues, const std::string& message,
                              const std::string& information, const std::string& positionText, std::int64_t totalQues,
                              bool isDisqualified, bool previousEnabled) override;
  void setNextButtonEnabled(bool enabled) override;
  void didSelectMedicine(platform::UIViewController& picker, const std::string& name,
                         const std::string& medicineId) override;

  std::shared_ptr<platform::UIButton> medicationListBtn;
  std::shared_ptr<MedicineSurveyViewModel> viewModel = std::make_shared<MedicineSurveyViewModel>();
  std::shared_ptr<MedicineTableSource> tableSource = std::make_shared<MedicineTableSource>(viewModel);
  std::string taskID = "0";
  std::string mdicationID;
  bool isFromSideBar = false;
  bool isFlare = false;
  std::string medicationType;
  std::string selectedMedicationId;
  // The last answer is on its way: Next stays unusable until its reply, so it is posted once.
  bool isLastAnswerPending = false;

 protected:
  void sendAnswer(const std::string& forward, bool withLoader) override;
  void sendLastAnswer() override;
  void cornerBtnAction() override { medicationListBtnAction(); }
  std::optional<std::string> questionWithUnsentAnswer() const override {
    const auto& question = viewModel->question;
    return question.enteredThisVisit ? std::optional(question.questListData) : std::nullopt;
  }
  QuestionnaireStepKeys& stepKeysOnScreen() const override { return viewModel->stepKeys; }
  std::optional<UnsentThing> givenWhole() const override;
  bool stepGivesTheWhole() const override;
  bool keepWholeLeaving(const UnsentThing& whole) override;
  void viewDidDisappear(bool animated) override;
  void styleOwnViews() override;
  bool openOwnPicker(const std::string& type) override;
  void reachedFirstQuestion() override;

 private:
  MedicationRoad road() const;
  void sendStep(const std::string& forward, const std::string& medicationId, bool withLoader);
  void sendMedicationAnswer(const std::string& forward, const std::string& medicationId, bool withLoader);
  void sendNewMedicationAnswer(const std::string& forward, const std::string& medicationId, bool withLoader);
  void sendFlareMedicationAnswer(const std::string& forward, const std::string& medicationId, bool withLoader);
  // How a named send posts its step: through its own submit of the engine, for the stored study.
  using StepSubmit = std::function<void(MedicationSurveyViewController&, const std::string& studyId)>;
  // The one road of every step: the stored study read once for it, then `submit`.
  void postStep(const std::string& forward, StepSubmit submit);
  // The read of where the questionnaire stands: its opening call.
  WhereItStands<MedicationSurveyViewController, MedicationSurveyDataModel> whereItStands(const std::string& studyId);
  // Shows where a read found the questionnaire, the step that left `left` stored.
  void showWhereItStands(const MedicationSurveyDataModel& reply, const StepTaken& left);
  // Shows the new start of a questionnaire that a read opened afresh, the step that left `left`
  // let go unsent.
  void showStartedAfresh(const MedicationSurveyDataModel& reply, const StepTaken& left);
  // The questions start again from `opened`, the reply of a read that opened them afresh, and
  // the participant hears so.
  void startAgain(const MedicationSurveyDataModel& opened);
  // After a step from a middle question whose reply never came, and a read that opened the
  // questionnaire afresh (`opened`): every answer kept goes again in order, and the questions go on
  // from the one after the step; where they cannot, they start again.
  void goOnWithKeptAnswers(const MedicationSurveyDataModel& opened);
  // Puts in the step a reply brings.
  void installStep(const MedicationSurveyDataModel& reply);
  // Back where the questionnaire was opened from, telling `title` and `words`.
  void leaveQuestionnaire(const std::string& title, const std::string& words);
  // The completion of every post: the failure's alert, or the step shown.
  // `readsWhereItStands`: the call only reads where the questionnaire stands (its opening).
  MedicineSurveyViewModel::Completion completionHandler(bool readsWhereItStands);
  // The questionnaire its steps are kept under: the task's, or the medication type's.
  std::string keptAs() const;
  // The stored study, with the screen made the engine's delegate; without one the participant is
  // told and nothing is posted.
  std::optional<std::string> studyForPost();
  // A medication type's questionnaire: its last step went forward, got no reply it could read, and
  // the list of medicines as it stood before it is known.
  bool lastStepAwaitsARead() const;
  // The list of medicines read: the medicine new in it, the questionnaire is done; not there, every
  // kept answer goes again in order (`sendKeptAnswersAgain`); the read failing, it stays in doubt.
  void settleMedicineInDoubt();
  // The kept answers sent again in order; where that cannot be, the participant hears plainly that
  // the medicine was not added, and the last question keeps its answer for Submit to send them again.
  void sendKeptAnswersAgain();
  // The same medicine given before stands as `before` at this Submit: where the list shows it, the
  // participant decides whether a second goes (true: asked).
  bool askBeforeASecond(const std::string& medicine, const SameMedicineBefore& before);
  // The medicine may have been added: told so, and Submit reads the list again first.
  void lastStepStillInDoubt();

  // The kept answers did not all go: Submit sends them again, from the first.
  bool answersToSendAgain_ = false;
};

}  // namespace app
