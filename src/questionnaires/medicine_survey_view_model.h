#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/network/idempotency_key.h"
#include "src/components/screen_request.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/medication_survey_data_model.h"
#include "src/questionnaires/medication_answers_kept.h"
#include "src/questionnaires/medicine_question.h"
#include "src/questionnaires/questionnaire_engine.h"

namespace app {

// How the medication engine reports to its screen.
class MedicineQuesDelegate {
 public:
  virtual ~MedicineQuesDelegate() = default;
  // A step was decoded: the question's id, whether it is the last, the reply's closing message
  // and information text, the question's position as text, the number of questions, the
  // disqualified flag and the question's previous flag.
  virtual void showMedicationQuestion(std::int64_t questionId, bool isLastQues, const std::string& message,
                                      const std::string& information, const std::string& positionText,
                                      std::int64_t totalQues, bool isDisqualified, bool previousEnabled) = 0;
  virtual void setNextButtonEnabled(bool enabled) = 0;
};

// The three questionnaires the medication steps go to: the scheduled task's, the one of a medication
// type picked on the medications screen, and the flare task's.
enum class MedicationRoad { task, medicationType, flare };

// How the answers of a medication type's questionnaire, sent again in order, ended: the last step
// answered with the questionnaire's end (the medicine added); a step refused, failed with nothing
// of the last step sent, or answered with another question than the next one kept (the medicine
// not added); or the last step got no reply it could read (the medicine may have been added).
// `wentOn`: the last kept step was answered with the question after it (a step from a middle
// question, the questionnaire going on from there).
enum class AnswersSentAgain { added, notAdded, lastStepInDoubt, wentOn };

// The engine of the medication-usage questionnaire: it installs the question of each reply, takes
// the participant's answers and tells the screen whether Next may be used. It knows no view.
class MedicineSurveyViewModel : public QuestionnaireEngine,
                                public std::enable_shared_from_this<MedicineSurveyViewModel> {
 public:
  // (why the step failed, the reply with the next step): one of the two. The caller installs the step.
  using Completion = std::function<void(std::optional<RequestFailure>, std::optional<MedicationSurveyDataModel>)>;

  // Each posts the answer on screen with the direction `forward` to its questionnaire on behalf of
  // `screen` (its life; its loader when `withLoader`) and completes with the reply: the scheduled
  // task's, the one of a medication type picked on the medications screen (named by
  // `medicationType`), and the flare task's.
  void submitMedicationAnswer(const std::shared_ptr<platform::UIViewController>& screen, const std::string& taskId,
                              const std::string& studyId, const std::string& forward, const std::string& medicationId,
                              Completion completion, bool withLoader = true);
  void submitNewMedicationAnswer(const std::shared_ptr<platform::UIViewController>& screen, const std::string& taskId,
                                 const std::string& studyId, const std::string& forward,
                                 const std::string& medicationId, const std::string& medicationType,
                                 Completion completion, bool withLoader = true);
  void submitFlareMedicationAnswer(const std::shared_ptr<platform::UIViewController>& screen,
                                   const std::string& taskId, const std::string& studyId, const std::string& forward,
                                   const std::string& medicationId, Completion completion, bool withLoader = true);

  // The call of a step on `road` with the direction `forward`, composed from the answer on screen,
  // and the decoder of its reply.
  WebApiType stepCall(MedicationRoad road, const std::string& taskId, const std::string& studyId,
                      const std::string& forward, const std::string& medicationId, const std::string& medicationType);
  // The same in two parts: the step's body, and the call on `road` that carries a body.
  TextParameters stepBody(MedicationRoad road, const std::string& taskId, const std::string& studyId,
                          const std::string& forward, const std::string& medicationId,
                          const std::string& medicationType);
  static WebApiType stepCallOf(MedicationRoad road, TextParameters body);
  static DecodeFunction<MedicationSurveyDataModel> replyDecoder(MedicationRoad road);
  // The answer on screen as a step would post it, as one text that changes whenever it does.
  std::string answerGiven();
  // The answer the question on screen came with, stored, in the form of `answerGiven`; none while it
  // came with none.
  const std::optional<std::string>& answerShownStored() const { return answerShownStored_; }
  // The answer stored for the question a reply stands on, in the form of `answerGiven`.
  static std::optional<std::string> storedAnswerOf(const MedicationSurveyDataModel& model);

  // The participant's medicines as the study lists them, read for `screen` (its life, its loader);
  // none when the read fails.
  void readMedicines(const std::shared_ptr<platform::UIViewController>& screen,
                     std::function<void(std::optional<MedicationModel>)> done);
  // Sends the kept answers of a medication type's questionnaire again, in order, on behalf of
  // `screen`: `opening` (the questionnaire opened afresh), then each kept step as first sent, each
  // reply standing on the next kept step's question, under new keys.
  // `done` hears how it ended, with the last reply where it went on to a question.
  using AgainDone = std::function<void(AnswersSentAgain, std::optional<MedicationSurveyDataModel>)>;
  void sendKeptAnswersAgain(const std::shared_ptr<platform::UIViewController>& screen, WebApiType opening,
                            AgainDone done);
  // The same after a read that has just opened the questionnaire afresh (`opened`, its reply).
  void sendKeptAnswersAfter(const MedicationSurveyDataModel& opened,
                            const std::shared_ptr<platform::UIViewController>& screen, AgainDone done);
  // The medicine the participant is adding on a medication type's questionnaire: picked on the
  // question on screen, or named by the answers kept; none before one is picked.
  std::optional<std::string> medicineBeingAdded() const;
  // The question a reply stands on, numbered as the screen counts its questions; none where the
  // reply ends the questionnaire (its closing message).
  static std::optional<std::int64_t> questionNumberOf(const MedicationSurveyDataModel& model);

  // Installs the question of a step the back end sent and shows it on the screen.
  void applyMedicationReply(const MedicationSurveyDataModel& model);
  // A step could not be sent: the answer stays as it was shown.
  void replyFailed() override;
  // Tells the screen whether Next may be used, once it shows the answer.
  void reportAnswered() override;

  // A tap on row `row` (row 0 is the question).
  void selectRow(std::size_t row);
  // The answer cells' reports.
  void blankTextEnded(const std::string& text);
  void frequencyChanged(const std::string& text, const std::string& count, const std::string& interval);
  void valueEnded(const std::string& text);
  // The participant asks for a picker: the date, the frequency unit, the value's unit or the
  // medicine search.
  void dateAsked();
  void frequencyUnitAsked();
  void valueUnitAsked();
  void searchAsked();
  // The screen's pickers and the medicine search.
  void pickUnit(const std::string& unit) override;
  void pickDate(const std::string& dateText, const std::string& milliseconds) override;
  void pickMedicine(const std::string& name, const std::string& medicineId);

  // The screen's `reloadScreen` opens the medicine search ("SEARCH") or the picker of a type
  // ("DATE", "TEXT_SELECTION", "FREQUENCY", "DURATION_SELECTION").
  std::weak_ptr<MedicineQuesDelegate> delegate;
  MedicineQuestion question;
  // Names each step this engine posts, for the back end to know a repeat.
  QuestionnaireStepKeys stepKeys;
  // The steps forward of a medication type's questionnaire in this run.
  KeptMedicationAnswers keptAnswers;

 private:
  // The one post of the three named submits, on `road`.
  void submitAnswer(const std::shared_ptr<platform::UIViewController>& screen, MedicationRoad road,
                    const std::string& taskId, const std::string& studyId, const std::string& forward,
                    const std::string& medicationId, const std::string& medicationType, Completion completion,
                    bool withLoader);
  void reportNextEnabled(std::optional<bool> enabled);
  // One post of a step's `call` (its loader when `withLoader`), completing with the reply; under the
  // step's key where it `recordsAStep`, none for the opening, which only reads.
  void post(const std::shared_ptr<platform::UIViewController>& screen, MedicationRoad road, WebApiType call,
            Completion completion, bool withLoader, bool recordsAStep = true);
  // The kept step `index` onwards, after a reply standing on its question.
  void sendKeptFrom(std::size_t index, const std::shared_ptr<platform::UIViewController>& screen, AgainDone done);

  std::optional<std::string> answerShownStored_;
};

}  // namespace app
