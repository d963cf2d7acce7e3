#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/ui/view.h"

namespace app {

// Sends a recorded voice note to the back end as one multipart POST outside the catalogue.
class VoiceRecordingViewModel {
 public:
  // The raw reply bytes when the back end answered with JSON; none after a failure the upload
  // has already shown in an alert.
  using UploadCompletion = std::function<void(std::optional<platform::Data> result)>;

  // Shows the loading indicator on `loaderView`, posts the title and the file to the base URL
  // followed by `path`, and calls back once on the main loop. With the network unreachable
  // nothing is sent: the indicator goes and "Please check network connection." is shown.
  void uploadVoiceRecording(const std::optional<platform::Data>& file, const std::string& title,
                            const std::string& path, const std::shared_ptr<platform::UIView>& loaderView,
                            UploadCompletion completion);
};

}  // namespace app
