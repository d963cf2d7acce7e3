#include "src/diaries/recording_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "platform/foundation/secure_file.h"
#include "platform/security/sha256.h"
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

std::vector<fs::path> recordingsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& path : entriesOf(folder)) {
    std::error_code ignored;
    if (path.extension() == ".m4a" && fs::is_regular_file(path, ignored)) files.push_back(path);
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

// Moves everything `from` holds into `to` (made owner-only first); answers how many moved.
std::size_t moveAll(const fs::path& from, const fs::path& to) {
  const auto entries = entriesOf(from);
  if (entries.empty()) return 0;
  std::error_code error;
  platform::AppFolders::makeOwnerOnlyFolder(to, error);
  if (error) {
    platform::Log::error("Files could not be set aside: " + error.message());
    return 0;
  }
  std::size_t moved = 0;
  for (const auto& entry : entries) moved += moveEntry(entry, to) ? 1 : 0;
  return moved;
}

// The hidden file beside a recording that notes how it was given: the call, then whether its
// answer is awaited (with the key it went under, and when that key was made), each on a line, then
// the title. Named by the recording, so a recording renamed on its way back from a sign-out still
// finds it.
fs::path givenNoteOf(const fs::path& file, const platform::Data& recording) {
  return file.parent_path() / ("." + recordingName(recording) + ".given");
}

constexpr std::string_view awaited = "awaiting its answer";
constexpr std::string_view notSent = "not sent";

struct Given {
  std::string path;
  bool awaitingAnswer = false;
  std::string title;
  // While its answer is awaited: the key it went under. Notes of earlier versions have none.
  std::optional<CarriedKey> key;
};

// "awaiting its answer", then, when a key is known, " <key> <seconds since 1970 it was made>".
std::optional<CarriedKey> keyOfState(std::string_view state) {
  if (!state.starts_with(awaited) || state.size() <= awaited.size() || state[awaited.size()] != ' ') {
    return std::nullopt;
  }
  const std::string rest(state.substr(awaited.size() + 1));
  const auto gap = rest.find(' ');
  if (gap == std::string::npos || !isIdempotencyKeyText(rest.substr(0, gap))) return std::nullopt;
  std::int64_t madeAt = 0;
  const char* end = rest.data() + rest.size();
  const auto read = std::from_chars(rest.data() + gap + 1, end, madeAt);
  if (read.ec != std::errc() || read.ptr != end) return std::nullopt;
  return CarriedKey{rest.substr(0, gap), platform::Date(static_cast<double>(madeAt))};
}

std::optional<Given> readGivenNote(const fs::path& note) {
  std::string text;
  if (platform::SecureFile::read(note, text) != 0) return std::nullopt;
  const auto pathEnd = text.find('\n');
  const auto stateEnd = pathEnd == std::string::npos ? pathEnd : text.find('\n', pathEnd + 1);
  if (stateEnd == std::string::npos) return std::nullopt;
  const std::string_view state = std::string_view(text).substr(pathEnd + 1, stateEnd - pathEnd - 1);
  const auto key = keyOfState(state);
  Given given{text.substr(0, pathEnd), state == awaited || key.has_value(), text.substr(stateEnd + 1), key};
  // Only the diary's own calls: a note is never a way to send a recording elsewhere.
  if (given.path != voiceDiaryUploadPath && given.path != flareVoiceUploadPath) return std::nullopt;
  return given;
}

void writeGivenNote(const fs::path& note, const Given& given) {
  // Without the note the recording is still sent, under the voice diary's call and its file's name.
  std::string state(given.awaitingAnswer ? awaited : notSent);
  if (given.awaitingAnswer && given.key) {
    // Whole seconds, rounded down: the key is taken to be a little older than it is, never younger.
    const auto madeAt = static_cast<std::int64_t>(std::floor(given.key->madeAt.timeIntervalSince1970()));
    state += " " + given.key->key + " " + std::to_string(madeAt);
  }
  if (!platform::SecureFile::write(note, given.path + "\n" + state + "\n" + given.title)) {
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

fs::path heldRoot() { return platform::AppFolders::library() / "Held recordings"; }

std::string ownerName(std::optional<std::int64_t> owner) { return owner ? std::to_string(*owner) : "unknown"; }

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

}  // namespace

std::filesystem::path recordingFileURL(const std::string& title) {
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
  // Titles that differ only in what was replaced share a name; a recording not yet uploaded
  // keeps its file.
  return freeRecordingName(platform::AppFolders::documents(), name);
}

std::string recordingName(const platform::Data& recording) {
  platform::Sha256 digest;
  digest.add(std::string_view(reinterpret_cast<const char*>(recording.data()), recording.size()));
  platform::Data whole = digest.finish();
  whole.resize(16);
  return platform::lowercaseHex(whole);
}

std::vector<KeptRecording> keptRecordings() {
  std::vector<KeptRecording> kept;
  for (const auto& file : recordingsIn(platform::AppFolders::documents())) {
    KeptRecording recording{file, trimmedWhitespace(file.stem().string()), voiceDiaryUploadPath, writtenAt(file)};
    platform::Data bytes;
    if (platform::SecureFile::read(file, bytes) == 0) {
      if (auto given = readGivenNote(givenNoteOf(file, bytes))) {
        recording.title = std::move(given->title);
        recording.path = std::move(given->path);
        recording.awaitingAnswer = given->awaitingAnswer;
      }
    }
    kept.push_back(std::move(recording));
  }
  std::sort(kept.begin(), kept.end(), [](const KeptRecording& a, const KeptRecording& b) {
    if (a.kept != b.kept) return a.kept > b.kept;
    return a.file < b.file;
  });
  return kept;
}

void noteRecordingGiven(const fs::path& file, const platform::Data& recording, const std::string& title,
                        const std::string& path, const CarriedKey& key) {
  writeGivenNote(givenNoteOf(file, recording), Given{path, true, title, key});
}

std::optional<CarriedKey> keyRecordingAwaitsAnswerUnder(const fs::path& file, const platform::Data& recording) {
  const auto given = readGivenNote(givenNoteOf(file, recording));
  if (!given || !given->awaitingAnswer) return std::nullopt;
  return given->key;
}

void noteRecordingMeantAs(const fs::path& file, const platform::Data& recording, const std::string& title,
                          const std::string& path) {
  const auto note = givenNoteOf(file, recording);
  const auto given = readGivenNote(note);
  const bool awaiting = given && given->awaitingAnswer;
  writeGivenNote(note, Given{path, awaiting, title, awaiting ? given->key : std::nullopt});
}

void noteRecordingNotSent(const fs::path& file, const platform::Data& recording) {
  const auto note = givenNoteOf(file, recording);
  auto given = readGivenNote(note);
  if (!given || !given->awaitingAnswer) return;
  given->awaitingAnswer = false;
  given->key.reset();
  writeGivenNote(note, *given);
}

void deleteKeptRecording(const fs::path& file) {
  platform::Data bytes;
  if (platform::SecureFile::read(file, bytes) == 0) removeFile(givenNoteOf(file, bytes));
  removeFile(file);
}

void recordingReachedTheStudy(const fs::path& file, const platform::Data& sent) {
  removeFile(givenNoteOf(file, sent));
  // A later take may have come to the same name since this one was sent.
  platform::Data kept;
  if (platform::SecureFile::read(file, kept) != 0 || kept != sent) return;
  removeFile(file);
}

fs::path heldRecordingsFolder(const std::string& backEnd, std::optional<std::int64_t> owner) {
  return heldRoot() / backEndFolderName(backEnd) / ownerName(owner);
}

void holdRecordingsFor(const std::string& backEnd, std::optional<std::int64_t> owner) {
  const auto documents = platform::AppFolders::documents();
  std::error_code ignored;
  // Nothing writes now: such a copy is a leftover, half of something at best. Everything else,
  // the participant's documents with the recordings, goes aside.
  for (const auto& entry : entriesOf(documents)) {
    if (platform::SecureFile::isTemporaryCopy(entry)) fs::remove_all(entry, ignored);
  }
  for (const auto& scratch : entriesOf(platform::AppFolders::temporary())) fs::remove_all(scratch, ignored);
  const std::size_t moved = moveAll(documents, heldRecordingsFolder(backEnd, owner));
  if (moved > 0) platform::Log::info("Files set aside for their owner: " + std::to_string(moved));
}

void returnHeldRecordings(const std::string& backEnd, std::int64_t owner) {
  const auto folder = heldRecordingsFolder(backEnd, owner);
  moveAll(folder, platform::AppFolders::documents());
  std::error_code ignored;
  fs::remove(folder, ignored);
}

void fileUnsortedHeldRecordings(const std::string& keptBackEnd, std::optional<std::int64_t> keptOwner) {
  const auto unsorted = heldRoot() / ownerName(keptOwner);
  std::error_code ignored;
  if (!fs::is_directory(unsorted, ignored)) return;
  moveAll(unsorted, heldRecordingsFolder(keptBackEnd, keptOwner));
  fs::remove(unsorted, ignored);
}

}  // namespace app
