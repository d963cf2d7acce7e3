#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

// The data root and whatever the app made in it (its "Documents", "Library" and "tmp" folders),
// each with its mode, one a line: what anyone but the owner could read. The test's own files
// beside them (scripts, snapshots) are not the app's and are left out.
inline std::string readableByOthers(const std::filesystem::path& dataRoot) {
  namespace fs = std::filesystem;
  std::string found;
  auto check = [&found](const fs::path& path, const fs::file_status& status) {
    const auto mode = status.permissions() & (fs::perms::group_all | fs::perms::others_all);
    if (mode != fs::perms::none) found += path.string() + "\n";
  };
  std::error_code error;
  check(dataRoot, fs::status(dataRoot, error));
  for (const char* top : {"Documents", "Library", "tmp"}) {
    if (!fs::exists(dataRoot / top, error)) continue;
    check(dataRoot / top, fs::symlink_status(dataRoot / top, error));
    for (fs::recursive_directory_iterator entry(dataRoot / top, error), end; !error && entry != end;
         entry.increment(error)) {
      check(entry->path(), entry->symlink_status(error));
    }
  }
  return found;
}

}  // namespace testing_support
