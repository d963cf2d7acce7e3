#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "src/components/screen_request.h"

namespace app {

// A recorded voice note's upload: one multipart POST outside the catalogue.
class VoiceRecordingViewController;

class VoiceRecordingViewModel {
 public:
  // Sends the recording through the road on behalf of `screen` (its loader, its life; offline,
  // nothing is sent). The outcome reaches the screen's `handleUploadReply`: the save reply, or
  // none after the failure's alert (the back end's own reason when it gave one). A reply that
  // accepts it removes the phone's copy `keptIn`, whether or not the screen still lives.
  void uploadVoiceRecording(const std::optional<platform::Data>& file, const std::string& title, const std::string& path,
                            const std::shared_ptr<VoiceRecordingViewController>& screen,
                            const std::optional<std::filesystem::path>& keptIn);

  // Posts the title and the file to the base URL followed by `path`, named by `idempotencyKey`.
  static RequestStart uploadStart(const std::optional<platform::Data>& file, const std::string& title,
                                  const std::string& path, const std::string& idempotencyKey);

  // Leaving `screen` after an upload whose reply never came, the same upload goes once more
  // under its key, behind the loader: a back end that kept it answers as it did the first time
  // and changes nothing, so the phone's copy goes and is never told as not sent; one that never
  // got it keeps it now, as the Submit asked. Then, answered or not, the screen leaves. False
  // (nothing sent) when every upload was answered.
  bool confirmUnansweredUpload(const std::shared_ptr<VoiceRecordingViewController>& screen);

  // The recording being uploaded, named for the back end until a reply accepts it.
  std::shared_ptr<SubmissionKey> submission = std::make_shared<SubmissionKey>();

 private:
  // The last upload, while no reply to it has come.
  struct Upload {
    std::optional<platform::Data> file;
    std::string title;
    std::string path;
    std::optional<std::filesystem::path> keptIn;
  };
  std::optional<Upload> unanswered_;
};

}  // namespace app
