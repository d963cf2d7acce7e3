#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/capture_device.h"
#include "platform/media/media_error.h"

namespace platform {

class AVCapturePhotoOutput;

inline constexpr const char* AVCaptureSessionPreset1920x1080 = "AVCaptureSessionPreset1920x1080";
inline constexpr const char* AVCaptureSessionPresetPhoto = "AVCaptureSessionPresetPhoto";

// A camera as a session input.
class AVCaptureDeviceInput {
 public:
  // None, with the error, when the device cannot be opened.
  static std::shared_ptr<AVCaptureDeviceInput> make(const std::shared_ptr<AVCaptureDevice>& device,
                                                    std::optional<MediaError>& error);
  const std::shared_ptr<AVCaptureDevice>& device() const { return device_; }

 private:
  explicit AVCaptureDeviceInput(std::shared_ptr<AVCaptureDevice> device) : device_(std::move(device)) {}
  std::shared_ptr<AVCaptureDevice> device_;
};

// Connects one camera input to outputs. It takes a single camera at a time, as a phone's
// session does, and each output once.
class AVCaptureSession : public std::enable_shared_from_this<AVCaptureSession> {
 public:
  std::string sessionPreset = AVCaptureSessionPresetPhoto;

  const std::vector<std::shared_ptr<AVCaptureDeviceInput>>& inputs() const { return inputs_; }
  bool canAddInput(const std::shared_ptr<AVCaptureDeviceInput>& input) const;
  void addInput(const std::shared_ptr<AVCaptureDeviceInput>& input);
  void removeInput(const std::shared_ptr<AVCaptureDeviceInput>& input);

  const std::vector<std::shared_ptr<AVCapturePhotoOutput>>& outputs() const { return outputs_; }
  bool canAddOutput(const std::shared_ptr<AVCapturePhotoOutput>& output) const;
  void addOutput(const std::shared_ptr<AVCapturePhotoOutput>& output);

  // Changes between the two are applied together at the commit.
  void beginConfiguration() { ++configurationDepth_; }
  void commitConfiguration();
  bool isConfiguring() const { return configurationDepth_ > 0; }
  int commitCount() const { return commits_; }

  // Safe from any thread, as on the phone, where starting blocks until the camera runs.
  void startRunning() { running_ = true; }
  void stopRunning() { running_ = false; }
  bool isRunning() const { return running_; }

 private:
  std::vector<std::shared_ptr<AVCaptureDeviceInput>> inputs_;
  std::vector<std::shared_ptr<AVCapturePhotoOutput>> outputs_;
  int configurationDepth_ = 0;
  int commits_ = 0;
  std::atomic<bool> running_ = false;
};

}  // namespace platform
