/*
 * Zooms one image by resizing an image view inside a scroll view. Both display and setZoomScale
 * end in layoutImage, which sets frame, content size and offset from the same scale.
 */
#include "platform/ui/packages/image_zoom_view.h"

#include <algorithm>

namespace platform {

void ImageZoomView::setup() {
  if (imageView_) return;
  imageView_ = std::make_shared<UIImageView>(CGRect{0, 0, bounds().size.width, bounds().size.height});
  imageView_->setContentMode(UIViewContentMode::scaleAspectFit);
  imageView_->setAccessibilityIdentifier("zoomedImage");
  addSubview(imageView_);
}

void ImageZoomView::display(std::shared_ptr<UIImage> image) {
  setup();
  imageView_->setImage(std::move(image));
  zoomScale_ = 1;
  layoutImage();
}

void ImageZoomView::setZoomScale(CGFloat scale) {
  // The inner max keeps the clamp's bounds in order when maximumZoomScale is set below 1.
  zoomScale_ = std::clamp(scale, CGFloat{1}, std::max(CGFloat{1}, maximumZoomScale));
  layoutImage();
}

void ImageZoomView::simulateDoubleTap() { setZoomScale(zoomScale_ > 1 ? 1 : maximumZoomScale); }

void ImageZoomView::layoutImage() {
  if (!imageView_) return;
  const CGSize size{bounds().size.width * zoomScale_, bounds().size.height * zoomScale_};
  imageView_->setFrame(CGRect{0, 0, size.width, size.height});
  setContentSize(size);
  // Centres the content: a view 100 wide at zoom 3 has content of 300 and an offset of 100.
  setContentOffset(CGPoint{(size.width - bounds().size.width) / 2, (size.height - bounds().size.height) / 2});
}

}  // namespace platform
