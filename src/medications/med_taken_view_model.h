#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/network/records/medication_data_model.h"
#include "src/network/records/medication_type_model.h"

namespace app {

enum class MedSegmentType { Currently, Archieved };
std::string toString(MedSegmentType segment);
// Only the two exact raw texts give a segment.
std::optional<MedSegmentType> medSegmentTypeFromString(std::string_view text);

// The participant's current and archived medications and the kinds that can be added, for the
// medication list and, in list mode, the medicine list.
class MedTakenViewModel {
 public:
  // Keeps a reply's current and archived lists.
  void takeMedications(const MedicationDataModel& model);

  // The list the table shows now; none while no segment is chosen outside list mode.
  const std::vector<Archived>* shownList() const;
  // The shown entry at `row`; none past the end of the list.
  const Archived* shownEntry(int row) const;

  // Rows open the medication's details only on the current segment outside list mode.
  bool rowsOpen() const;

  std::vector<Archived> currentlyTakingList;
  std::vector<Archived> archievedList;
  std::vector<MedicationType> medicationList;
  std::optional<MedSegmentType> segmentType;
  bool isFromList = false;
};

}  // namespace app
