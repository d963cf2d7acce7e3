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

// Where the signed-in participant's recordings live from the moment they are made, the recorder's
// own output included, until the study accepts them: "Held recordings", the back end's address made
// a file name, then the participant's number, in the app's private library. None until a sign-in
// is complete (the code accepted): a sign-in left at the code, whoever typed the password, reads
// nothing, and nothing is ever moved into or out of a place every participant reaches.
std::optional<std::filesystem::path> signedInRecordingsFolder();

// The file a voice recording titled `title` is kept in: "<title>.m4a" in the signed-in
// participant's place; none without one. The title is made safe as a file name first (separators
// and control characters become "_", a name of dots alone has them replaced, at most 120 bytes are
// kept), so the file never lands outside the folder. A name already taken gets a number (" 2",
// " 3"...), so a recording never replaces another.
std::optional<std::filesystem::path> recordingFileURL(const std::string& title);

// Where the recorder writes while it records, in the same place; hidden, so never listed. A take
// an earlier run of the program left there unkept is kept first (`keepTakeLeftUnkept`).
std::optional<std::filesystem::path> recorderOutputFile();

// A take as it is recorded: what it is kept as once the recorder has finished it.
struct Take {
  std::string title;
  // The call it is meant for.
  std::string path;
  // The same screen's earlier take, not held by the study, which this one takes the place of.
  std::optional<std::filesystem::path> replacing;
};

// Noted beside the recorder's output before it records, as recording, so a take the program was
// ended before keeping is kept as it was meant at the next listing, and one killed while recording
// is told as a quit's take is (`takesKeptAtTheEnd`).
void noteTakeBegun(const Take& take);
// The take is stopped: a take left unkept from here on is kept without a word.
void noteTakeStopped(const Take& take);

// The finished take `bytes` kept whole under its title; only then does the earlier take it
// replaces go, and then the recorder's output, so at whatever point the program is ended the take
// is on the phone, listed once. None when the phone cannot store it; the earlier take then stays.
std::optional<std::filesystem::path> keepFinishedTake(const Take& take, const platform::Data& bytes);

// The recorder's output goes, with the note of its take.
void letRecorderOutputGo();

// A take still recording when the program ended (a quit, or a kill found at the next start) was
// kept in `file`: noted in its owner's place, so their next start tells them (`takesKeptAtTheEnd`).
void noteTakeKeptAtTheEnd(const std::filesystem::path& file);
// The titles of the takes kept at the program's end that the signed-in participant has not been
// told of, their note gone with the answer: each told once; a take left recording is kept first.
// None without a signed-in participant.
std::vector<std::string> takesKeptAtTheEnd();

// A take the recorder left in `folder` when the program was ended before keeping it (finished, or
// as far as its last checkpoint): let go when empty or when a recording there holds it whole
// already, else kept as its note says (a take without one as "Untitled recording"), and one left
// recording noted as kept at the end; one that cannot be read stays where it is. Once a run of the
// program for each place, before its first take can begin.
void keepTakeLeftUnkept(const std::filesystem::path& folder);

// A recording's own name, the same wherever its file lies and whatever it is titled: 32 hex digits
// of the SHA-256 of its bytes.
std::string recordingName(const platform::Data& recording);

// The largest recording read from the phone: five minutes at any quality the recorder offers
// take far less. A file past it is no recording of this app's, and is not read.
inline constexpr std::uintmax_t largestRecording = 64u << 20;

// A recording's bytes read from the phone; none when it cannot be read or is past
// `largestRecording`.
std::optional<platform::Data> readRecording(const std::filesystem::path& file);

// A recording kept on the phone, with what it is sent as.
struct KeptRecording {
  std::filesystem::path file;
  // As it was last given to the study; for one never given, its file's name without ".m4a".
  std::string title;
  // The call it was last given to; for one never given, the voice diary's.
  std::string path;
  // When its file was written.
  platform::Date kept;
  // Given to the study, and no answer came that a reply or a read settled: it may be there already.
  bool awaitingAnswer = false;
};

