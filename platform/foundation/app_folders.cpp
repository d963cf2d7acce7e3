#include "platform/foundation/app_folders.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace platform {
namespace fs = std::filesystem;
namespace {

std::mutex& rootMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<fs::path>& chosenRoot() {
  static std::optional<fs::path> root;
  return root;
}

std::string& appName() {
  static std::string name = "app";
  return name;
}

fs::path defaultRoot() {
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".local" / "share" / appName();
  }
  return fs::temp_directory_path() / appName();
}

fs::path ensureFolder(const fs::path& folder, std::error_code& error) {
  fs::create_directories(folder, error);
  if (!error) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  return folder;
}

fs::path ensureFolder(const fs::path& folder) {
  std::error_code error;
  ensureFolder(folder, error);
  if (error) throw fs::filesystem_error("cannot make the folder", folder, error);
  return folder;
}

}  // namespace

fs::path AppFolders::dataRoot() {
  std::lock_guard lock(rootMutex());
  if (!chosenRoot()) chosenRoot() = defaultRoot();
  return *chosenRoot();
}

void AppFolders::setDataRoot(const fs::path& root) {
  std::lock_guard lock(rootMutex());
  chosenRoot() = root;
}

void AppFolders::setAppName(const std::string& name) {
  std::lock_guard lock(rootMutex());
  appName() = name;
}

fs::path AppFolders::documents() { return ensureFolder(dataRoot() / "Documents"); }
fs::path AppFolders::caches() { return ensureFolder(dataRoot() / "Library" / "Caches"); }
fs::path AppFolders::temporary() { return ensureFolder(dataRoot() / "tmp"); }
fs::path AppFolders::library() { return ensureFolder(dataRoot() / "Library"); }
fs::path AppFolders::library(std::error_code& error) { return ensureFolder(dataRoot() / "Library", error); }

}  // namespace platform
