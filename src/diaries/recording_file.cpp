#include "src/diaries/recording_file.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"

namespace app {

namespace {

constexpr std::size_t longestName = 120;

bool isUTF8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// `name` in `folder`, or "name 2", "name 3"... when taken: a recording never replaces another.
std::filesystem::path freeRecordingName(const std::filesystem::path& folder, const std::string& name) {
  auto file = folder / (name + ".m4a");
  std::error_code ignored;
  for (int copy = 2; std::filesystem::exists(file, ignored); ++copy) {
    file = folder / (name + " " + std::to_string(copy) + ".m4a");
  }
  return file;
}

std::vector<std::filesystem::path> recordingsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  platform::AppFolders::forEachEntry(folder, [&files](const auto& entry) {
    std::error_code ignored;
    if (entry.path().extension() == ".m4a" && entry.is_regular_file(ignored)) files.push_back(entry.path());
  });
  return files;
}

// Moves `file` into `folder` under a free name; a move that fails leaves it where it was.
void moveRecording(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::rename(file, freeRecordingName(folder, file.stem().string()), error);
  if (error) platform::Log::error("A recording could not be moved: " + error.message());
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

std::size_t unsentRecordingCount() { return recordingsIn(platform::AppFolders::documents()).size(); }

std::filesystem::path heldRecordingsFolder(std::optional<std::int64_t> owner) {
  return platform::AppFolders::library() / "Held recordings" / (owner ? std::to_string(*owner) : "unknown");
}

void holdRecordingsFor(std::optional<std::int64_t> owner) {
  const auto recordings = recordingsIn(platform::AppFolders::documents());
  if (recordings.empty()) return;
  const auto folder = heldRecordingsFolder(owner);
  std::error_code error;
  platform::AppFolders::makeOwnerOnlyFolder(folder, error);
  if (error) {
    platform::Log::error("Recordings could not be set aside: " + error.message());
    return;
  }
  for (const auto& file : recordings) moveRecording(file, folder);
  platform::Log::info("Recordings set aside for their owner: " + std::to_string(recordings.size()));
}

void returnHeldRecordings(std::int64_t owner) {
  const auto folder = heldRecordingsFolder(owner);
  const auto documents = platform::AppFolders::documents();
  for (const auto& file : recordingsIn(folder)) moveRecording(file, documents);
}

}  // namespace app
