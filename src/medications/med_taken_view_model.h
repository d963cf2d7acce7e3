#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/view_controller.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/medication_type_model.h"

namespace app {

enum class MedSegmentType { Currently, Archieved };
std::string toString(MedSegmentType segment);
// Only the two exact raw texts give a segment.
std::optional<MedSegmentType> medSegmentTypeFromString(std::string_view text);

// The participant's current and archived medications and the kinds that can be added, for the
// medication list and, in list mode, the medicine list.
class MedTakenViewModel : public std::enable_shared_from_this<MedTakenViewModel> {
 public:
  using TakenCompletion = std::function<void(std::optional<std::string> message, std::optional<std::vector<Archived>> archived,
                                             std::optional<std::vector<Archived>> current)>;
  using TypesCompletion =
      std::function<void(std::optional<std::string> message, std::optional<std::vector<MedicationType>> types)>;

  // The selected study's current and archived medications, asked for on behalf of `screen` (its
  // loader, its life): a reply replaces both lists and is passed on, a failure's text is passed
  // on. Without a selected study nothing is sent and that is said on a later turn.
  void getTakenMedication(const std::shared_ptr<platform::UIViewController>& screen, TakenCompletion completion);
  // The kinds of medication the participant can add: a reply's list replaces `medicationList` and
  // is passed on, a failure's text is passed on; a reply without a list, or no participant to
  // ask for (nothing is sent then), completes with nothing, so the caller still goes on.
  void getMedicationTypes(const std::shared_ptr<platform::UIViewController>& screen, TypesCompletion completion);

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
