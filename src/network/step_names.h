#pragma once

#include <string>
#include <string_view>

namespace app {

// The questionnaire a step is kept under (`QuestionnaireStepKeys::keptAs`): one name for it from
// every screen that opens it and every list that shows it handed in.

// A survey by its id (the task's), on the home's tasks or the flare tasks.
inline std::string surveyStepsKeptAs(std::string_view surveyId, bool flare) {
  return std::string(flare ? "flare survey " : "survey ") + std::string(surveyId);
}

// A task's medication questionnaire, on the home's tasks or the flare tasks.
inline std::string medicationStepsKeptAs(std::string_view taskId, bool flare) {
  return std::string(flare ? "flare medication " : "medication ") + std::string(taskId);
}

// A medication type's questionnaire (the medications screen's "+").
inline std::string newMedicationStepsKeptAs(std::string_view medicationType) {
  return "new medication " + std::string(medicationType);
}

}  // namespace app
