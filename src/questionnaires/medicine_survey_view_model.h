#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/network/records/medication_survey_data_model.h"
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

// The engine of the medication-usage questionnaire: it installs the question of each reply, takes
// the participant's answers and tells the screen whether Next may be used. It knows no view.
class MedicineSurveyViewModel : public QuestionnaireEngine {
 public:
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

 private:
  void reportNextEnabled(std::optional<bool> enabled);
};

}  // namespace app
