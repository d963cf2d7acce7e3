#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One lab result.
struct LabModel {
  // Test date, milliseconds since 1970.
  std::optional<std::int64_t> date;
  std::optional<std::string> patientName;
  // Address of the result's document.
  std::optional<std::string> fileName;
  std::optional<std::int64_t> patientID;
  std::optional<std::int64_t> testID;
};
VELM_CODABLE(LabModel, (date, "date"), (patientName, "patientName"), (fileName, "fileName"),
             (patientID, "patientId"), (testID, "testId"));

// The reply of GetLabDataList.
struct LabDataModel {
  std::vector<LabModel> data;
};
VELM_CODABLE(LabDataModel, (data, "data"));

}  // namespace app