// Every recording of the signed-in participant, the latest first; none without one. What a kill
// left half let go goes here: a recording noted held by the study, and a note beside no recording. A recording's
// file stays only until a reply accepts its upload (`recordingReachedTheStudy`), or a read finds
// the study holds it, so none of them is known to be on the server; one whose answer is awaited
// may be.
std::vector<KeptRecording> keptRecordings();

// `recording`, kept in `file`, is given to the study under `title` to `path` and `key`, its answer
// awaited: noted beside it in a hidden file, so it is sent again as it was first sent, under the
// same key, as the first one's repeat, whenever and from whichever screen it is sent next.
void noteRecordingGiven(const std::filesystem::path& file, const platform::Data& recording, const std::string& title,
                        const std::string& path, const CarriedKey& key);
// How `recording`, kept in `file`, was last given to the study: under which title, to which call,
// whether its answer is still awaited, and under which key (none where an earlier version noted
// none). None for one never given.
struct GivenRecording {
  std::string title;
  std::string path;
  bool awaitingAnswer = false;
  // Once given: the key it went under. Notes of earlier versions have none.
  std::optional<CarriedKey> key;
  // When it last left for the study: the day a back end files it under follows from it. Notes of
  // earlier versions have none.
  std::optional<platform::Date> sentAt = std::nullopt;
  // The study holds it: its file goes, and nothing of it is sent again.
  bool heldByTheStudy = false;
};
std::optional<GivenRecording> howRecordingWasGiven(const std::filesystem::path& file, const platform::Data& recording);
// `recording`, kept in `file`, is to be given to the study under `title` to `path`: noted beside it
// before it is sent, whether its answer is awaited left as it was (not, for one never sent), so one
// that never leaves (offline) is still sent later as it was meant.
void noteRecordingMeantAs(const std::filesystem::path& file, const platform::Data& recording, const std::string& title,
                          const std::string& path);
// The study answered without keeping it, or a read of what it holds found it lacks it: no answer
// is awaited any more, and it is not sent until the participant sends it. Its key stays with it:
// the study keeps nothing under a key it refused, and sent again it is the same thing.
void noteRecordingNotSent(const std::filesystem::path& file, const platform::Data& recording);

// The participant deletes a recording of the phone: its file goes, with the note of how it was given.
void deleteKeptRecording(const std::filesystem::path& file);

// The study holds `sent`, kept in `file` (a reply accepted its upload, or a read found its bytes):
// noted so first, then the phone's copy goes, then the note, whichever screen is still open and
// whoever is signed in by then, so it is never again counted as not sent: a kill between finds the
// note at the next listing (`keptRecordings`), which finishes the letting go. A file that no longer
// holds `sent` (a later take under the same name) stays.
void recordingReachedTheStudy(const std::filesystem::path& file, const platform::Data& sent);

// At start, before anything lists recordings: what earlier versions left where every sign-in
// reached it goes to its owner's place, and nothing is deleted. Of the documents folder only the
// recordings an earlier version wrote there move: each "<title>.m4a" of a recording's size, with
// the hidden note of how it was given beside it. Every other file stays where the file picker
// finds it.
// Those recordings belong to the participant signed in; with no one signed in and no sign-in begun, to the
// participant whose choices the phone keeps (an earlier version's sign-out cut short before it set
// them aside); else its owner cannot be known, and it is set aside for no one
// (`unclaimedRecordingsFolder`). A folder an earlier version held under the participant's number
// alone goes to that participant of the back end whose choices the phone keeps, when they are the
// one; another number's stays where it is, given to no one.
void fileRecordingsOfEarlierVersions();

// The place of `owner`'s recordings of `backEnd`.
std::filesystem::path heldRecordingsFolder(const std::string& backEnd, std::int64_t owner);
// Where what an earlier version left and no one can be known to own is kept, listed for no one.
std::filesystem::path unclaimedRecordingsFolder();

}  // namespace app
