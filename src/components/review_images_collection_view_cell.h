#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/collections/collection_view_cell.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace app {

// A photograph tile: the picture and its name; the screen that shows it fills both.
class ReviewImagesCollectionViewCell : public platform::UICollectionViewCell {
 public:
  static constexpr const char* nibName = "ReviewImagesCollectionViewCell";
  ReviewImagesCollectionViewCell();

  std::shared_ptr<platform::UIImageView> placeholderImage;
  std::shared_ptr<platform::UILabel> photoNameLabel;
  std::shared_ptr<platform::UIButton> reviewBtn;
};

void registerReviewImagesCollectionViewCellNib();

}  // namespace app
