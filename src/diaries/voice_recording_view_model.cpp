/*
 * Sends a finished recording to the back end and tracks whether it arrived, so that one whose
 * answer was lost is looked for before it goes out again. That doubt lives in a submission key
 * found by path and bytes and, for a recording kept on the phone, in a note about that file. The
 * view model holds the upload whose outcome is open in unanswered_, which a new Submit, leaving
 * the screen and a new take all consult. Building the request takes the key, starting it writes
 * the note, and the reply decoder updates them before the screen's callbacks hear the outcome.
 */
#include "src/diaries/voice_recording_view_model.h"

#include <string_view>
#include <utility>

#include "platform/foundation/log.h"
#include "src/base/alerts.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/diaries/diary_navigation.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/recording_read_back.h"
#include "src/components/submit_in_doubt.h"
#include "src/diaries/voice_recording_view_controller.h"
#include "src/diaries/voice_upload_body.h"
#include "src/network/data_view_model.h"
#include "src/network/http_start.h"

namespace app {

namespace {

// The screen must already be owned by a shared_ptr, since this only shares that ownership.
std::shared_ptr<VoiceRecordingViewController> shared(VoiceRecordingViewController& screen) {
  return std::static_pointer_cast<VoiceRecordingViewController>(screen.shared_from_this());
}

// The key the recording's bytes are kept under for its call, as it stands.
std::shared_ptr<SubmissionKey> keyOfTheBytes(const RecordingUpload& upload) {
  // A view of the upload's own bytes, not a copy: the file must be present, which the callers
  // check first, and must stay alive while the view is used.
  const std::string_view bytes(reinterpret_cast<const char*>(upload.file->data()), upload.file->size());
  // The title takes no part in finding the key. A take sent as "Monday" and renamed "Walk" comes
  // back to the same key, so sending it again is still the same submission.
  return ThingKeys::of({upload.path, bytes}, SubmissionKey::Lifetime::whileTheThingLasts);
}

}  // namespace

// Gives the key to send under, with any doubt noted on the phone already restored to it. Callers
// therefore ask isInDoubt() on this result and not on the bare key from keyOfTheBytes.
std::shared_ptr<SubmissionKey> recordingKey(const RecordingUpload& upload) {
  // Nothing to name the thing by: a key of its own.
  if (!upload.file) return std::make_shared<SubmissionKey>();
  auto key = keyOfTheBytes(upload);
  if (!upload.keptIn) return key;
  // The phone's copy went out before, perhaps in a session that has ended since, or more than the
  // phone's other kept keys ago: it goes again under that key, and is in doubt while its note says
  // its answer is awaited.
  const auto given = howRecordingWasGiven(*upload.keptIn, *upload.file);
  // No note for these bytes in that file, so there is no earlier sending to continue and the key
  // stands as it is.
  if (!given) return key;
  if (given->key) key->carryOn(*given->key);
  // Replays on the key what happened to the earlier sending: it was carried by a request, and no
  // reply came. This follows carryOn so that the doubt belongs to the key the recording really
  // went out under.
  if (given->awaitingAnswer) {
    key->carried();
    key->sentWithoutAReply();
  }
  return key;
}

// Closes both records of the upload, the key in memory and the note for the phone's copy. Without
// a file there is no key to find, so nothing is done.
void recordingHeld(const RecordingUpload& upload) {
  if (!upload.file) return;
  keyOfTheBytes(upload)->succeeded();
  if (upload.keptIn) recordingReachedTheStudy(*upload.keptIn, *upload.file);
}

void recordingSettledByARead(const RecordingUpload& upload) {
  if (!upload.file) return;
  // In doubt as its phone's copy notes it, after a restart too; a call still out is told by its reply.
  recordingKey(upload);
  const std::string_view bytes(reinterpret_cast<const char*>(upload.file->data()), upload.file->size());
  const std::string toldSaved = UnsentThing("voice note", upload.title).isSaved();
  // When settledElsewhere returns false, the recording is settled here through recordingHeld, key
  // and note together. When it returns true, only the phone's copy is left to deal with.
  if (!ThingKeys::settledElsewhere({upload.path, bytes}, toldSaved)) return recordingHeld(upload);
  if (upload.keptIn) recordingReachedTheStudy(*upload.keptIn, *upload.file);
}

ReplyDecoder<ForgotPassModel> recordingReplyDecoder(const RecordingUpload& upload) {
  // The upload is captured by value because the reply may arrive long after the caller's own copy
  // has gone.
  return [upload](const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                  const ModelCallback<ForgotPassModel>& deliver) {
    DataViewModel::decodeVoiceUploadReply(
        body, response, failure,
        [upload, deliver](std::optional<ForgotPassModel> reply, std::optional<FailureModel> envelope,
                          std::optional<std::string> text) {
          // A decoded reply is not enough: with isSuccess false the recording counts as refused
          // and takes the branch below. With neither a reply nor an envelope, neither branch runs
          // and the note goes on awaiting an answer.
          if (reply && reply->data.isSuccess) recordingHeld(upload);
          // Answered without being kept: no answer is awaited any more. A failed transfer leaves it open.
          if (upload.keptIn && upload.file && ((reply && !reply->data.isSuccess) || envelope)) {
            noteRecordingNotSent(*upload.keptIn, *upload.file);
          }
          // Delivered last, so the key and the note are already up to date when a screen reacts to
          // the outcome.
          deliver(std::move(reply), std::move(envelope), std::move(text));
        });
  };
}

void tellRecordingInDoubt(const std::string& title, std::function<void()> then) {
  const UnsentThing voiceNote("voice note", title, SendOutcome::maybeSaved);
  showAlertWithAction(voiceNote.inDoubt(), inDoubtMessage, "OK", std::move(then));
}

void tellUploadFailure(const RequestFailure& failure, const std::string& title, std::function<void()> then) {
  // A stated failure carries text that can be shown as it is. Any other leaves open whether the
  // recording was kept, so the participant is told it is in doubt.
  if (failure.stated) return showAlertWithAction("Failed", failure.text, "OK", std::move(then));
  tellRecordingInDoubt(title, std::move(then));
}

void VoiceRecordingViewModel::uploadVoiceRecording(const std::optional<platform::Data>& file, const std::string& title,
                                                   const std::string& path,
                                                   const std::shared_ptr<VoiceRecordingViewController>& screen,
                                                   const std::optional<std::filesystem::path>& keptIn) {
  // If a take went out as "Monday" without an answer and is now titled "Walk", givenAs becomes
  // "Monday". Different bytes or an unchanged title leave it empty.
  RecordingUpload upload{file, title, path, keptIn};
  // The same take given again: the study may list it under the title it last went out with.
  if (unanswered_ && unanswered_->file == file && unanswered_->title != title) upload.givenAs = unanswered_->title;
  const auto send = [upload](VoiceRecordingViewController& self) {
    std::weak_ptr<VoiceRecordingViewController> weak = shared(self);
    // Notes the title and path now intended for the phone's copy before anything is sent.
    if (upload.keptIn && upload.file) noteRecordingMeantAs(*upload.keptIn, *upload.file, upload.title, upload.path);
    // Offline nothing leaves: what was in doubt before this Submit is all that is.
    auto earlier = std::exchange(self.viewModel.unanswered_, upload);
    // unanswered_ already names this upload here, so the callbacks below have only to clear it, or
    // to put the earlier one back when offline.
    sendRecording<VoiceRecordingViewController>(
        shared(self), upload,
        [](VoiceRecordingViewController& alive, const ForgotPassModel& reply) {
          // Any decoded reply ends the doubt, a refusal included; handleUploadReply tells the two
          // apart.
          alive.viewModel.unanswered_.reset();
          alive.handleUploadReply(reply, true);
        },
        [title = upload.title](VoiceRecordingViewController& alive, const RequestFailure& failure) {
          // Only a transfer that failed leaves it open whether the back end kept the recording.
          if (!failure.transport) alive.viewModel.unanswered_.reset();
          tellUploadFailure(failure, title);
          alive.handleUploadReply(std::nullopt, true);
        },
        {.whenOffline = [weak, earlier = std::move(earlier)] {
          // The screen is held weakly and may have closed by now, in which case there is nothing
          // to restore.
          if (auto alive = weak.lock()) {
            alive->viewModel.unanswered_ = earlier;
            alive->handleUploadReply(std::nullopt, false);
          }
        }});
  };
  // Three ways on: send the recording, treat it as held because the read found it, or, when the
  // read could not tell, say it is in doubt and send nothing.
  askBeforeSendingRecording<VoiceRecordingViewController>(
      screen, upload, send,
      [givenAs = upload.givenAs](VoiceRecordingViewController& self) {
        self.viewModel.unanswered_.reset();
        self.recordingHeldByTheStudy(givenAs);
      },
      [title](VoiceRecordingViewController& self) {
        tellRecordingInDoubt(title);
        self.handleUploadReply(std::nullopt, true);
      });
}

void VoiceRecordingViewModel::askAboutUnanswered(const std::shared_ptr<VoiceRecordingViewController>& screen,
                                                 std::function<void(VoiceRecordingViewController&)> send,
                                                 std::function<void(VoiceRecordingViewController&)> held,
                                                 std::function<void(VoiceRecordingViewController&)> unread) {
  // Dereferences unanswered_, so callers must first check that it is set.
  askBeforeSendingRecording<VoiceRecordingViewController>(
      screen, *unanswered_, std::move(send),
      [held](VoiceRecordingViewController& self) {
        // Cleared before held runs, because held may leave the screen.
        self.viewModel.unanswered_.reset();
        held(self);
      },
      std::move(unread));
}

bool VoiceRecordingViewModel::settleUnansweredUpload(const std::shared_ptr<VoiceRecordingViewController>& screen) {
  // False means nothing is in doubt and no callback will run, so the caller carries on by itself.
  // True means the outcome will come through the callbacks.
  if (!unanswered_ || !recordingKey(*unanswered_)->isInDoubt()) return false;
  askAboutUnanswered(
      screen,
      [](VoiceRecordingViewController& self) {
        sendRecording<VoiceRecordingViewController>(
            shared(self), *self.viewModel.unanswered_,
            [](VoiceRecordingViewController& alive, const ForgotPassModel& reply) {
              // After a refusal unanswered_ stays set, as it does after a failure, so the upload
              // can still be found when the participant chooses what to do next.
              if (!reply.data.isSuccess) return alive.recordingNotSent(reply.data.responseMessage);
              alive.viewModel.unanswered_.reset();
              leaveDiaryScreen(alive);
            },
            [](VoiceRecordingViewController& alive, const RequestFailure& failure) {
              // Only stated text is passed on as a refusal; none means the study may hold the
              // recording.
              alive.recordingNotSent(failure.stated ? std::optional(failure.text) : std::nullopt);
            },
            {.offlineTitle = std::nullopt});
      },
      [](VoiceRecordingViewController& self) { leaveDiaryScreen(self); },
      [](VoiceRecordingViewController& self) { self.recordingNotSent(std::nullopt); });
  return true;
}

bool VoiceRecordingViewModel::askBeforeANewTake(const std::shared_ptr<VoiceRecordingViewController>& screen,
                                                std::function<void(VoiceRecordingViewController&)> record) {
  // The same test as when leaving: with nothing in doubt, record is not called and the caller
  // starts the take itself.
  if (!unanswered_ || !recordingKey(*unanswered_)->isInDoubt()) return false;
  askAboutUnanswered(
      screen, std::move(record),
      [](VoiceRecordingViewController& self) { self.earlierTakeHeldByTheStudy(); },
      [title = unanswered_->title](VoiceRecordingViewController&) { tellRecordingInDoubt(title); });
  return true;
}

// A take begins over an upload in doubt only once the study's list has shown it missing: that
// upload is done with, and nothing of it stays in doubt.
void VoiceRecordingViewModel::takeReplaced() {
  // The key is found through the upload's path and bytes, so it must be released before
  // unanswered_ is cleared.
  if (unanswered_) recordingKey(*unanswered_)->outlived();
  unanswered_.reset();
}

RequestStart recordingUploadStart(const RecordingUpload& upload, const std::shared_ptr<SubmissionKey>& key) {
  // Taken once and used for both the request header and the note, so the two cannot name different
  // keys.
  const CarriedKey carried = key->carried();
  auto start = VoiceRecordingViewModel::uploadStart(upload.file, upload.title, upload.path, carried.key);
  if (!upload.keptIn || !upload.file) return start;
  return [start = std::move(start), upload, carried](NetworkRouterCompletion completion) {
    // Noted before the request starts: if the program ends before a reply, the note still holds
    // the key to send under again.
    noteRecordingGiven(*upload.keptIn, *upload.file, upload.title, upload.path, carried);
    start(std::move(completion));
  };
}

RequestStart VoiceRecordingViewModel::uploadStart(const std::optional<platform::Data>& file, const std::string& title,
                                                  const std::string& path, const std::string& idempotencyKey) {
  platform::URLRequest request(AppConfig::shared().apiBaseURL + path, "POST");
  auto upload = voiceUpload(title, file, file ? voiceUploadFileName(*file) : std::string());
  // The boundary must come from the same voiceUpload result as the body, or the parts could not be
  // told apart.
  request.headers.set("Content-Type", "multipart/form-data; boundary=" + upload.boundary);
  request.headers.set("Authorization", "Bearer " + SessionStore::accessToken());
  addIdempotencyKey(request.headers, idempotencyKey);
  request.body = std::move(upload.body);
  // The size is read from the request because upload.body has just been moved from.
  platform::Log::info("Voice upload: POST " + path + ", " + std::to_string(request.body->size()) + " bytes");
  return httpStart(std::move(request), [](const platform::HTTPReply& reply) {
    // Logs status 0 when no response came at all.
    platform::Log::info("Voice upload: status " + std::to_string(reply.response ? reply.response->statusCode : 0));
  });
}

}  // namespace app
