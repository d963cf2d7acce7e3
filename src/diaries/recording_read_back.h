#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "src/base/session_store.h"
#include "src/components/read_back.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_recording_view_model.h"
#include "src/diaries/voice_upload_body.h"
#include "src/network/data_view_model.h"
#include "src/network/records/my_diary_data_model.h"

namespace app {

// Where to look in the study's voice list for a recording kept on the phone whose answer never
// came. The study keeps a recording's bytes as they came, so only an entry holding those very bytes
// proves it stored; a title can be given twice.
struct RecordingSearch {
  // An entry names the file the recording was uploaded as (its own name): the study holds it.
  bool named = false;
  // The addresses of the entries under a title it was given with, whose recordings to compare byte
  // for byte.
  std::vector<std::string> addressesToCompare;
  // Whether the list not holding it proves the study lacks it: the voice diary's whole list, for a
  // recording given to the voice diary's call. A flare list shows one day's, and proves nothing
  // alone: only the lists of every day the study may have filed it under do, together
  // (`askBeforeSendingRecording`).
  bool absenceProvesNotStored = false;
};

// The search for the recording `bytes`, given to `path` under any of `titles`, in `listed`, the
// entries of the voice diary's whole list when `wholeDiaryList`, else of a flare list. Only
// addresses the app may open count.
RecordingSearch searchFor(const std::vector<std::string>& titles, const std::string& path, const platform::Data& bytes,
                          const std::vector<MyDiaryModel>& listed, bool wholeDiaryList);
inline RecordingSearch searchFor(const KeptRecording& recording, const platform::Data& bytes,
                                 const std::vector<MyDiaryModel>& listed, bool wholeDiaryList) {
  return searchFor({recording.title}, recording.path, bytes, listed, wholeDiaryList);
}

// How a recording at an address of the study's list is fetched (as it came, a reply other than
// the recording itself being a failed read), and known for `bytes`: only the very bytes, never an
// empty file.
SentFile storedRecordingOf(platform::Data bytes);

// The list that shows whether the study holds a recording given to `path`: the voice diary's whole
// list, or for a flare the flare list of `day` ("2024-03-01"), one of the days it may be filed under.
RequestStart voiceListRead(const std::string& path, std::int64_t participant, const std::string& day);

// The titles `upload` may be listed under: its own, the one it went out with while in doubt, and
// the one noted beside the phone's copy.
std::vector<std::string> titlesGiven(const RecordingUpload& upload);
// When `upload` last left for the study, as its phone's copy notes it; else when its key was made.
// The day a back end files a flare note under follows from it.
platform::Date lastSentAt(const RecordingUpload& upload, SubmissionKey& key);

// The read of what the study holds of `upload` for `participant`: for a flare, in the list of `day`.
template <typename Owner>
ReadBackRequest<Owner, MyDiaryDataModel> recordingReadBack(const RecordingUpload& upload, std::int64_t participant,
                                                           const std::string& day) {
  const bool flare = upload.path != voiceDiaryUploadPath;
  const platform::Data bytes = upload.file.value_or(platform::Data{});
  return {.read = voiceListRead(upload.path, participant, day),
          .decode = flare ? &DataViewModel::decodeFlareVoiceNotes : &DataViewModel::decodeVoiceNotes,
          .shows = [titles = titlesGiven(upload), path = upload.path, bytes, flare](Owner&,
                                                                                   const MyDiaryDataModel& list) {
            const RecordingSearch search = searchFor(titles, path, bytes, list.data, !flare);
            return HeldThere{.recordHeld = search.named, .pictures = search.addressesToCompare};
          },
          .file = storedRecordingOf(bytes)};
}

// Asks the flare lists of `days` one after the other about `upload`, in doubt under `key`: held in
// one, `held` runs; missing from every one, which proves the study lacks it, `send` runs; a read
// failing, `unread` runs and nothing is sent.
template <typename Owner>
void askTheFlareLists(const std::shared_ptr<Owner>& owner, const RecordingUpload& upload,
                      const std::shared_ptr<SubmissionKey>& key, std::int64_t participant,
                      std::vector<std::string> days, std::function<void(Owner&)> send,
                      std::function<void(Owner&)> held, std::function<void(Owner&)> unread) {
  if (!owner) return;
  if (days.empty()) return send(*owner);
  const std::string day = days.front();
  days.erase(days.begin());
  std::weak_ptr<Owner> weak = owner;
  askBeforeSending<Owner, MyDiaryDataModel>(
      owner, key, recordingReadBack<Owner>(upload, participant, day),
      [weak, upload, key, participant, days, send, held, unread](Owner&) {
        askTheFlareLists<Owner>(weak.lock(), upload, key, participant, days, send, held, unread);
      },
      held, unread);
}

// Before a recording goes again while it is in doubt (sent, and no reply or read has settled it),
// the study's voice list is read and the recording known there by its bytes: the voice diary's
// whole list, or for a flare the flare list of every day the study may have filed it under (the
// days its last sending falls on across the zones). Held, the phone's copy goes and `held` runs,
// with nothing sent; missing, `send` runs, as the very request first sent; a read failing, nothing
// is sent, the recording stays in doubt, and `unread` runs. Not in doubt, `send` runs at once.
template <typename Owner>
void askBeforeSendingRecording(const std::shared_ptr<Owner>& owner, const RecordingUpload& upload,
                               std::type_identity_t<std::function<void(Owner&)>> send,
                               std::type_identity_t<std::function<void(Owner&)>> held,
                               std::type_identity_t<std::function<void(Owner&)>> unread) {
  if (!owner) return;
  const auto key = recordingKey(upload);
  if (!key->isInDoubt()) return send(*owner);
  const auto participant = storedUserId();
  if (!participant || !upload.file) return unread(*owner);
  std::function<void(Owner&)> settled = [upload, held](Owner& alive) {
    recordingHeld(upload);
    held(alive);
  };
  if (upload.path == voiceDiaryUploadPath) {
    return askBeforeSending<Owner, MyDiaryDataModel>(owner, key, recordingReadBack<Owner>(upload, *participant, ""),
                                                     std::move(send), std::move(settled), std::move(unread));
  }
  askTheFlareLists<Owner>(owner, upload, key, *participant, backEndDaysAround(lastSentAt(upload, *key)),
                          std::move(send), std::move(settled), std::move(unread));
}

}  // namespace app
