#include "src/diaries/voice_recording_view_model.h"

#include <utility>

#include "platform/foundation/log.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/http_start.h"
#include "src/base/error_alert_title.h"
#include "src/diaries/diary_navigation.h"
#include "src/diaries/voice_recording_view_controller.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_upload_body.h"
#include "src/network/data_view_model.h"
#include "src/network/records/forgot_pass_model.h"

namespace app {

namespace {

// The upload's reply decoded; the phone's copy goes once a reply accepts the recording, even when
// the participant has left the screen by then: otherwise it would be told at sign-out as not sent.
ReplyDecoder<ForgotPassModel> removingTheAcceptedCopy(const std::optional<std::filesystem::path>& keptIn,
                                                      const std::optional<platform::Data>& file) {
  return [keptIn, file](const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                        const ModelCallback<ForgotPassModel>& deliver) {
    DataViewModel::decodeVoiceUploadReply(
        body, response, failure,
        [keptIn, file, deliver](std::optional<ForgotPassModel> reply, std::optional<FailureModel> envelope,
                                std::optional<std::string> text) {
          if (keptIn && file && reply && reply->data.isSuccess) recordingReachedTheStudy(*keptIn, *file);
          deliver(std::move(reply), std::move(envelope), std::move(text));
        });
  };
}

}  // namespace

void VoiceRecordingViewModel::uploadVoiceRecording(const std::optional<platform::Data>& file, const std::string& title,
                                                   const std::string& path,
                                                   const std::shared_ptr<VoiceRecordingViewController>& screen,
                                                   const std::optional<std::filesystem::path>& keptIn) {
  std::weak_ptr<VoiceRecordingViewController> weak = screen;
  unanswered_ = Upload{file, title, path, keptIn};
  requestForScreen<VoiceRecordingViewController, ForgotPassModel>(
      screen, uploadStart(file, title, path, submission->key()), removingTheAcceptedCopy(keptIn, file),
      [](VoiceRecordingViewController& self, const ForgotPassModel& reply) {
        self.viewModel.unanswered_.reset();
        self.handleUploadReply(reply, true);
      },
      [](VoiceRecordingViewController& self, const RequestFailure& failure) {
        // Only a transfer that failed leaves it open whether the back end kept the recording.
        if (!failure.transport) self.viewModel.unanswered_.reset();
        // A refusal the back end explained (the participant's storage bound, an unreadable file)
        // is told in its own words, as the text note and the photo diary tell theirs.
        if (failure.stated) {
          showAlert("Failed", failure.text, "OK");
        } else {
          showAlert(alertTitleForError(failure.text, ErrorTitleList::network), "", "Retry");
        }
        self.handleUploadReply(std::nullopt, true);
      },
      {.whenOffline = [weak] {
        if (auto self = weak.lock()) {
          self->viewModel.unanswered_.reset();
          self->handleUploadReply(std::nullopt, false);
        }
      },
       .submission = submission});
}

bool VoiceRecordingViewModel::confirmUnansweredUpload(const std::shared_ptr<VoiceRecordingViewController>& screen) {
  if (!unanswered_) return false;
  const Upload upload = *std::exchange(unanswered_, std::nullopt);
  requestForScreen<VoiceRecordingViewController, ForgotPassModel>(
      screen, uploadStart(upload.file, upload.title, upload.path, submission->key()),
      removingTheAcceptedCopy(upload.keptIn, upload.file),
      [](VoiceRecordingViewController& self, const ForgotPassModel&) { leaveDiaryScreen(self); },
      [](VoiceRecordingViewController& self, const RequestFailure&) { leaveDiaryScreen(self); },
      {.offlineTitle = std::nullopt});
  return true;
}

RequestStart VoiceRecordingViewModel::uploadStart(const std::optional<platform::Data>& file, const std::string& title,
                                                  const std::string& path, const std::string& idempotencyKey) {
  platform::URLRequest request(AppConfig::shared().apiBaseURL + path, "POST");
  auto upload = voiceUpload(title, file, voiceUploadFileName(platform::Date::now()));
  request.headers.set("Content-Type", "multipart/form-data; boundary=" + upload.boundary);
  request.headers.set("Authorization", "Bearer " + SessionStore::accessToken());
  addIdempotencyKey(request.headers, idempotencyKey);
  request.body = std::move(upload.body);
  platform::Log::info("Voice upload: POST " + path + ", " + std::to_string(request.body->size()) + " bytes");
  return httpStart(std::move(request), [](const platform::HTTPReply& reply) {
    platform::Log::info("Voice upload: status " + std::to_string(reply.response ? reply.response->statusCode : 0));
  });
}

}  // namespace app
