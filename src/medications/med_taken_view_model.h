#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/tables/table_view.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/medication_type_model.h"

namespace app {

enum class MedSegmentType { Currently, Archieved };
std::string toString(MedSegmentType segment);
// Only the two exact raw texts give a segment.
std::optional<MedSegmentType> medSegmentTypeFromString(std::string_view text);

// The participant's current and archived medications and the kinds that can be added; the data
// source of the medication list, and in list mode of the medicine list.
class MedTakenViewModel : public platform::UITableViewDataSource,
                          public platform::UITableViewDelegate,
                          public std::enable_shared_from_this<MedTakenViewModel> {
 public:
  // (message, archived, current): a message alone, or both lists.
  using TakenCompletion = std::function<void(std::optional<std::string>, std::optional<std::vector<Archived>>,
                                             std::optional<std::vector<Archived>>)>;
  // (message, types); both absent when the reply held neither an error nor a type list, or no
  // user id is stored: the caller goes on without types.
  using TypesCompletion =
      std::function<void(std::optional<std::string>, std::optional<std::vector<MedicationType>>)>;

  // Calls back exactly once, on a later turn of the main loop.
  void getTakenMedication(TakenCompletion completion);
  void getMedicationTypes(TypesCompletion completion);

  // The list the table shows now; none while no segment is chosen outside list mode.
  const std::vector<Archived>* shownList() const;
  // The shown entry at `row`; none past the end of the list.
  const Archived* shownEntry(int row) const;

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::function<void(std::optional<Archived>)> reloadScreen = [](std::optional<Archived>) {};
  std::vector<Archived> currentlyTakingList;
  std::vector<Archived> archievedList;
  std::vector<MedicationType> medicationList;
  std::optional<MedSegmentType> segmentType;
  bool isFromList = false;
};

}  // namespace app
