#include "platform/ui/image_view.h"

namespace platform {

UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIView(CGRect{CGPoint::zero(), image ? image->size() : CGSize::zero()}) {
  setUserInteractionEnabled(false);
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

}  // namespace platform
