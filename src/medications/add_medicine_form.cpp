/*
 * Holds the rules of the add-medicine form apart from its screen: the check for empty entries, the
 * record as a map of texts, and the dates in the record's format. Nothing is kept between calls.
 * medicineRecord does not check its input, so missingMedicineEntry has to be called first.
 */
#include "src/medications/add_medicine_form.h"

#include <array>
#include <utility>

#include "platform/foundation/date_formatter.h"
#include "platform/foundation/time_zone.h"
#include "src/base/date_helpers.h"

namespace app {

namespace {
// The closing Z writes the zone's offset into the text, so dates written in different zones still
// name exact moments.
constexpr const char* recordPattern = "yyyy-MM-dd'T'HH:mm:ss.SSSZ";
}  // namespace

std::optional<std::string> missingMedicineEntry(const MedicineEntries& entries) {
  // The order decides which message wins: with dosage and affected area both empty, the dosage
  // message is returned.
  const std::array<std::pair<const std::string*, const char*>, 6> checks{{
      {&entries.medicineName, "Please enter medicine name"},
      {&entries.dosage, "Please enter dosage"},
      {&entries.totalDuration, "Please enter total course duration"},
      {&entries.dateAdministered, "Please enter date administered"},
      {&entries.affectedArea, "Please enter affected area"},
      {&entries.description, "Please enter issues or side effects"},
  }};
  for (const auto& [text, message] : checks) {
    if (text->empty()) return std::string(message);
  }
  return std::nullopt;
}

std::map<std::string, std::string> medicineRecord(const MedicineEntries& entries, const std::string& medicineStartDate,
                                                  std::int64_t patientId) {
  // The date comes from medicineStartDate; the typed entries.dateAdministered is not used here.
  // The patient id becomes text because the map holds only strings.
  return {{"affectedAreaName", entries.affectedArea},
          {"dateAdministered", medicineStartDate},
          {"description", entries.description},
          {"dosage", entries.dosage},
          {"medicineName", entries.medicineName},
          {"durationLeft", ""},
          {"patientId", std::to_string(patientId)},
          {"totalDuration", entries.totalDuration}};
}

std::string recordDate(platform::Date date) { return dateToString(date, recordPattern); }

std::string recordDateInPacificTime(platform::Date date) {
  platform::DateFormatter formatter;
  formatter.setDateFormat(recordPattern);
  if (auto pacific = platform::TimeZone::withAbbreviation("PST")) formatter.setTimeZone(*pacific);
  return formatter.string(date);
}

}  // namespace app
