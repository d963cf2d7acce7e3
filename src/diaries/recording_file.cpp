#include "src/diaries/recording_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "platform/foundation/secure_file.h"
#include "platform/security/sha256.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/voice_upload_body.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t longestName = 120;
// Back-end addresses longer than this are cut and told apart by a checksum of the whole.
constexpr std::size_t longestBackEndName = 180;

bool isUTF8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// `stem` + `extension` in `folder`, or "stem 2", "stem 3"... when taken: a file never replaces another.
fs::path freeName(const fs::path& folder, const std::string& stem, const std::string& extension) {
  auto file = folder / (stem + extension);
  std::error_code ignored;
  for (int copy = 2; fs::exists(fs::symlink_status(file, ignored)); ++copy) {
    file = folder / (stem + " " + std::to_string(copy) + extension);
  }
  return file;
}

fs::path freeRecordingName(const fs::path& folder, const std::string& name) { return freeName(folder, name, ".m4a"); }

std::vector<fs::path> entriesOf(const fs::path& folder) {
  std::vector<fs::path> entries;
  platform::AppFolders::forEachEntry(folder, [&entries](const auto& entry) { entries.push_back(entry.path()); });
  return entries;
}

// The recordings of `folder`; hidden files (the notes, the recorder's output, a cut-short copy)
// are none.
std::vector<fs::path> recordingsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& path : entriesOf(folder)) {
    std::error_code ignored;
    if (path.extension() == ".m4a" && !path.filename().string().starts_with('.') &&
        fs::is_regular_file(path, ignored)) {
      files.push_back(path);
    }
  }
  return files;
}

// Moves `entry` into `folder` under a free name; a move that fails leaves it where it was.
bool moveEntry(const fs::path& entry, const fs::path& folder) {
  std::error_code error;
  fs::rename(entry, freeName(folder, entry.stem().string(), entry.extension().string()), error);
  if (error) platform::Log::error("A file could not be moved: " + error.message());
  return !error;
}

// Whether `folder` is there, owner-only, to file things in.
bool madeOwnerOnly(const fs::path& folder) {
  std::error_code error;
  platform::AppFolders::makeOwnerOnlyFolder(folder, error);
  if (error) platform::Log::error("Files could not be filed: " + error.message());
  return !error;
}

// Moves everything `from` holds into `to` (made owner-only first); answers how many moved.
std::size_t moveAll(const fs::path& from, const fs::path& to) {
  const auto entries = entriesOf(from);
  if (entries.empty() || !madeOwnerOnly(to)) return 0;
  std::size_t moved = 0;
  for (const auto& entry : entries) moved += moveEntry(entry, to) ? 1 : 0;
  return moved;
}

// The hidden file beside a recording that notes how it was given: the call, then whether its
// answer is awaited (with the key it went under, and when that key was made), each on a line, then
// the title. Named by the recording, so a recording an earlier version moved and renamed still
// finds it.
fs::path givenNoteOf(const fs::path& file, const platform::Data& recording) {
  return file.parent_path() / ("." + recordingName(recording) + ".given");
}

// What an earlier version wrote in `folder` of its recordings: each recording ("<title>.m4a") and
// the note of how it was given beside it. A file past a recording's bound is none, nor is anything
// else: a copy a write left cut short ("<title>.m4a.x1Y2z3") cannot be told from a document named
// alike ("visit.m4a.Morgan").
std::vector<fs::path> earlierRecordingsIn(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& path : entriesOf(folder)) {
    const std::string name = path.filename().string();
    std::error_code ignored;
    if (path.extension() != ".m4a" || name.starts_with('.') || !fs::is_regular_file(path, ignored)) continue;
    const auto bytes = readRecording(path);
    if (!bytes) continue;
    found.push_back(path);
    if (auto note = givenNoteOf(path, *bytes); fs::is_regular_file(note, ignored)) found.push_back(std::move(note));
  }
  return found;
}

constexpr std::string_view awaited = "awaiting its answer";
constexpr std::string_view notSent = "not sent";
// Written once the study holds it, before its file goes: a kill between the two leaves a file known
// as the study's, let go at the next listing, never one listed as not sent.
constexpr std::string_view heldByTheStudy = "held by the study";

