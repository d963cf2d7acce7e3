/*
 * Builds a fixed 160 by 160 tile in its constructor: a picture on top, a centred name below it and
 * a button over the picture. Registering the nib name supplies a factory that makes a new tile on
 * every call.
 */
#include "src/components/review_images_collection_view_cell.h"

#include "platform/ui/nib.h"
#include "src/base/palette.h"

namespace app {

using platform::CGRect;

ReviewImagesCollectionViewCell::ReviewImagesCollectionViewCell()
    : placeholderImage(std::make_shared<platform::UIImageView>(CGRect{0, 0, 160, 130})),
      photoNameLabel(std::make_shared<platform::UILabel>(CGRect{4, 132, 152, 28})),
      reviewBtn(std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom)) {
  setFrame(CGRect{0, 0, 160, 160});
  placeholderImage->setClipsToBounds(true);
  placeholderImage->setAccessibilityIdentifier("placeholderImage");
  photoNameLabel->setTextColor(appNavy());
  photoNameLabel->setTextAlignment(platform::NSTextAlignment::center);
  photoNameLabel->setAccessibilityIdentifier("photoNameLabel");
  reviewBtn->setFrame(CGRect{0, 0, 160, 130});
  // The button covers the same rectangle as the picture, so with interaction off touches pass
  // through it to what lies beneath.
  reviewBtn->setUserInteractionEnabled(false);
  contentView()->addSubview(placeholderImage);
  contentView()->addSubview(photoNameLabel);
  contentView()->addSubview(reviewBtn);
}

void registerReviewImagesCollectionViewCellNib() {
  platform::UINib::registerNib(ReviewImagesCollectionViewCell::nibName, [](platform::UIResponder*) {
    return std::make_shared<ReviewImagesCollectionViewCell>();
  });
}

}  // namespace app
