/*
 * Keeps one process-wide data root and makes the app's folders below it when they are asked for.
 * Each folder getter goes through ensureFolder, which makes the root and then one level after
 * another. The root and the app name are shared by all callers under one mutex. The default root
 * is worked out at the first read and then kept, so a name set after that no longer changes it.
 */
#include "platform/foundation/app_folders.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/foundation/log.h"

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

// Reads the app name without locking, so the caller must hold rootMutex. An empty HOME counts as
// unset and leads to the temporary folder.
fs::path defaultRoot() {
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".local" / "share" / appName();
  }
  return fs::temp_directory_path() / appName();
}

// The data root, then each folder below it down to `relative`, owner-only.
fs::path ensureFolder(const fs::path& relative, std::error_code& error) {
  fs::path folder = AppFolders::dataRoot();
  AppFolders::makeOwnerOnlyFolder(folder, error);
  for (const auto& part : relative) {
    // Stop at the first failure: makeOwnerOnlyFolder clears `error` on entry, so another call
    // would wipe out the reason.
    if (error) break;
    folder /= part;
    AppFolders::makeOwnerOnlyFolder(folder, error);
  }
  return AppFolders::dataRoot() / relative;
}

fs::path ensureFolderOrReport(const fs::path& relative) {
  std::error_code error;
  auto folder = ensureFolder(relative, error);
  if (error) Log::error("Could not make the folder " + relative.string() + ": " + error.message());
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

// Every folder it makes on the way is owner-only too; folders that were there stay as they are.
void AppFolders::makeOwnerOnlyFolder(const fs::path& folder, std::error_code& error) {
  error.clear();
  const fs::path parent = folder.parent_path();
  // Missing parents are made first: for /a/b/c with only /a there, the call for /a/b runs before c
  // is made. The root folder is its own parent, which is why the comparison with `folder` is
  // needed to end the recursion.
  if (!parent.empty() && parent != folder && !fs::exists(parent, error) && !error) makeOwnerOnlyFolder(parent, error);
  if (error) return;
  const bool made = fs::create_directory(folder, error);
  // An existing folder gives false without an error, so `made` alone does not tell success. This
  // check turns a file in the folder's place into an error.
  if (!error && !fs::is_directory(folder, error) && !error) error = std::make_error_code(std::errc::not_a_directory);
  if (error) return;
  // Kept apart from `error`, because failing to change permissions only counts as a failure for a
  // folder made just now.
  std::error_code unchanged;
  if (fs::status(folder, unchanged).permissions() == fs::perms::owner_all && !unchanged) return;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, unchanged);
  if (!unchanged) return;
  if (made) {
    error = unchanged;
    return;
  }
  // A folder that was there (on a read-only disk, say) still holds what it held: it is read, and
  // what is written there fails as any write does.
  Log::warning("Could not make " + folder.filename().string() + " owner-only: " + unchanged.message());
}

void AppFolders::forEachEntry(const fs::path& folder, const std::function<void(const fs::directory_entry&)>& visit) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    visit(*entry);
  }
}

fs::path AppFolders::documents() { return ensureFolderOrReport("Documents"); }
fs::path AppFolders::caches() { return ensureFolderOrReport(fs::path("Library") / "Caches"); }
fs::path AppFolders::temporary() { return ensureFolderOrReport("tmp"); }
fs::path AppFolders::library() { return ensureFolderOrReport("Library"); }
fs::path AppFolders::library(std::error_code& error) { return ensureFolder("Library", error); }

}  // namespace platform
