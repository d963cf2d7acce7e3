#include "platform/media/preview_layer.h"

#include "platform/media/camera_feed.h"

namespace platform {

AVCaptureVideoPreviewLayer::AVCaptureVideoPreviewLayer(std::shared_ptr<AVCaptureSession> session)
    : session_(std::move(session)) {
  backgroundColor = UIColor::black();
  setNeedsDisplay();
}

void AVCaptureVideoPreviewLayer::display() {
  const bool live = session_ && session_->isRunning() && !session_->inputs().empty();
  contents = live ? CameraFeed::shared().currentFrame() : nullptr;
  switch (videoGravity) {
    case AVLayerVideoGravity::resize: contentsGravity = CALayerContentsGravity::resize; break;
    case AVLayerVideoGravity::resizeAspect: contentsGravity = CALayerContentsGravity::resizeAspect; break;
    case AVLayerVideoGravity::resizeAspectFill: contentsGravity = CALayerContentsGravity::resizeAspectFill; break;
  }
  // Live: the next drawing takes the frame of that moment.
  setNeedsDisplay();
}

}  // namespace platform
