/*
 * Ties one camera input and any number of photo outputs to a session through lists of shared
 * pointers. An add that the matching check refuses is silently ignored, so callers ask the check
 * first if they need to know. Changing cameras means removing the old input before adding the new
 * one.
 */
#include "platform/media/capture_session.h"

#include <algorithm>

#include "platform/media/photo_output.h"

namespace platform {

std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInput::make(const std::shared_ptr<AVCaptureDevice>& device,
                                                                 std::optional<MediaError>& error) {
  error.reset();
  if (!device || device->failsToMakeInput()) {
    error = MediaError{"Cannot use camera"};
    return nullptr;
  }
  // The constructor is private, so std::make_shared can't reach it.
  return std::shared_ptr<AVCaptureDeviceInput>(new AVCaptureDeviceInput(device));
}

bool AVCaptureSession::canAddInput(const std::shared_ptr<AVCaptureDeviceInput>& input) const {
  return input != nullptr && inputs_.empty();
}

void AVCaptureSession::addInput(const std::shared_ptr<AVCaptureDeviceInput>& input) {
  if (canAddInput(input)) inputs_.push_back(input);
}

void AVCaptureSession::removeInput(const std::shared_ptr<AVCaptureDeviceInput>& input) {
  inputs_.erase(std::remove(inputs_.begin(), inputs_.end(), input), inputs_.end());
}

bool AVCaptureSession::canAddOutput(const std::shared_ptr<AVCapturePhotoOutput>& output) const {
  return output != nullptr && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end() &&
         output->session() == nullptr;
}

void AVCaptureSession::addOutput(const std::shared_ptr<AVCapturePhotoOutput>& output) {
  if (!canAddOutput(output)) return;
  outputs_.push_back(output);
  // The session must be owned by a shared_ptr, or weak_from_this gives an empty pointer. A weak
  // one is handed over because the session already owns the output.
  output->attach(weak_from_this());
}

void AVCaptureSession::commitConfiguration() {
  // An unmatched commit is ignored, keeping the depth from going negative. Two begins followed by
  // two commits count as one, at the return to 0.
  if (configurationDepth_ == 0) return;
  if (--configurationDepth_ == 0) ++commits_;
}

}  // namespace platform