// The longest note read: its call, its state and a title far longer than the study takes. Anything
// longer is no note of this app's (one planted beside a recording), and is not read.
constexpr std::uintmax_t largestNote = 1u << 20;

// What a state line tells after its word: the key, and when it last left.
struct KeyOfState {
  std::optional<CarriedKey> key = std::nullopt;
  std::optional<platform::Date> sentAt = std::nullopt;
};

// "awaiting its answer" or "not sent", then, when a key is known, " <key> <seconds since 1970 it
// was made>", and, where noted, " <seconds since 1970 it last left>".
KeyOfState keyOfState(std::string_view state) {
  const std::string_view word = state.starts_with(awaited) ? awaited : notSent;
  if (!state.starts_with(word) || state.size() <= word.size() || state[word.size()] != ' ') return {};
  const std::string rest(state.substr(word.size() + 1));
  const auto gap = rest.find(' ');
  if (gap == std::string::npos || !isIdempotencyKeyText(rest.substr(0, gap))) return {};
  std::int64_t madeAt = 0;
  const char* end = rest.data() + rest.size();
  auto read = std::from_chars(rest.data() + gap + 1, end, madeAt);
  if (read.ec != std::errc()) return {};
  KeyOfState known{.key = CarriedKey{rest.substr(0, gap), platform::Date(static_cast<double>(madeAt))}};
  if (read.ptr == end) return known;
  std::int64_t sentAt = 0;
  if (*read.ptr != ' ') return {};
  read = std::from_chars(read.ptr + 1, end, sentAt);
  if (read.ec != std::errc() || read.ptr != end) return {};
  known.sentAt = platform::Date(static_cast<double>(sentAt));
  return known;
}

// Whole seconds since 1970, rounded down.
std::string secondsOf(platform::Date moment) {
  return std::to_string(static_cast<std::int64_t>(std::floor(moment.timeIntervalSince1970())));
}

// "awaiting its answer" or "not sent", then the key and when it last left as `keyOfState` reads
// them; or "held by the study" alone.
std::string stateLine(bool awaitingAnswer, const std::optional<CarriedKey>& key,
                      const std::optional<platform::Date>& sentAt, bool held = false) {
  if (held) return std::string(heldByTheStudy);
  std::string state(awaitingAnswer ? awaited : notSent);
  if (key) {
    // Rounded down: the key is taken to be a little older than it is, never younger.
    state += " " + key->key + " " + secondsOf(key->madeAt);
    if (sentAt) state += " " + secondsOf(*sentAt);
  }
  return state;
}

bool isDiaryCall(const std::string& path) { return path == voiceDiaryUploadPath || path == flareVoiceUploadPath; }

std::optional<GivenRecording> readGivenNote(const fs::path& note) {
  std::string text;
  if (platform::SecureFile::read(note, text, largestNote) != 0) return std::nullopt;
  const auto pathEnd = text.find('\n');
  const auto stateEnd = pathEnd == std::string::npos ? pathEnd : text.find('\n', pathEnd + 1);
  if (stateEnd == std::string::npos) return std::nullopt;
  const std::string_view state = std::string_view(text).substr(pathEnd + 1, stateEnd - pathEnd - 1);
  const KeyOfState known = keyOfState(state);
  GivenRecording given{.title = text.substr(stateEnd + 1),
                       .path = text.substr(0, pathEnd),
                       .awaitingAnswer = state.starts_with(awaited),
                       .key = known.key,
                       .sentAt = known.sentAt,
                       .heldByTheStudy = state == heldByTheStudy};
  // Only the diary's own calls: a note is never a way to send a recording elsewhere.
  if (!isDiaryCall(given.path)) return std::nullopt;
  return given;
}

void writeGivenNote(const fs::path& note, const GivenRecording& given) {
  // Without the note the recording is still sent, under the voice diary's call and its file's name.
  if (!platform::SecureFile::write(note, given.path + "\n" +
                                             stateLine(given.awaitingAnswer, given.key, given.sentAt,
                                                       given.heldByTheStudy) +
                                             "\n" + given.title)) {
    platform::Log::error("How a recording was given could not be noted");
  }
}

