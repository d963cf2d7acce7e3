/*
 * Turns a position, either a section with a view or a close-up photo index, into its display text.
 * Indexes are checked before any lookup, so one out of range gives none.
 */
#include "src/photographs/review_retake_texts.h"

#include <array>

#include "src/photographs/photograph_sections.h"

namespace app {

std::optional<RetakeTexts> sectionRetakeTexts(int section, int view) {
  if (section < 0 || section >= kPhotographSectionCount || view < 0 || view >= kViewsPerSection) return std::nullopt;
  const std::string& title = sectionViewTitles(section)[static_cast<std::size_t>(view)];
  // The view's title serves as the description too, so both texts are equal.
  return RetakeTexts{title, title};
}

std::optional<std::string> closeUpRegionName(int photoIndex) {
  static constexpr std::array<const char*, 4> kRegions{"Head", "Trunk", "Upper Extremity", "Lower Extremity"};
  if (photoIndex < 0 || photoIndex >= static_cast<int>(kRegions.size())) return std::nullopt;
  return kRegions[static_cast<std::size_t>(photoIndex)];
}

}  // namespace app
