#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/network/records/medication_data_model.h"

namespace app {

// The state the add-medicine form and the medications screen keep beside their views.
struct MedicineViewModel {
  std::function<void(std::optional<std::string>, std::optional<MedicationModel>)> reloadScreen =
      [](std::optional<std::string>, std::optional<MedicationModel>) {};
  std::string studyStatus;
  std::string day;
  std::string month;
  std::string time;
  std::string newDate;
  std::vector<MedicationModel> medListData;
  std::vector<MedicationModel> eventForDays;
};

}  // namespace app