platform::Date writtenAt(const fs::path& file) {
  std::error_code failed;
  const auto written = fs::last_write_time(file, failed);
  if (failed) return platform::Date::now();
  const auto since1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
  return platform::Date(std::chrono::duration<double>(since1970).count());
}

void removeFile(const fs::path& file) {
  std::error_code error;
  fs::remove(file, error);
  if (error) platform::Log::error("A recording's file could not be removed: " + error.message());
}

// The notes of how a recording was given that lie in `folder` beside no recording (`kept` are
// those beside one): a kill while a recording and its note went left them, and no state names them.
void letNotesOfNoRecordingGo(const fs::path& folder, const std::set<fs::path>& kept) {
  for (const auto& path : entriesOf(folder)) {
    const std::string name = path.filename().string();
    if (name.starts_with('.') && name.ends_with(".given") && !kept.contains(path)) removeFile(path);
  }
}

fs::path heldRoot() { return platform::AppFolders::library() / "Held recordings"; }

// The address as one file name: every byte but letters, digits, "." and "-" written as %XX, so
// two addresses never share a name.
std::string backEndFolderName(const std::string& backEnd) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string name;
  for (const unsigned char c : backEnd) {
    if (std::isalnum(c) || c == '.' || c == '-') {
      name += static_cast<char>(c);
    } else {
      name += {'%', hex[c >> 4], hex[c & 15]};
    }
  }
  if (name.size() <= longestBackEndName && name.find_first_not_of('.') != std::string::npos) return name;
  std::uint64_t checksum = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : backEnd) checksum = (checksum ^ c) * 1099511628211ull;
  char tail[20];
  std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(checksum));
  return name.substr(0, std::min(name.size(), longestBackEndName)) + tail;
}

// Whose the documents folder's contents are, as far as can be known; none when no one's can be.
std::optional<fs::path> ownerOfDocuments() {
  const auto participant = storedUserId();
  if (Stored::loggedIn.valueOr(false) && participant) {
    return heldRecordingsFolder(AppConfig::shared().apiBaseURL, *participant);
  }
  // A sign-in begun (an address and password taken, the code not) may have brought a participant's
  // recordings there beside another's an interrupted sign-out left.
  if (participant) return std::nullopt;
  const auto keptOwner = choicesOwnerId();
  if (!keptOwner) return std::nullopt;
  return heldRecordingsFolder(choicesOwnerBackEnd(), *keptOwner);
}

// The note of the take under way, beside the recorder's output: its call, a state line, the file
// of the take it replaces (or nothing), then its title. The state line is "recording" from the
// take's beginning until it is stopped, then "not sent" (earlier builds wrote that, with a key,
// and a take one of them left unkept is read after an update by this same layout).
constexpr const char* takeNoteName = ".recording.take";
constexpr std::string_view recordingState = "recording";

// The take's note as a stopped take's, or as one still recording.
void writeTakeNote(const fs::path& folder, const Take& take, bool recording) {
  const std::string replacing = take.replacing ? take.replacing->filename().string() : std::string();
  const std::string state = recording ? std::string(recordingState) : stateLine(false, std::nullopt, std::nullopt);
  if (!platform::SecureFile::write(folder / takeNoteName, take.path + "\n" + state + "\n" + replacing + "\n" + take.title)) {
    platform::Log::error("A take's title could not be noted");
  }
}

struct TakeNote {
  Take take;
  // Still recording when the program ended: killed, for the recorder stops a take at a quit.
  bool recording = false;
};

fs::path recorderOutputIn(const fs::path& folder) { return folder / ".recording.m4a"; }

void letRecorderOutputGoFrom(const fs::path& folder) {
  removeFile(recorderOutputIn(folder));
  removeFile(folder / takeNoteName);
}

