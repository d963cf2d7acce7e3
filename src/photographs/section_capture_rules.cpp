/*
 * Tracks which of a section's four views are photographed and decides when to move on. enter loads
 * a section, chooseView picks the view that recordSaved or readBack then refers to, and advance
 * enters the next section with the same stored model.
 */
#include "src/photographs/section_capture_rules.h"

#include <algorithm>
#include <set>

#include "src/photographs/photograph_sections.h"

namespace app {

void SectionCaptureRules::enter(const std::string& name, const std::optional<PhotographModel>& stored) {
  name_ = name;
  section_ = photographSectionIndex(name);
  stored_ = stored;
  parts_.clear();
  if (section_ && stored_) parts_ = capturedParts(*stored_, *section_);
}

std::string SectionCaptureRules::introText() const { return section_ ? name_ : "Photographs"; }

bool SectionCaptureRules::chooseView(const std::string& row) {
  if (!section_) return false;
  for (int index = 0; index < 4; ++index) {
    if (row != std::to_string(index)) continue;
    viewTitle_ = sectionViewTitles(*section_)[static_cast<std::size_t>(index)];
    // Rows count from 0 and parts from 1, so row "2" is part "3".
    viewPart_ = std::to_string(index + 1);
    return true;
  }
  return false;
}

void SectionCaptureRules::recordSaved() { parts_.push_back(viewPart_); }

std::string SectionCaptureRules::readBack(const PhotographModel& stored) {
  stored_ = stored;
  // An empty part would make std::stoi below throw.
  if (!section_ || viewPart_.empty()) return "";
  for (const auto& part : capturedParts(stored, *section_)) {
    // Parts are only added, so one counted by recordSaved stays even if the server's list lacks
    // it.
    if (std::find(parts_.begin(), parts_.end(), part) == parts_.end()) parts_.push_back(part);
  }
  const auto lists = sectionViewLists(stored, *section_);
  const auto index = static_cast<std::size_t>(std::stoi(viewPart_) - 1);
  return lists ? storedPhotoPath(*(*lists)[index]) : std::string();
}

bool SectionCaptureRules::isSectionDone() const {
  const std::set<std::string> distinct(parts_.begin(), parts_.end());
  for (const char* part : {"1", "2", "3", "4"}) {
    if (distinct.count(part) == 0) return false;
  }
  return true;
}

SectionCaptureRules::Next SectionCaptureRules::advance(bool healthy) {
  if (!section_) return Next::stay;
  if (!isSectionDone()) return Next::missingPhotos;
  // A healthy participant finishes after section index 3 and never enters index 4.
  const int last = healthy ? 3 : 4;
  if (*section_ >= last) return Next::taskComplete;
  enter(photographSectionNames()[static_cast<std::size_t>(*section_ + 1)], stored_);
  return Next::nextSection;
}

}  // namespace app
