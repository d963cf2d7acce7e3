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
  // recording given to the voice diary's call. A flare list shows one day's, and proves nothing.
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

// The list that shows whether the study holds a recording given to `path` on `givenOn`: the voice
// diary's whole list, or for a flare the flare list of that day. Only the voice diary's list proves
// by its absence that the recording is not held: a flare list shows one day's, and the day the study
// filed a flare recording under is not the phone's to know (a send after midnight, a key made anew).
RequestStart voiceListRead(const std::string& path, std::int64_t participant, platform::Date givenOn);

// The titles `upload` may be listed under: its own, the one it went out with while in doubt, and
// the one noted beside the phone's copy.
std::vector<std::string> titlesGiven(const RecordingUpload& upload);
// When `upload` first went: its note's key keeps the moment after the key itself has lapsed and
// `key` is a new one, so a flare note is looked for on the day it was given.
platform::Date firstGivenOn(const RecordingUpload& upload, SubmissionKey& key);

// The read of what the study holds of `upload` for `participant`, its key made at `givenOn`.
template <typename Owner>
ReadBackRequest<Owner, MyDiaryDataModel> recordingReadBack(const RecordingUpload& upload, std::int64_t participant,
                                                           platform::Date givenOn) {
  const bool flare = upload.path != voiceDiaryUploadPath;
  const platform::Data bytes = upload.file.value_or(platform::Data{});
  return {.read = voiceListRead(upload.path, participant, givenOn),
          .decode = flare ? &DataViewModel::decodeFlareVoiceNotes : &DataViewModel::decodeVoiceNotes,
          .shows = [titles = titlesGiven(upload), path = upload.path, bytes, flare](Owner&,
                                                                                   const MyDiaryDataModel& list) {
            const RecordingSearch search = searchFor(titles, path, bytes, list.data, !flare);
            return HeldThere{.recordHeld = search.named, .pictures = search.addressesToCompare};
          },
          .file = storedRecordingOf(bytes)};
}

// Before a recording goes again while it is in doubt (sent, and no reply or read has settled it),
// the study's voice list is read and the recording known there by its bytes: held, the phone's
// copy goes and `held` runs, with nothing sent; not held, `send` runs; the read failing too, or a
// flare list of one day not showing it, nothing is sent, the recording stays in doubt, and `unread`
// runs. Not in doubt, `send` runs at once.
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
  // Missing from a flare list of one day, it may be held under another: it is not sent again.
  auto absent = upload.path == voiceDiaryUploadPath ? std::move(send) : unread;
  askBeforeSending<Owner, MyDiaryDataModel>(
      owner, key, recordingReadBack<Owner>(upload, *participant, firstGivenOn(upload, *key)), std::move(absent),
      [upload, held](Owner& alive) {
        recordingHeld(upload);
        held(alive);
      },
      std::move(unread));
}

}  // namespace app