std::optional<TakeNote> readTakeNote(const fs::path& folder) {
  std::string text;
  if (platform::SecureFile::read(folder / takeNoteName, text, largestNote) != 0) return std::nullopt;
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (int line = 0; line < 3; ++line) {
    const auto end = text.find('\n', from);
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  // Only the diary's own calls, and only a recording beside it: a note is never a way elsewhere.
  if (!isDiaryCall(lines[0]) || lines[2].find('/') != std::string::npos || lines[2].starts_with('.')) {
    return std::nullopt;
  }
  TakeNote note{Take{text.substr(from), lines[0], std::nullopt}, lines[1] == recordingState};
  if (!lines[2].empty()) note.take.replacing = folder / lines[2];
  return note;
}

// Whether `file` is named `name`, or `name` with the number a taken name gets.
bool bearsName(const fs::path& file, const std::string& name) {
  const std::string stem = file.stem().string();
  if (file.extension() != ".m4a" || !stem.starts_with(name)) return false;
  if (stem.size() == name.size()) return true;
  const std::string rest = stem.substr(name.size());
  return rest.size() > 1 && rest[0] == ' ' &&
         std::all_of(rest.begin() + 1, rest.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// `title` made safe as a file name: separators and control characters become "_", a name of dots
// alone has them replaced, at most `longestName` bytes are kept.
std::string safeRecordingName(const std::string& title) {
  std::string name;
  for (char c : title) {
    const auto byte = static_cast<unsigned char>(c);
    name += (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) ? '_' : c;
  }
  if (name.size() > longestName) {
    std::size_t cut = longestName;
    while (cut > 0 && isUTF8Continuation(name[cut])) --cut;
    name.resize(cut);
  }
  if (std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; })) {
    std::replace(name.begin(), name.end(), '.', '_');
    if (name.empty()) name = "_";
  }
  return name;
}

}  // namespace

std::optional<std::filesystem::path> signedInRecordingsFolder() {

  const auto participant = storedUserId();
  if (!Stored::loggedIn.valueOr(false) || !participant) return std::nullopt;
  const auto folder = heldRecordingsFolder(AppConfig::shared().apiBaseURL, *participant);
  std::error_code error;
  platform::AppFolders::makeOwnerOnlyFolder(folder, error);
  if (error) platform::Log::error("The recordings' folder could not be made: " + error.message());
  return folder;
}

std::optional<std::filesystem::path> recordingFileURL(const std::string& title) {
  const auto folder = signedInRecordingsFolder();
  if (!folder) return std::nullopt;
  // Titles that differ only in what was replaced share a name; a recording not yet uploaded
  // keeps its file.
  return freeRecordingName(*folder, safeRecordingName(title));
}

std::optional<std::filesystem::path> recorderOutputFile() {
  const auto folder = signedInRecordingsFolder();
  if (!folder) return std::nullopt;
  keepTakeLeftUnkept(*folder);
  return recorderOutputIn(*folder);
}

void noteTakeBegun(const Take& take) {
  if (const auto folder = signedInRecordingsFolder()) writeTakeNote(*folder, take, true);
}

void noteTakeStopped(const Take& take) {
  if (const auto folder = signedInRecordingsFolder()) writeTakeNote(*folder, take, false);
}

std::optional<std::filesystem::path> keepFinishedTake(const Take& take, const platform::Data& bytes) {
  const auto folder = signedInRecordingsFolder();
  if (!folder) return std::nullopt;
  const auto replaced = take.replacing ? readRecording(*take.replacing) : std::nullopt;
  const std::string name = safeRecordingName(take.title);
  // Written over the earlier take when that bears the title, so the two are never listed together.
  const bool over = replaced && take.replacing->parent_path() == *folder && bearsName(*take.replacing, name);
  const fs::path file = over ? *take.replacing : freeRecordingName(*folder, name);
  if (!platform::SecureFile::write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    return std::nullopt;
  }
  // The earlier take before its note: a note left alone is let go at the next listing.
  if (replaced && !over) removeFile(*take.replacing);
  if (replaced && *replaced != bytes) removeFile(givenNoteOf(*take.replacing, *replaced));
  letRecorderOutputGoFrom(*folder);
  return file;
}

void letRecorderOutputGo() {
  if (const auto folder = signedInRecordingsFolder()) letRecorderOutputGoFrom(*folder);
}

namespace {

// Beside the recordings: the file names of the takes kept at the program's end, one a line.
constexpr const char* keptAtTheEndNoteName = ".kept at the end";

}  // namespace

