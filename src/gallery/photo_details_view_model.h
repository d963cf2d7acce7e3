#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/ui/view_controller.h"

#include "src/gallery/gallery_sections.h"

namespace app {

// The details grid's records: the section's photo records, one tile each.
class PhotoDetailsViewModel {
 public:
  std::optional<nlohmann::json> selectedWeekPhotos;
  bool isAffectedArea = false, isFullBody = false, isCloseUp = false, isOptional = false, isSection5 = false,
       isAdditional = false;
  std::vector<nlohmann::json> arr;
  // Shows a tile's review screen; installed by the details screen, which presents it.
  std::function<void(std::shared_ptr<platform::UIViewController>)> openReviewController =
      [](std::shared_ptr<platform::UIViewController>) {};

  // Rebuilds `arr` from the first flag that is set, in the order full body, head and neck, lower
  // body, close-ups, upper body, additional images; none set gives an empty grid.
  void selectSection(bool affectedArea, bool fullBody, bool closeUp, bool optional, bool section5, bool additional);
  // The tile's record; none out of range.
  const nlohmann::json* record(int item) const;
};

}  // namespace app
