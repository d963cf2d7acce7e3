/*
 * Carries the participant's medication entries, already sorted into an archived and a current
 * list. Both lists share one entry type, so code that handles an entry serves either.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One medication or supplement entry, current or archived as the back end decides.
struct Archived {
  std::optional<std::string> dosage;
  std::optional<std::string> condition;
  // Milliseconds since 1970.
  std::optional<std::int64_t> endDate;
  std::optional<std::int64_t> id;
  // Milliseconds since 1970.
  std::optional<std::int64_t> startDate;
  std::optional<std::int64_t> supplementId;
  std::optional<std::string> medicineName;
  std::optional<std::string> frequency;
  std::optional<std::string> type;
  // Optional at two levels: the list may be missing, and an entry inside it may have no value, so
  // test both before reading a name.
  std::optional<std::vector<std::optional<std::string>>> supplements;
};
VELM_CODABLE(Archived, (dosage, "dosage"), (condition, "condition"), (endDate, "endDate"), (id, "id"),
             (startDate, "startDate"), (supplementId, "supplementId"), (medicineName, "medicineName"),
             (frequency, "frequency"), (type, "type"), (supplements, "supplements"));

// List membership is what marks an entry as archived or current; an entry copied out of its list
// no longer tells which it was.
struct MedicationModel {
  std::vector<Archived> archived;
  std::vector<Archived> current;
};
VELM_CODABLE(MedicationModel, (archived, "archived"), (current, "current"));

// The reply of GetTakenMedication.
struct MedicationDataModel {
  MedicationModel data;
};
VELM_CODABLE(MedicationDataModel, (data, "data"));

}  // namespace app
