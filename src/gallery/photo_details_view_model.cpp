/*
 * Turns the six section flags into the list of records behind the details grid and hands those
 * records out by tile number.
 */
#include "src/gallery/photo_details_view_model.h"


namespace app {

void PhotoDetailsViewModel::selectSection(bool affectedArea, bool fullBody, bool closeUp, bool optional, bool section5,
                                          bool additional) {
  arr.clear();
  isAffectedArea = affectedArea;
  isFullBody = fullBody;
  isCloseUp = closeUp;
  isOptional = optional;
  isSection5 = section5;
  isAdditional = additional;
  // The flag names do not match the sections they select: `closeUp` picks head and neck,
  // `optional` lower body, `affectedArea` close-ups. The order matters when several flags are set,
  // since the first match returns.
  const std::pair<bool, GallerySection> order[] = {
      {fullBody, GallerySection::fullBody},  {closeUp, GallerySection::headAndNeck},
      {optional, GallerySection::lowerBody}, {affectedArea, GallerySection::closeUp},
      {section5, GallerySection::upperBody}, {additional, GallerySection::additional}};
  for (const auto& [set, section] : order) {
    if (!set) continue;
    arr = detailRecords(selectedWeekPhotos, section);
    return;
  }
}

const nlohmann::json* PhotoDetailsViewModel::record(int item) const {
  if (item < 0 || item >= static_cast<int>(arr.size())) return nullptr;
  // Points into `arr`, so the pointer is good only until the next selectSection.
  return &arr[static_cast<std::size_t>(item)];
}

}  // namespace app
