/*
 * Feeds a layer with the camera's current frame while its session is running and has an input, and
 * clears it otherwise. Each display turns the frame upright, sets the matching contents gravity
 * and asks for another display, so the picture keeps following the feed.
 */
#include "platform/media/preview_layer.h"

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_context.h"
#include "platform/media/camera_feed.h"

namespace platform {

namespace {

// The frame as the photograph taken now will show: the stored pixels turned upright by the
// orientation the camera records.
std::shared_ptr<const CGImage> uprightFrame(const std::shared_ptr<const CGImage>& frame,
                                            UIImageOrientation orientation) {
  // An upright frame is passed through without the cost of a redraw, and a null frame stays null.
  if (frame == nullptr || orientation == UIImageOrientation::up) return frame;
  const auto width = static_cast<CGFloat>(frame->width()), height = static_cast<CGFloat>(frame->height());
  // Quarter turns swap the sides: a 640 by 480 frame turned sideways needs a canvas of 480 by 640.
  const CGSize size = swapsWidthAndHeight(orientation) ? CGSize{height, width} : CGSize{width, height};
  UIGraphicsBeginImageContextWithOptions(size, true, 1);
  UIGraphicsGetCurrentContext()->draw(*frame, {{0, 0}, size}, orientation);
  auto upright = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  // If no image comes out of the context, the unturned frame is shown instead.
  return upright ? upright->cgImage() : frame;
}

}  // namespace

AVCaptureVideoPreviewLayer::AVCaptureVideoPreviewLayer(std::shared_ptr<AVCaptureSession> session)
    : session_(std::move(session)) {
  backgroundColor = UIColor::black();
  // Asks for the first display; after that display renews the request itself.
  setNeedsDisplay();
}

void AVCaptureVideoPreviewLayer::display() {
  const bool live = session_ && session_->isRunning() && !session_->inputs().empty();
  contents = live ? uprightFrame(CameraFeed::shared().currentFrame(), CameraFeed::shared().orientation()) : nullptr;
  switch (videoGravity) {
    case AVLayerVideoGravity::resize: contentsGravity = CALayerContentsGravity::resize; break;
    case AVLayerVideoGravity::resizeAspect: contentsGravity = CALayerContentsGravity::resizeAspect; break;
    case AVLayerVideoGravity::resizeAspectFill: contentsGravity = CALayerContentsGravity::resizeAspectFill; break;
  }
  // Live: the next drawing takes the frame of that moment.
  setNeedsDisplay();
}

}  // namespace platform
