/*
 * Answers each capture request with either a photo or an error, both settled at the time of the
 * call and delivered through the main loop. The session must be running with at least one input,
 * and the codec must be JPEG, or the photo arrives without data.
 */
#include "platform/media/photo_output.h"

#include "platform/foundation/run_loop.h"
#include "platform/media/camera_feed.h"
#include "platform/media/capture_session.h"

namespace platform {

void AVCapturePhotoOutput::capturePhoto(const AVCapturePhotoSettings& settings,
                                        std::weak_ptr<AVCapturePhotoCaptureDelegate> delegate) {
  // Counted before the checks, so refused requests are included.
  ++captures_;
  auto session = session_.lock();
  std::optional<MediaError> error;
  std::optional<Data> data;
  if (!session || !session->isRunning() || session->inputs().empty()) {
    error = MediaError{"Cannot Record"};
  } else if (settings.codec != AVVideoCodecTypeJPEG) {
    error = MediaError{"The photo format is not supported."};
  } else {
    data = CameraFeed::shared().nextPhoto();
  }
  RunLoop::main().post([weak = weak_from_this(), delegate = std::move(delegate), photo = AVCapturePhoto(std::move(data)),
                       error] {
    auto output = weak.lock();
    auto alive = delegate.lock();
    if (output && alive) alive->didFinishProcessingPhoto(*output, photo, error);
  });
}

}  // namespace platform
