#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/ui/collections/collection_view.h"
#include "platform/ui/view_controller.h"
#include "src/gallery/gallery_sections.h"

namespace app {

// The details grid: the section's photo records, one tile each; a tile opens its picture in the
// photo review without Retake.
class PhotoDetailsViewModel : public platform::UICollectionViewDataSource, public platform::UICollectionViewDelegate {
 public:
  std::function<void(std::shared_ptr<platform::UIViewController>)> openReviewController =
      [](std::shared_ptr<platform::UIViewController>) {};
  std::optional<nlohmann::json> selectedWeekPhotos;
  bool isAffectedArea = false, isFullBody = false, isCloseUp = false, isOptional = false, isSection5 = false,
       isAdditional = false;
  std::vector<nlohmann::json> arr;

  // Rebuilds `arr` from the first flag that is set, in the order full body, head and neck, lower
  // body, close-ups, upper body, additional images; none set gives an empty grid.
  void selectSection(bool affectedArea, bool fullBody, bool closeUp, bool optional, bool section5, bool additional);

  int numberOfItemsInSection(platform::UICollectionView& collection, int section) override;
  std::shared_ptr<platform::UICollectionViewCell> cellForItemAt(platform::UICollectionView& collection,
                                                                platform::IndexPath indexPath) override;
  void didSelectItemAt(platform::UICollectionView& collection, platform::IndexPath indexPath) override;
};

}  // namespace app
