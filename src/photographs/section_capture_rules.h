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
  // What a read shows of a save of the chosen view whose outcome is unknown.
  struct ReadBack {
    // The view was not counted before and the read holds it: the save reached the server.
    bool saved = false;
    // The view was counted before and the read holds a picture of it (this address): the save is
    // stored when that picture is the one sent. Empty otherwise.
    std::string pictureToCompare;
  };
  // What the server holds, read after a save of the chosen view whose outcome is unknown: the
  // section's views it holds count from now on, and the sections after it start from it.
  ReadBack readBack(const PhotographModel& stored);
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
