#include "src/diaries/recording_file.h"

#include <algorithm>
#include <system_error>

#include "platform/foundation/app_folders.h"

namespace app {

namespace {

constexpr std::size_t longestName = 120;

bool isUTF8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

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
  const auto documents = platform::AppFolders::documents();
  auto file = documents / (name + ".m4a");
  std::error_code ignored;
  for (int copy = 2; std::filesystem::exists(file, ignored); ++copy) {
    file = documents / (name + " " + std::to_string(copy) + ".m4a");
  }
  return file;
}

void removeRecordingFiles() {
  platform::AppFolders::forEachEntry(platform::AppFolders::documents(), [](const auto& entry) {
    std::error_code ignored;
    if (entry.path().extension() == ".m4a" && entry.is_regular_file(ignored))
      std::filesystem::remove(entry.path(), ignored);
  });
}

}  // namespace app
