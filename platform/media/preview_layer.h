#pragma once

#include <memory>

#include "platform/graphics/layer.h"
#include "platform/media/capture_session.h"

namespace platform {

enum class AVLayerVideoGravity { resize, resizeAspect, resizeAspectFill };
enum class AVCaptureVideoOrientation { portrait, portraitUpsideDown, landscapeRight, landscapeLeft };

// The live picture of a session: while the session runs it shows the camera feed's current
// frame, filled or fitted as the gravity says; otherwise it stays black.
class AVCaptureVideoPreviewLayer : public CALayer {
 public:
  explicit AVCaptureVideoPreviewLayer(std::shared_ptr<AVCaptureSession> session);

  const std::shared_ptr<AVCaptureSession>& session() const { return session_; }
  AVLayerVideoGravity videoGravity = AVLayerVideoGravity::resizeAspect;
  AVCaptureVideoOrientation videoOrientation = AVCaptureVideoOrientation::portrait;

  void display() override;

 private:
  std::shared_ptr<AVCaptureSession> session_;
};

}  // namespace platform
