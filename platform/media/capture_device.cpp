/*
 * Simulates the device's cameras and the user's answer to the camera prompt. The static methods
 * share one registry, holding the camera list, the authorisation status, the scripted answer and
 * the prompt count, and reach it under its mutex. Torch, zoom and focus belong to each camera
 * object instead, and their setters go through requireLock. That configuration lock is a flag
 * giving permission to change settings, not a lock between threads.
 */
#include "platform/media/capture_device.h"

#include <mutex>
#include <utility>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"

namespace platform {
namespace {

struct CameraRegistry {
  std::mutex mutex;
  std::vector<std::shared_ptr<AVCaptureDevice>> devices;
  AVAuthorizationStatus status = AVAuthorizationStatus::authorized;
  bool answer = true;
  int prompts = 0;
};

std::vector<std::shared_ptr<AVCaptureDevice>> defaultDevices() {
  return {std::make_shared<AVCaptureDevice>(AVCaptureDevice::Description{}),
          std::make_shared<AVCaptureDevice>(AVCaptureDevice::Description{
              .position = AVCaptureDevicePosition::front, .hasTorch = false, .maxZoomFactor = 4})};
}

CameraRegistry& registry() {
  // Allocated once and never deleted, so the registry can still be used while other static objects
  // are being destroyed.
  static CameraRegistry& shared = *[] {
    auto* made = new CameraRegistry();
    made->devices = defaultDevices();
    return made;
  }();
  return shared;
}

}  // namespace

std::vector<std::shared_ptr<AVCaptureDevice>> AVCaptureDevice::devices() {
  std::lock_guard lock(registry().mutex);
  // The list is copied while the mutex is held, so callers can walk their copy without it.
  return registry().devices;
}

void AVCaptureDevice::installDevices(std::vector<std::shared_ptr<AVCaptureDevice>> devices) {
  std::lock_guard lock(registry().mutex);
  registry().devices = std::move(devices);
}

std::shared_ptr<AVCaptureDevice> AVCaptureDevice::defaultVideoDevice() {
  const auto all = devices();
  for (const auto& device : all) {
    if (device->position() == AVCaptureDevicePosition::back) return device;
  }
  return all.empty() ? nullptr : all.front();
}

AVAuthorizationStatus AVCaptureDevice::authorizationStatus() {
  std::lock_guard lock(registry().mutex);
  return registry().status;
}

void AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus status) {
  std::lock_guard lock(registry().mutex);
  registry().status = status;
}

void AVCaptureDevice::setAccessAnswer(bool granted) {
  std::lock_guard lock(registry().mutex);
  registry().answer = granted;
}

int AVCaptureDevice::accessPromptCount() {
  std::lock_guard lock(registry().mutex);
  return registry().prompts;
}

void AVCaptureDevice::requestAccess(std::function<void(bool)> completion) {
  bool granted = false;
  {
    std::lock_guard lock(registry().mutex);
    auto& shared = registry();
    // Only an undetermined status counts a prompt and takes the scripted answer; restricted and
    // denied both give false without asking.
    if (shared.status == AVAuthorizationStatus::notDetermined) {
      ++shared.prompts;
      shared.status = shared.answer ? AVAuthorizationStatus::authorized : AVAuthorizationStatus::denied;
    }
    granted = shared.status == AVAuthorizationStatus::authorized;
  }
  // Posted after the mutex is released. The answer was fixed above, so a later change of status
  // doesn't alter what this completion receives.
  if (completion) RunLoop::main().post([completion = std::move(completion), granted] { completion(granted); });
}

void AVCaptureDevice::reset() {
  std::lock_guard lock(registry().mutex);
  auto& shared = registry();
  shared.devices = defaultDevices();
  shared.status = AVAuthorizationStatus::authorized;
  shared.answer = true;
  shared.prompts = 0;
}

std::optional<MediaError> AVCaptureDevice::lockForConfiguration() {
  if (description_.lockFails) return MediaError{"The operation couldn’t be completed. (AVFoundationErrorDomain error -11800.)"};
  // Neither counted nor blocking: after two calls here, a single unlock clears the flag.
  locked_ = true;
  return std::nullopt;
}

void AVCaptureDevice::unlockForConfiguration() { locked_ = false; }

bool AVCaptureDevice::requireLock(const char* change) const {
  if (!locked_) Log::error(std::string("AVCaptureDevice: ") + change + " without the configuration lock; refused");
  return locked_;
}

void AVCaptureDevice::setTorchMode(AVCaptureTorchMode mode) {
  // Without a torch the test stops before requireLock, so nothing is logged.
  if (!description_.hasTorch || !requireLock("torch change")) return;
  torchMode_ = mode;
  torchLevel_ = mode == AVCaptureTorchMode::on ? AVCaptureMaxAvailableTorchLevel : 0;
}

std::optional<MediaError> AVCaptureDevice::setTorchModeOnWithLevel(float level) {
  if (!description_.hasTorch) return MediaError{"The device has no torch."};
  if (!requireLock("torch change")) return MediaError{"The device is not locked for configuration."};
  // Zero is refused; turning the torch off goes through setTorchMode. The checks come before the
  // first change, so a refusal leaves mode and level as they were.
  if (level <= 0 || level > AVCaptureMaxAvailableTorchLevel) return MediaError{"The torch level is out of range."};
  torchMode_ = AVCaptureTorchMode::on;
  torchLevel_ = level;
  return std::nullopt;
}

void AVCaptureDevice::rampToVideoZoomFactor(double factor, float /*rate*/) {
  if (!requireLock("zoom change")) return;
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well. With
  // the default maximum of 16, a factor of 20 is logged and counted and the old zoom stays; a
  // refusal for a missing lock is not counted.
  if (!(factor >= description_.minZoomFactor && factor <= description_.maxZoomFactor)) {
    ++refusedZooms_;
    Log::error("AVCaptureDevice: zoom factor " + std::to_string(factor) + " is outside the device's range; refused");
    return;
  }
  zoomFactor_ = factor;
}

void AVCaptureDevice::setFocusPointOfInterest(CGPoint point) {
  if (!description_.focusPointOfInterestSupported || !requireLock("focus change")) return;
  focusPoint_ = point;
}

void AVCaptureDevice::setFocusMode(AVCaptureFocusMode mode) {
  // Unlike the focus point, the mode does not depend on focusPointOfInterestSupported.
  if (requireLock("focus change")) focusMode_ = mode;
}

}  // namespace platform
