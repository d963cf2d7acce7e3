#pragma once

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
  // The key of the same screen's earlier take in doubt, which this one corrects.
  std::optional<CarriedKey> correcting;
};

// The key a recording goes under: the recording itself, for its call. It outlives the reply, so
// the same recording sent again, from whichever screen, after a restart and after a sign-out and
// its owner's next sign-in, is answered as the first and stored once; other words under it (a
// corrected title, a new take of the thing in doubt) correct the first.
std::shared_ptr<SubmissionKey> recordingKey(const RecordingUpload& upload);

// The upload's reply decoded; a reply that accepts the recording removes the phone's copy, even
// when the participant has left the screen by then: otherwise it would stay listed as not sent.
// One that refuses it notes that no answer is awaited.
ReplyDecoder<ForgotPassModel> recordingReplyDecoder(const RecordingUpload& upload);

// A failed upload told: a refusal the back end explained (the participant's storage bound, an
// unreadable file) in its own words under "Failed"; a failed transfer by the words of its text,
// saying the study may have the recording, since no answer came, and where it is kept: on the
// phone, or only on the screen when the phone could not store it. `then` runs once it is read.
void tellUploadFailure(const RequestFailure& failure, bool keptOnThePhone = true, std::function<void()> then = nullptr);

// A recorded voice note's upload: one multipart POST outside the catalogue.
class VoiceRecordingViewController;

class VoiceRecordingViewModel {
 public:
  // Sends the recording through the road on behalf of `screen` (its loader, its life; offline,
  // nothing is sent). The outcome reaches the screen's `handleUploadReply`: the save reply, or
  // none after the failure's alert. The phone's copy `keptIn` notes what it was given as as it
  // leaves, and goes once a reply accepts it, whether or not the screen still lives.
  void uploadVoiceRecording(const std::optional<platform::Data>& file, const std::string& title, const std::string& path,
                            const std::shared_ptr<VoiceRecordingViewController>& screen,
                            const std::optional<std::filesystem::path>& keptIn,
                            const std::optional<CarriedKey>& correcting = std::nullopt);

  // Posts the title and the file to the base URL followed by `path`, named by `idempotencyKey`.
  static RequestStart uploadStart(const std::optional<platform::Data>& file, const std::string& title,
                                  const std::string& path, const std::string& idempotencyKey);

  // Leaving `screen` after an upload whose reply never came, the same upload goes once more
  // under its key, behind the loader: a back end that kept it answers as it did the first time
  // and changes nothing, so the phone's copy goes and the screen leaves; one that never got it
  // keeps it now, as the Submit asked. When this send fails too, the screen says the recording is
  // not sent and lets the participant send it again or keep it. False (nothing sent) when every
  // upload was answered.
  bool confirmUnansweredUpload(const std::shared_ptr<VoiceRecordingViewController>& screen);

  // The key of the last upload while no reply to it has come: the study may hold it.
  std::optional<CarriedKey> keyInDoubt() const;
  // A new take has taken the place of the last upload's: that one is not sent again on leaving.
  void takeReplaced() { unanswered_.reset(); }

 private:
  // The last upload, while no reply to it has come.
  std::optional<RecordingUpload> unanswered_;
};

// The upload of `upload` under `key`. As it leaves, the phone's copy notes what it is given as
// and under which key, its answer awaited: from then on the study may hold it, whatever becomes of
// the reply or of the session.
RequestStart recordingUploadStart(const RecordingUpload& upload, const std::shared_ptr<SubmissionKey>& key);

// Sends `upload` through the road for `screen`, under the recording's key, with `options`.
template <typename Screen>
void sendRecording(const std::shared_ptr<Screen>& screen, const RecordingUpload& upload,
                   ValueHandler<Screen, ForgotPassModel> onValue, FailureHandler<Screen> onFailure,
                   RequestOptions options = {}) {
  options.submission = recordingKey(upload);
  requestForScreen<Screen, ForgotPassModel>(screen, recordingUploadStart(upload, options.submission),
                                            recordingReplyDecoder(upload), std::move(onValue), std::move(onFailure),
                                            options);
}

}  // namespace app
