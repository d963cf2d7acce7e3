/*
 * Derives the hub's row count, section ticks and opening order from the reply held in resp, so a
 * new reply changes the answers without any stored completion state to update.
 */
#include "src/photographs/photograph_view_model.h"

#include "src/photographs/photograph_sections.h"

namespace app {

PhotographViewModel::PhotographViewModel()
    : photosTaskArr(photographSectionNames().begin(), photographSectionNames().end()) {}

int PhotographViewModel::rowCount() const { return isHealthy ? 4 : static_cast<int>(photosTaskArr.size()); }

bool PhotographViewModel::isSectionComplete(std::optional<int> index) const {
  if (!index || !resp) return false;
  const auto lists = sectionViewLists(*resp, *index);
  if (!lists) return false;
  for (const auto* list : *lists) {
    if (!isViewCaptured(*list)) return false;
  }
  return true;
}

std::optional<int> PhotographViewModel::firstIncompleteBefore(int row) const {
  // With sections 0 and 2 complete, row 3 gives 1. Row 0 has nothing before it and gives none.
  for (int earlier = 0; earlier < row; ++earlier) {
    if (!isSectionComplete(earlier)) return earlier;
  }
  return std::nullopt;
}

}  // namespace app
