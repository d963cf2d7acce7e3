#include "src/questionnaires/questionnaire_scenes.h"

#include "src/questionnaires/med_history_survey_view_controller.h"
#include "src/questionnaires/medication_survey_view_controller.h"
#include "src/base/screen_registration.h"

namespace app {

void registerQuestionnaireScenes() {
  registerScreen<MedHistorySurveyViewController>("MedicationHistory", "MedHistorySurveyViewController");
  registerScreen<MedicationSurveyViewController>("Medications", "MedicationSurveyViewController");
}

}  // namespace app
