#pragma once

namespace app {

// The medical-history questionnaire ("MedicationHistory") and the medication questionnaire
// ("Medications").
void registerQuestionnaireScenes();

}  // namespace app
