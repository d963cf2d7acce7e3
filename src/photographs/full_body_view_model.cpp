/*
 * Holds the view titles of the sections, the ticked parts and the expanded row, and answers the
 * table's questions about them. selectedBodyIndex picks the section shown, and the screen sets it
 * before reloading the table.
 */
#include "src/photographs/full_body_view_model.h"

#include <algorithm>

#include "src/photographs/photograph_sections.h"

namespace app {

FullBodyViewModel::FullBodyViewModel() {
  for (int section = 0; section < kPhotographSectionCount; ++section) {
    const auto& titles = sectionViewTitles(section);
    photosTaskArr.emplace_back(titles.begin(), titles.end());
  }
}

const std::vector<std::string>& FullBodyViewModel::shownTitles() const {
  // Clamping keeps any index readable: -1, for example, gives the first section.
  return photosTaskArr[static_cast<std::size_t>(std::clamp(selectedBodyIndex, 0, kPhotographSectionCount - 1))];
}

int FullBodyViewModel::rowCount() const { return static_cast<int>(shownTitles().size()); }

std::string FullBodyViewModel::rowTitle(int row) const {
  const auto& titles = shownTitles();
  return row >= 0 && static_cast<std::size_t>(row) < titles.size() ? titles[static_cast<std::size_t>(row)] : "";
}

// A part ticks a row by its one-based number or by that row's title in any section: row 2 is
// ticked by "3" or by the third title of a section.
bool FullBodyViewModel::isRowCaptured(int row) const {
  if (row < 0 || row >= kViewsPerSection) return false;
  std::vector<std::string> names{std::to_string(row + 1)};
  for (int section = 0; section < kPhotographSectionCount; ++section) {
    names.push_back(sectionViewTitles(section)[static_cast<std::size_t>(row)]);
  }
  return std::any_of(selectedBodyPart.begin(), selectedBodyPart.end(), [&names](const std::string& part) {
    return std::find(names.begin(), names.end(), part) != names.end();
  });
}

bool FullBodyViewModel::chooseRow(int row) {
  if (isRowCaptured(row)) return false;
  selectedCell = -1;
  return true;
}

}  // namespace app
