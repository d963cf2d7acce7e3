#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/media/media_error.h"

namespace platform {

enum class AVCaptureDevicePosition { unspecified, back, front };
enum class AVAuthorizationStatus { notDetermined, restricted, denied, authorized };
enum class AVCaptureTorchMode { off, on };
enum class AVCaptureFocusMode { locked, autoFocus, continuousAutoFocus };

// A built-in camera. Changes to the torch, zoom and focus need the configuration lock, as on the
// phone; a zoom factor outside the device's range is refused (the phone raises an exception).
// Tests describe the cameras the device has and script the access prompt.
class AVCaptureDevice {
 public:
  struct Description {
    AVCaptureDevicePosition position = AVCaptureDevicePosition::back;
    bool hasTorch = true;
    double minZoomFactor = 1;
    double maxZoomFactor = 16;
    bool focusPointOfInterestSupported = true;
    // Scripted failures.
    bool lockFails = false;
    bool inputFails = false;
  };

  explicit AVCaptureDevice(Description description) : description_(description) {}

  // The installed cameras, back first: a back camera with a torch and a front one without,
  // unless a test installed others.
  static std::vector<std::shared_ptr<AVCaptureDevice>> devices();
  static void installDevices(std::vector<std::shared_ptr<AVCaptureDevice>> devices);
  // The first back camera, else the first camera; none without cameras.
  static std::shared_ptr<AVCaptureDevice> defaultVideoDevice();

  // Camera access. Authorised until a test says otherwise.
  static AVAuthorizationStatus authorizationStatus();
  static void setAuthorizationStatus(AVAuthorizationStatus status);
  // Asks the user when the status is not determined (the answer a test scripted with
  // `setAccessAnswer`, then kept as the status); otherwise answers from the status. The answer
  // comes on a later turn of the main loop.
  static void requestAccess(std::function<void(bool granted)> completion);
  static void setAccessAnswer(bool granted);
  // How many times the prompt was shown.
  static int accessPromptCount();
  // Default cameras, authorised, no prompt answered yet.
  static void reset();

  AVCaptureDevicePosition position() const { return description_.position; }
  bool hasTorch() const { return description_.hasTorch; }
  bool failsToMakeInput() const { return description_.inputFails; }

  std::optional<MediaError> lockForConfiguration();
  void unlockForConfiguration();
  bool isLockedForConfiguration() const { return locked_; }

  AVCaptureTorchMode torchMode() const { return torchMode_; }
  float torchLevel() const { return torchLevel_; }
  // Off needs the lock; on a device without a torch nothing changes.
  void setTorchMode(AVCaptureTorchMode mode);
  std::optional<MediaError> setTorchModeOnWithLevel(float level);

  double videoZoomFactor() const { return zoomFactor_; }
  double minAvailableVideoZoomFactor() const { return description_.minZoomFactor; }
  double maxAvailableVideoZoomFactor() const { return description_.maxZoomFactor; }
  // Reaches the factor at once (the ramp's rate is only recorded). Refused, and logged, without
  // the lock or outside the device's range.
  void rampToVideoZoomFactor(double factor, float rate);
  // Zoom requests refused for being out of range.
  int refusedZoomCount() const { return refusedZooms_; }

  bool isFocusPointOfInterestSupported() const { return description_.focusPointOfInterestSupported; }
  std::optional<CGPoint> focusPointOfInterest() const { return focusPoint_; }
  AVCaptureFocusMode focusMode() const { return focusMode_; }
  // Both need the lock; a point on a device without focus points is ignored.
  void setFocusPointOfInterest(CGPoint point);
  void setFocusMode(AVCaptureFocusMode mode);

 private:
  bool requireLock(const char* change) const;

  Description description_;
  bool locked_ = false;
  AVCaptureTorchMode torchMode_ = AVCaptureTorchMode::off;
  float torchLevel_ = 0;
  double zoomFactor_ = 1;
  int refusedZooms_ = 0;
  std::optional<CGPoint> focusPoint_;
  AVCaptureFocusMode focusMode_ = AVCaptureFocusMode::continuousAutoFocus;
};

// The platform's "maximum available" torch level.
inline constexpr float AVCaptureMaxAvailableTorchLevel = 1.0f;

}  // namespace platform
