#include "src/questionnaires/questionnaire_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/questionnaires/med_history_survey_view_controller.h"
#include "src/questionnaires/medication_survey_view_controller.h"

namespace app {

void registerQuestionnaireScenes() {
  platform::UIStoryboard::registerScene("MedicationHistory", "MedHistorySurveyViewController",
                                        [] { return std::make_shared<MedHistorySurveyViewController>(); });
  platform::UIStoryboard::registerScene("Medications", "MedicationSurveyViewController",
                                        [] { return std::make_shared<MedicationSurveyViewController>(); });
}

}  // namespace app
