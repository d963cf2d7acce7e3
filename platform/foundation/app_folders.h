#pragma once

#include <filesystem>
#include <string>
#include <functional>
#include <system_error>

namespace platform {

// The app's folders, all under one data root: the one the app or a test sets, else
// ~/.local/share/<app name>, the app name being what the app set ("app" until then).
class AppFolders {
 public:
  static std::filesystem::path dataRoot();
  static void setDataRoot(const std::filesystem::path& root);
  // Names the default root's folder; set before the first use of any folder.
  static void setAppName(const std::string& name);

  // Each is made on first use, owner-only like the data root above it. One that cannot be made
  // (a file in its place, a read-only disk) is reported and its path answered all the same: what
  // is then read or written there fails as any file access does, and the feature says so.
  static std::filesystem::path documents();
  static std::filesystem::path caches();
  static std::filesystem::path temporary();
  // Private stores of the stand-in (user defaults, keychain).
  static std::filesystem::path library();
  // The same, answering the reason in `error` instead of reporting it.
  static std::filesystem::path library(std::error_code& error);

  // Makes `folder` and any missing folder above it, each readable by its owner only; folders
  // that were already there above it keep their permissions. `folder` itself, when it was there,
  // is made owner-only where it can be; where it cannot (a read-only disk) that is logged, not
  // answered as an error, so that what it holds can still be read.
  static void makeOwnerOnlyFolder(const std::filesystem::path& folder, std::error_code& error);

  // Every entry of `folder` for which `visit` is called, one at a time; an entry or a folder that
  // cannot be read (a symlink loop, a vanished file) ends the walk quietly, never with a throw.
  static void forEachEntry(const std::filesystem::path& folder,
                           const std::function<void(const std::filesystem::directory_entry&)>& visit);
};

}  // namespace platform