void noteTakeKeptAtTheEnd(const fs::path& file) {
  const auto note = file.parent_path() / keptAtTheEndNoteName;
  std::string names;
  if (platform::SecureFile::read(note, names, largestNote) != 0) names.clear();
  if (!platform::SecureFile::write(note, names + file.filename().string() + "\n")) {
    platform::Log::error("A take kept at the program's end could not be noted");
  }
}

std::vector<std::string> takesKeptAtTheEnd() {
  const auto folder = signedInRecordingsFolder();
  if (!folder) return {};
  keepTakeLeftUnkept(*folder);
  const auto note = *folder / keptAtTheEndNoteName;
  std::string names;
  if (platform::SecureFile::read(note, names, largestNote) != 0) return {};
  removeFile(note);
  std::vector<std::string> titles;
  std::size_t from = 0;
  for (std::size_t end; (end = names.find('\n', from)) != std::string::npos; from = end + 1) {
    const fs::path file = *folder / names.substr(from, end - from);
    std::error_code ignored;
    // Only a recording beside the note, and still on the phone.
    if (file.parent_path() != *folder || file.extension() != ".m4a" || !fs::is_regular_file(file, ignored)) continue;
    titles.push_back(trimmedWhitespace(file.stem().string()));
  }
  return titles;
}

void keepTakeLeftUnkept(const fs::path& folder) {
  static std::mutex guard;
  static std::set<fs::path> looked;
  {
    const std::lock_guard lock(guard);
    if (!looked.insert(folder).second) return;
  }
  std::error_code ignored;
  const auto output = recorderOutputIn(folder);
  if (!fs::exists(output, ignored)) return removeFile(folder / takeNoteName);
  const auto bytes = readRecording(output);
  if (!bytes) return platform::Log::error("A take left unkept could not be read; it stays where it is");
  if (bytes->empty()) return letRecorderOutputGoFrom(folder);
  for (const auto& file : recordingsIn(folder)) {
    if (readRecording(file) == bytes) return letRecorderOutputGoFrom(folder);
  }
  const auto note =
      readTakeNote(folder).value_or(TakeNote{Take{"Untitled recording", voiceDiaryUploadPath, std::nullopt}});
  platform::Log::info("A take left unkept is kept now");
  const auto file = keepFinishedTake(note.take, *bytes);
  if (!file) return platform::Log::error("A take left unkept could not be kept; it stays where it is");
  // Killed while recording: kept as far as the recorder's last checkpoint, and told as a quit's take is.
  if (note.recording) noteTakeKeptAtTheEnd(*file);
}

std::string recordingName(const platform::Data& recording) {
  platform::Sha256 digest;
  digest.add(std::string_view(reinterpret_cast<const char*>(recording.data()), recording.size()));
  platform::Data whole = digest.finish();
  whole.resize(16);
  return platform::lowercaseHex(whole);
}

std::optional<platform::Data> readRecording(const fs::path& file) {
  platform::Data bytes;
  if (platform::SecureFile::read(file, bytes, largestRecording) != 0) return std::nullopt;
  return bytes;
}

std::vector<KeptRecording> keptRecordings() {
  const auto folder = signedInRecordingsFolder();
  if (!folder) return {};
  keepTakeLeftUnkept(*folder);
  std::vector<KeptRecording> kept;
  std::set<fs::path> notesOfKept;
  bool everyOneRead = true;
  for (const auto& file : recordingsIn(*folder)) {
    KeptRecording recording{file, trimmedWhitespace(file.stem().string()), voiceDiaryUploadPath, writtenAt(file)};
    const auto bytes = readRecording(file);
    everyOneRead = everyOneRead && bytes;
    if (bytes) {
      const auto note = givenNoteOf(file, *bytes);
      notesOfKept.insert(note);
      if (auto given = readGivenNote(note)) {
        // The program was ended while it let go of a recording the study holds: it goes now.
        if (given->heldByTheStudy) {
          recordingReachedTheStudy(file, *bytes);
          continue;
        }
        recording.title = std::move(given->title);
        recording.path = std::move(given->path);
        recording.awaitingAnswer = given->awaitingAnswer;
      }
    }
    kept.push_back(std::move(recording));
  }
  // A note beside a recording that could not be read is not known to be alone.
  if (everyOneRead) letNotesOfNoRecordingGo(*folder, notesOfKept);
  std::sort(kept.begin(), kept.end(), [](const KeptRecording& a, const KeptRecording& b) {
    if (a.kept != b.kept) return a.kept > b.kept;
    return a.file < b.file;
  });
  return kept;
}

