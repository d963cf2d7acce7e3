#include "src/diaries/voice_recording_view_model.h"

#include <string_view>
#include <utility>

#include "platform/foundation/log.h"
#include "src/base/alerts.h"
#include "src/base/app_config.h"
#include "src/base/error_alert_title.h"
#include "src/base/session_store.h"
#include "src/diaries/diary_navigation.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_recording_view_controller.h"
#include "src/diaries/voice_upload_body.h"
#include "src/network/data_view_model.h"
#include "src/network/http_start.h"

namespace app {

std::shared_ptr<SubmissionKey> recordingKey(const RecordingUpload& upload) {
  // Nothing to name the thing by: a key of its own.
  if (!upload.file) return std::make_shared<SubmissionKey>();
  const std::string_view bytes(reinterpret_cast<const char*>(upload.file->data()), upload.file->size());
  auto key = ThingKeys::of({upload.path, bytes}, SubmissionKey::Lifetime::whileTheThingLasts);
  if (upload.correcting) key->carryOn(*upload.correcting);
  // The phone's copy went out under a key before, perhaps in a session that has ended since, or
  // more than the phone's other kept keys ago: it goes again under that one.
  if (upload.keptIn) {
    if (const auto carried = keyRecordingWasGivenUnder(*upload.keptIn, *upload.file)) key->carryOn(*carried);
  }
  return key;
}

ReplyDecoder<ForgotPassModel> recordingReplyDecoder(const RecordingUpload& upload) {
  return [keptIn = upload.keptIn, file = upload.file](const ReplyBody& body, const ReplyResponse& response,
                                                       const ReplyFailure& failure,
                                                       const ModelCallback<ForgotPassModel>& deliver) {
    DataViewModel::decodeVoiceUploadReply(
        body, response, failure,
        [keptIn, file, deliver](std::optional<ForgotPassModel> reply, std::optional<FailureModel> envelope,
                                std::optional<std::string> text) {
          if (keptIn && file && reply && reply->data.isSuccess) recordingReachedTheStudy(*keptIn, *file);
          // Answered without being kept: no answer is awaited any more. A failed transfer leaves it open.
          if (keptIn && file && ((reply && !reply->data.isSuccess) || envelope)) noteRecordingNotSent(*keptIn, *file);
          deliver(std::move(reply), std::move(envelope), std::move(text));
        });
  };
}

void tellUploadFailure(const RequestFailure& failure, bool keptOnThePhone, std::function<void()> then) {
  if (failure.stated) return showAlertWithAction("Failed", failure.text, "OK", std::move(then));
  showAlertWithAction(alertTitleForError(failure.text, ErrorTitleList::network),
                      std::string("Your voice note may have been saved. It is kept on this ") +
                          (keptOnThePhone ? "phone" : "screen") + ", and sending it again never stores it twice.",
                      "Retry", std::move(then));
}

void VoiceRecordingViewModel::uploadVoiceRecording(const std::optional<platform::Data>& file, const std::string& title,
                                                   const std::string& path,
                                                   const std::shared_ptr<VoiceRecordingViewController>& screen,
                                                   const std::optional<std::filesystem::path>& keptIn,
                                                   const std::optional<CarriedKey>& correcting) {
  std::weak_ptr<VoiceRecordingViewController> weak = screen;
  const RecordingUpload upload{file, title, path, keptIn, correcting};
  if (keptIn && file) noteRecordingMeantAs(*keptIn, *file, title, path);
  unanswered_ = upload;
  sendRecording<VoiceRecordingViewController>(
      screen, upload,
      [](VoiceRecordingViewController& self, const ForgotPassModel& reply) {
        self.viewModel.unanswered_.reset();
        self.handleUploadReply(reply, true);
      },
      [keptOnThePhone = keptIn.has_value()](VoiceRecordingViewController& self, const RequestFailure& failure) {
        // Only a transfer that failed leaves it open whether the back end kept the recording.
        if (!failure.transport) self.viewModel.unanswered_.reset();
        tellUploadFailure(failure, keptOnThePhone);
        self.handleUploadReply(std::nullopt, true);
      },
      {.whenOffline = [weak] {
        if (auto self = weak.lock()) {
          self->viewModel.unanswered_.reset();
          self->handleUploadReply(std::nullopt, false);
        }
      }});
}

bool VoiceRecordingViewModel::confirmUnansweredUpload(const std::shared_ptr<VoiceRecordingViewController>& screen) {
  if (!unanswered_) return false;
  sendRecording<VoiceRecordingViewController>(
      screen, *unanswered_,
      [](VoiceRecordingViewController& self, const ForgotPassModel& reply) {
        if (!reply.data.isSuccess) return self.recordingNotSent(reply.data.responseMessage);
        self.viewModel.unanswered_.reset();
        leaveDiaryScreen(self);
      },
      [](VoiceRecordingViewController& self, const RequestFailure& failure) {
        self.recordingNotSent(failure.stated ? std::optional(failure.text) : std::nullopt);
      },
      {.offlineTitle = std::nullopt});
  return true;
}

std::optional<CarriedKey> VoiceRecordingViewModel::keyInDoubt() const {
  if (!unanswered_) return std::nullopt;
  return recordingKey(*unanswered_)->carried();
}

RequestStart recordingUploadStart(const RecordingUpload& upload, const std::shared_ptr<SubmissionKey>& key) {
  const CarriedKey carried = key->carried();
  auto start = VoiceRecordingViewModel::uploadStart(upload.file, upload.title, upload.path, carried.key);
  if (!upload.keptIn || !upload.file) return start;
  return [start = std::move(start), upload, carried](NetworkRouterCompletion completion) {
    noteRecordingGiven(*upload.keptIn, *upload.file, upload.title, upload.path, carried);
    start(std::move(completion));
  };
}

RequestStart VoiceRecordingViewModel::uploadStart(const std::optional<platform::Data>& file, const std::string& title,
                                                  const std::string& path, const std::string& idempotencyKey) {
  platform::URLRequest request(AppConfig::shared().apiBaseURL + path, "POST");
  auto upload = voiceUpload(title, file, file ? voiceUploadFileName(*file) : std::string());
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
