#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "src/components/screen_request.h"
#include "src/network/idempotency_key.h"
#include "src/network/records/forgot_pass_model.h"

namespace app {

// A recording as it goes to the back end: its bytes, its title, the call, and the phone's copy.
struct RecordingUpload {
  std::optional<platform::Data> file;
  std::string title;
  std::string path;
  std::optional<std::filesystem::path> keptIn;
  // The title it last went out with while no answer came, where the participant changed it since:
  // the study may list it under that one.
  std::optional<std::string> givenAs = std::nullopt;
};

// The key a recording goes under: the recording itself, for its call. It outlives the reply, and
// the phone's copy carries it (after a restart, after a sign-out and its owner's next sign-in).
// Whether the recording is in doubt is the key's own state; a copy whose note says its answer is
// awaited is in doubt whatever became of the key. The key goes along with the upload, but no
// outcome rests on it: before a recording in doubt goes again, the study's list is read
// (`askBeforeSendingRecording`).
std::shared_ptr<SubmissionKey> recordingKey(const RecordingUpload& upload);

// The study holds `upload` (a reply accepted it, or a read found its bytes): its key is settled and
// the phone's copy goes, whichever screen is still open.
void recordingHeld(const RecordingUpload& upload);

// A read of the study's voice list, made where the participant is not looking at the recording
// (My Diary's list), found `upload` held: settled as `recordingHeld` does, and, where it was in
// doubt, theirs until they are told "Your voice note '...' is saved." (`ThingKeys::settledElsewhere`).
void recordingSettledByARead(const RecordingUpload& upload);

// The upload's reply decoded; a reply that accepts the recording settles it (`recordingHeld`), even
// when the participant has left the screen by then: otherwise it would stay listed as not sent.
// One that refuses it notes that no answer is awaited.
ReplyDecoder<ForgotPassModel> recordingReplyDecoder(const RecordingUpload& upload);

// A failed upload told: a refusal the back end explained (the participant's storage bound, an
// unreadable file) in its own words under "Failed"; a failed transfer, or a read that could not
// tell, as a voice note titled `title` that may have been saved, which the app checks for before
// it sends it again. `then` runs once it is read.
void tellUploadFailure(const RequestFailure& failure, const std::string& title, std::function<void()> then = nullptr);
// The words of a voice note titled `title` in doubt, `then` running once they are read.
void tellRecordingInDoubt(const std::string& title, std::function<void()> then = nullptr);

// A recorded voice note's upload: one multipart POST outside the catalogue.
class VoiceRecordingViewController;

class VoiceRecordingViewModel {
 public:
  // Sends the recording through the road on behalf of `screen` (its loader, its life; offline,
  // nothing is sent). While an upload of these very bytes is in doubt, the study's list is read
  // first: held, the screen is told saved and nothing is sent; not held, it goes as first sent;
  // the read failing too, nothing is sent and the screen says it may have been saved. The outcome
  // reaches the screen's `handleUploadReply`: the save reply, or none after the failure's alert.
  // The phone's copy `keptIn` notes what it was given as as it leaves, and goes once a reply or a
  // read shows the study holds it, whether or not the screen still lives.
  void uploadVoiceRecording(const std::optional<platform::Data>& file, const std::string& title, const std::string& path,
                            const std::shared_ptr<VoiceRecordingViewController>& screen,
                            const std::optional<std::filesystem::path>& keptIn);

  // Posts the title and the file to the base URL followed by `path`, named by `idempotencyKey`.
  static RequestStart uploadStart(const std::optional<platform::Data>& file, const std::string& title,
                                  const std::string& path, const std::string& idempotencyKey);

  // Leaving `screen` after an upload whose reply never came: the study's list is read first. Held,
  // the phone's copy goes and the screen leaves; not held, the upload goes as the Submit asked,
  // and the screen leaves once it is accepted; the read or the send failing, the screen says so
  // and lets the participant send it again or keep it. False (nothing read or sent) when no upload
  // of the screen is in doubt.
  bool settleUnansweredUpload(const std::shared_ptr<VoiceRecordingViewController>& screen);

  // A new take asked for while the last upload is in doubt: the study's list is read first, since
  // the study keeps each recording it was sent and no call replaces one. Not held, `record` runs
  // and the new take takes the earlier one's place; held, the screen is told the study keeps that
  // one; the read failing, nothing is recorded and the screen says the last one may have been
  // saved. False (and nothing done) when no upload of the screen is in doubt.
  bool askBeforeANewTake(const std::shared_ptr<VoiceRecordingViewController>& screen,
                         std::function<void(VoiceRecordingViewController&)> record);

  // A new take has taken the place of the last upload's: that one is not sent again on leaving.
  void takeReplaced();

 private:
  // Reads what the study holds of the last upload, then runs `send`, `held` or `unread` as
  // `askBeforeSendingRecording` does; `held` finds the upload settled.
  void askAboutUnanswered(const std::shared_ptr<VoiceRecordingViewController>& screen,
                          std::function<void(VoiceRecordingViewController&)> send,
                          std::function<void(VoiceRecordingViewController&)> held,
                          std::function<void(VoiceRecordingViewController&)> unread);
  // The last upload, while no reply or read has settled it.
  std::optional<RecordingUpload> unanswered_;
};

// The upload of `upload` under `key`. As it leaves, the phone's copy notes what it is given as
// and under which key, its answer awaited: from then on the study may hold it, whatever becomes of
// the reply or of the session.
RequestStart recordingUploadStart(const RecordingUpload& upload, const std::shared_ptr<SubmissionKey>& key);

// Sends `upload` through the road for `screen`, under the recording's key, with `options`. A reply
// that accepts it settles the recording (its decoder does); one that does not keep it ("isSuccess"
// false) settles only this call, since an earlier one that got no answer may still be held.
template <typename Screen>
void sendRecording(const std::shared_ptr<Screen>& screen, const RecordingUpload& upload,
                   ValueHandler<Screen, ForgotPassModel> onValue, FailureHandler<Screen> onFailure,
                   RequestOptions options = {}) {
  const auto key = recordingKey(upload);
  options.submission = key;
  options.valueRecordsTheThing = false;
  requestForScreen<Screen, ForgotPassModel>(
      screen, recordingUploadStart(upload, key), recordingReplyDecoder(upload),
      [key, onValue = std::move(onValue)](Screen& alive, ForgotPassModel reply) {
        if (!reply.data.isSuccess) key->refused(std::int64_t{200});
        onValue(alive, std::move(reply));
      },
      std::move(onFailure), options);
}

}  // namespace app
