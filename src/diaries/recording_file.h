#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "src/network/idempotency_key.h"

namespace app {

// The file a voice recording titled `title` is kept in: "<title>.m4a" in the documents folder.
// The title is made safe as a file name first (separators and control characters become "_", a
// name of dots alone has them replaced, at most 120 bytes are kept), so the file never lands
// outside the folder. A name already taken gets a number (" 2", " 3"...), so a recording never
// replaces another.
std::filesystem::path recordingFileURL(const std::string& title);

// A recording's own name, the same wherever its file lies and whatever it is titled: 32 hex digits
// of the SHA-256 of its bytes.
std::string recordingName(const platform::Data& recording);

// A recording of the documents folder, with what it is sent as.
struct KeptRecording {
  std::filesystem::path file;
  // As it was last given to the study; for one never given, its file's name without ".m4a".
  std::string title;
  // The call it was last given to; for one never given, the voice diary's.
  std::string path;
  // When its file was written.
  platform::Date kept;
  // Given to the study, and no answer came: it may be there already.
  bool awaitingAnswer = false;
};

// Every recording of the documents folder, the latest first. A recording's file stays there only
// until a reply accepts its upload (`recordingReachedTheStudy`), so none of them is known to be on
// the server; one given with its answer awaited may be.
std::vector<KeptRecording> keptRecordings();

// `recording`, kept in `file`, is given to the study under `title` to `path` and `key`, its answer
// awaited: noted beside it in a hidden file, which goes aside and comes back with it at sign-out
// and sign-in (the sign-out forgets the phone's other keys), so it is sent again as it was first
// sent, under the same key, as the first one's repeat.
void noteRecordingGiven(const std::filesystem::path& file, const platform::Data& recording, const std::string& title,
                        const std::string& path, const CarriedKey& key);
// The key `recording`, kept in `file`, went under while its answer is awaited; none for one not
// given, one answered, or one an earlier version noted without its key.
std::optional<CarriedKey> keyRecordingAwaitsAnswerUnder(const std::filesystem::path& file,
                                                       const platform::Data& recording);
// `recording`, kept in `file`, is to be given to the study under `title` to `path`: noted beside it
// before it is sent, whether its answer is awaited left as it was (not, for one never sent), so one
// that never leaves (offline) is still sent later as it was meant.
void noteRecordingMeantAs(const std::filesystem::path& file, const platform::Data& recording, const std::string& title,
                          const std::string& path);
// The study answered without keeping it, or the participant chose to keep it on the phone: no
// answer is awaited any more, and it is not sent until the participant sends it.
void noteRecordingNotSent(const std::filesystem::path& file, const platform::Data& recording);

// The participant deletes a recording of the phone: its file goes, with the note of how it was given.
void deleteKeptRecording(const std::filesystem::path& file);

// A reply accepted the upload of `sent`, kept in `file`: the phone's copy goes, whichever screen
// is still open, so it is never again counted as not sent. A file that no longer holds `sent` (a
// later take under the same name) stays.
void recordingReachedTheStudy(const std::filesystem::path& file, const platform::Data& sent);

// At sign-out: everything the documents folder holds, whatever its name (the chat's file picker
// offers it all), moves into a private folder of the participant `owner` of `backEnd`, out of the
// next participant's reach; a temporary copy a cut-short write left and the recorder's scratch
// files are removed. Nothing else is deleted.
void holdRecordingsFor(const std::string& backEnd, std::optional<std::int64_t> owner);

// When `owner` of `backEnd` signs in: what was held for them returns to the documents folder, each
// file under a name not taken there. Held for someone else, by another back end's numbering
// included, nothing comes.
void returnHeldRecordings(const std::string& backEnd, std::int64_t owner);

// Folders of earlier versions, kept under the participant's number alone, belong to the
// participant whose choices the phone keeps (`keptOwner` of `keptBackEnd`): that one's folder is
// filed under both, where sign-ins look; another number's is left as it is, given to no one.
void fileUnsortedHeldRecordings(const std::string& keptBackEnd, std::optional<std::int64_t> keptOwner);

// The private folder a sign-out sets `owner`'s recordings aside in: "Held recordings", the back
// end's address made a file name, then the participant's number ("unknown" when none).
std::filesystem::path heldRecordingsFolder(const std::string& backEnd, std::optional<std::int64_t> owner);

}  // namespace app
