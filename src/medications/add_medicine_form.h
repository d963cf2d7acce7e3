#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/date.h"

namespace app {

// The six entries of the add-medicine form as typed.
struct MedicineEntries {
  std::string medicineName;
  std::string dosage;
  std::string totalDuration;
  std::string dateAdministered;
  std::string affectedArea;
  std::string description;
};

// The first empty entry's message in the form's order; none when all six are filled. Blanks
// count as filled.
std::optional<std::string> missingMedicineEntry(const MedicineEntries& entries);

// The record of a medicine: the entries as typed, the participant and when it was administered.
std::map<std::string, std::string> medicineRecord(const MedicineEntries& entries, const std::string& medicineStartDate,
                                                  std::int64_t patientId);

// The date in the record's format ("yyyy-MM-dd'T'HH:mm:ss.SSSZ") in the device's time zone.
std::string recordDate(platform::Date date);
// The submission time when no date was chosen, in the "PST" zone (the device's when unknown).
std::string recordDateInPacificTime(platform::Date date);

}  // namespace app
