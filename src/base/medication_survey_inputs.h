#pragma once

#include <string>

namespace app {

// What the medication list hands to the medication questionnaire it opens.
struct MedicationSurveyInputs {
  std::string taskID;
  bool isFromSideBar = false;
  std::string medicationType;
  std::string selectedMedicationId;
};

// Implemented by the medication questionnaire's screen, which lives with the questionnaires, so
// the list can set its inputs knowing only the storyboard scene.
class MedicationSurveyInputReceiver {
 public:
  virtual ~MedicationSurveyInputReceiver() = default;
  virtual void receiveMedicationSurveyInputs(const MedicationSurveyInputs& inputs) = 0;
};

}  // namespace app
