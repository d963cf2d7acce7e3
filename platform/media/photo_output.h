#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/media/media_error.h"

namespace platform {

class AVCaptureSession;
class AVCapturePhotoOutput;

inline constexpr const char* AVVideoCodecTypeJPEG = "jpeg";

struct AVCapturePhotoSettings {
  // AVVideoCodecKey.
  std::string codec = AVVideoCodecTypeJPEG;
};

// One captured photograph.
class AVCapturePhoto {
 public:
  explicit AVCapturePhoto(std::optional<Data> data) : data_(std::move(data)) {}
  // The encoded photo; none when the capture produced no data.
  const std::optional<Data>& fileDataRepresentation() const { return data_; }

 private:
  std::optional<Data> data_;
};

class AVCapturePhotoCaptureDelegate {
 public:
  virtual ~AVCapturePhotoCaptureDelegate() = default;
  virtual void didFinishProcessingPhoto(AVCapturePhotoOutput& output, const AVCapturePhoto& photo,
                                        const std::optional<MediaError>& error) = 0;
};

// Takes photographs from the running session's camera; they come from `CameraFeed`. The
// delegate hears on a later turn of the main loop; it and the output are held weakly, so
// nothing is told once either is gone.
class AVCapturePhotoOutput : public std::enable_shared_from_this<AVCapturePhotoOutput> {
 public:
  void capturePhoto(const AVCapturePhotoSettings& settings, std::weak_ptr<AVCapturePhotoCaptureDelegate> delegate);
  std::shared_ptr<AVCaptureSession> session() const { return session_.lock(); }
  // Capture requests made so far.
  int captureCount() const { return captures_; }

 private:
  friend class AVCaptureSession;
  void attach(std::weak_ptr<AVCaptureSession> session) { session_ = std::move(session); }

  std::weak_ptr<AVCaptureSession> session_;
  int captures_ = 0;
};

}  // namespace platform
