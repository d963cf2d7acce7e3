#include "src/medications/med_taken_view_model.h"

#include "platform/foundation/log.h"

namespace app {

std::string toString(MedSegmentType segment) {
  return segment == MedSegmentType::Currently ? "Currently" : "Archieved";
}

std::optional<MedSegmentType> medSegmentTypeFromString(std::string_view text) {
  if (text == "Currently") return MedSegmentType::Currently;
  if (text == "Archieved") return MedSegmentType::Archieved;
  return std::nullopt;
}

void MedTakenViewModel::takeMedications(const MedicationDataModel& model) {
  archievedList = model.data.archived;
  currentlyTakingList = model.data.current;
  platform::Log::debug("Medications: " + std::to_string(currentlyTakingList.size()) + " current, " +
                       std::to_string(archievedList.size()) + " archived");
}

const std::vector<Archived>* MedTakenViewModel::shownList() const {
  if (isFromList) return &currentlyTakingList;
  if (!segmentType) return nullptr;
  return *segmentType == MedSegmentType::Currently ? &currentlyTakingList : &archievedList;
}

const Archived* MedTakenViewModel::shownEntry(int row) const {
  const auto* list = shownList();
  if (!list || row < 0 || static_cast<std::size_t>(row) >= list->size()) return nullptr;
  return &(*list)[static_cast<std::size_t>(row)];
}

bool MedTakenViewModel::rowsOpen() const { return !isFromList && segmentType == MedSegmentType::Currently; }

}  // namespace app