void noteRecordingGiven(const fs::path& file, const platform::Data& recording, const std::string& title,
                        const std::string& path, const CarriedKey& key) {
  writeGivenNote(givenNoteOf(file, recording),
                 {.title = title, .path = path, .awaitingAnswer = true, .key = key, .sentAt = platform::Date::now()});
}

std::optional<GivenRecording> howRecordingWasGiven(const fs::path& file, const platform::Data& recording) {
  return readGivenNote(givenNoteOf(file, recording));
}

void noteRecordingMeantAs(const fs::path& file, const platform::Data& recording, const std::string& title,
                          const std::string& path) {
  const auto note = givenNoteOf(file, recording);
  const auto given = readGivenNote(note);
  writeGivenNote(note, {.title = title,
                        .path = path,
                        .awaitingAnswer = given && given->awaitingAnswer,
                        .key = given ? given->key : std::nullopt,
                        .sentAt = given ? given->sentAt : std::nullopt});
}

void noteRecordingNotSent(const fs::path& file, const platform::Data& recording) {
  const auto note = givenNoteOf(file, recording);
  auto given = readGivenNote(note);
  if (!given || !given->awaitingAnswer) return;
  given->awaitingAnswer = false;
  writeGivenNote(note, *given);
}

void deleteKeptRecording(const fs::path& file) {
  const auto bytes = readRecording(file);
  // The file before its note: a note left alone is let go at the next listing.
  removeFile(file);
  if (bytes) removeFile(givenNoteOf(file, *bytes));
}

void recordingReachedTheStudy(const fs::path& file, const platform::Data& sent) {
  const auto note = givenNoteOf(file, sent);
  auto given = readGivenNote(note).value_or(GivenRecording{.title = trimmedWhitespace(file.stem().string()),
                                                           .path = voiceDiaryUploadPath,
                                                           .awaitingAnswer = false,
                                                           .key = std::nullopt});
  given.awaitingAnswer = false;
  given.heldByTheStudy = true;
  writeGivenNote(note, given);
  // A later take may have come to the same name since this one was sent.
  if (const auto kept = readRecording(file); kept && *kept == sent) removeFile(file);
  removeFile(note);
}

fs::path heldRecordingsFolder(const std::string& backEnd, std::int64_t owner) {
  return heldRoot() / backEndFolderName(backEnd) / std::to_string(owner);
}

// No back end's folder name holds a blank (`backEndFolderName` writes it as %20), nor is it a
// number, as an earlier version's folders of one participant were.
fs::path unclaimedRecordingsFolder() { return heldRoot() / "Owner unknown"; }

void fileRecordingsOfEarlierVersions() {
  const auto documents = platform::AppFolders::documents();
  if (const auto recordings = earlierRecordingsIn(documents); !recordings.empty()) {
    const auto owner = ownerOfDocuments();
    std::size_t moved = 0;
    const auto to = owner.value_or(unclaimedRecordingsFolder());
    if (madeOwnerOnly(to)) {
      for (const auto& file : recordings) moved += moveEntry(file, to) ? 1 : 0;
    }
    platform::Log::info("Recordings an earlier version left in Documents filed " +
                        std::string(owner ? "with their owner: " : "for no one: ") + std::to_string(moved));
  }
  const auto keptOwner = choicesOwnerId();
  if (!keptOwner) return;
  const auto unsorted = heldRoot() / std::to_string(*keptOwner);
  std::error_code ignored;
  if (!fs::is_directory(unsorted, ignored)) return;
  moveAll(unsorted, heldRecordingsFolder(choicesOwnerBackEnd(), *keptOwner));
  fs::remove(unsorted, ignored);
}

}  // namespace app
