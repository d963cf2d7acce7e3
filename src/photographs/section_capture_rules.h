#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/network/records/photograph_data_model.h"

namespace app {

// Where the capture of one photograph section stands: the section, the view chosen, and the part
// numbers ("1" to "4") of the views counted as photographed. A section is done once four distinct
// parts are counted; a part photographed twice counts once.
class SectionCaptureRules {
 public:
  enum class Next { stay, missingPhotos, nextSection, taskComplete };

  // Starts the section named `name` (a display name; any other text is an unrecognised section)
  // and counts the views `stored` already holds for it.
  void enter(const std::string& name, const std::optional<PhotographModel>& stored);

  // The section's index, none when unrecognised.
  std::optional<int> sectionIndex() const { return section_; }
  const std::string& sectionName() const { return name_; }
  // The intro text: the section name, or "Photographs" for an unrecognised one.
  std::string introText() const;

  // Chooses the view of row "0" to "3"; false (nothing chosen) for an unrecognised section or row.
  bool chooseView(const std::string& row);
  const std::string& viewTitle() const { return viewTitle_; }
  const std::string& viewPart() const { return viewPart_; }

  // The chosen view was saved.
  void recordSaved();
  // What the server holds, read after a save of the chosen view whose outcome is unknown: the
  // section's views it holds count from now on, and the sections after it start from it. Returns
  // the address of the picture it holds for the chosen view, empty when none: the save is stored
  // only when that picture is the last one sent, whether the view was counted before or not.
  std::string readBack(const PhotographModel& stored);
  const std::vector<std::string>& countedParts() const { return parts_; }
  bool isSectionDone() const;

  // What the next button leads to; for `nextSection` the section has already moved on.
  Next advance(bool healthy);

 private:
  std::string name_;
  std::optional<int> section_;
  std::string viewTitle_;
  std::string viewPart_;
  std::vector<std::string> parts_;
  std::optional<PhotographModel> stored_;
};

}  // namespace app
