#pragma once

#include <memory>

#include "platform/graphics/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/scroll_view.h"

namespace platform {

// The zoomable image view of the published package: one image, fitted to the view at zoom 1 and
// magnified up to `maximumZoomScale`; a double tap toggles between the two ends.
class ImageZoomView : public UIScrollView {
 public:
  using UIScrollView::UIScrollView;

  // Builds the image view inside; call once the view has its frame.
  void setup();
  // Shows the image fitted at zoom 1; none empties the view.
  void display(std::shared_ptr<UIImage> image);
  std::shared_ptr<UIImage> image() const { return imageView_ ? imageView_->image() : nullptr; }

  CGFloat zoomScale() const { return zoomScale_; }
  // Kept within 1 ... maximumZoomScale.
  void setZoomScale(CGFloat scale);
  CGFloat maximumZoomScale = 3;
  // A user's double tap.
  void simulateDoubleTap();

 private:
  void layoutImage();

  std::shared_ptr<UIImageView> imageView_;
  CGFloat zoomScale_ = 1;
};

}  // namespace platform
