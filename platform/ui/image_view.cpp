/*
 * Sizes image views from their pictures and works out how many screen pixels a view covers.
 */
#include "platform/ui/image_view.h"

#include <cmath>

#include "platform/ui/screen.h"

namespace platform {

UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIView(CGRect{CGPoint::zero(), image ? image->size() : CGSize::zero()}) {
  setUserInteractionEnabled(false);
  // Moved only here, because the base class has already read the picture's size for the frame.
  image_ = std::move(image);
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  invalidateIntrinsicContentSize();
}

CGSize UIImageView::intrinsicContentSize() const {
  if (image_ == nullptr) return {noIntrinsicMetric, noIntrinsicMetric};
  return image_->size();
}

std::optional<CGSize> shownPixelSize(const UIView& view) {
  const CGSize points = view.bounds().size;
  // Negated so that a NaN side also gives none.
  if (!(points.width > 0) || !(points.height > 0)) return std::nullopt;
  const CGFloat scale = UIScreen::main().scale();
  // Rounded up: 33.5 points at scale 3 give 101 pixels.
  return CGSize{std::ceil(points.width * scale), std::ceil(points.height * scale)};
}

}  // namespace platform
