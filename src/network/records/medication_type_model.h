#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// A kind of medication the participant can add.
struct MedicationType {
  std::optional<std::string> healthConditions;
  std::optional<std::string> typeName;
  std::optional<std::int64_t> typeId;
};
VELM_CODABLE(MedicationType, (healthConditions, "healthConditions"), (typeName, "typeName"), (typeId, "typeId"));

// The reply of GetMedicationTypesByUserId.
struct MedicationTypeModel {
  std::optional<std::vector<MedicationType>> data;
};
VELM_CODABLE(MedicationTypeModel, (data, "data"));

}  // namespace app
