#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The app's folders, all under one data root: the one the app or a test sets, else
// ~/.local/share/<app name>, the app name being what the app set ("app" until then).
class AppFolders {
 public:
  static std::filesystem::path dataRoot();
  static void setDataRoot(const std::filesystem::path& root);
  // Names the default root's folder; set before the first use of any folder.
  static void setAppName(const std::string& name);

  // Each is created, owner-only, on first use; a folder that cannot be made throws
  // std::filesystem::filesystem_error.
  static std::filesystem::path documents();
  static std::filesystem::path caches();
  static std::filesystem::path temporary();
  // Private stores of the stand-in (user defaults, keychain).
  static std::filesystem::path library();
  // The same, answering the reason in `error` instead of throwing.
  static std::filesystem::path library(std::error_code& error);
};

}  // namespace platform
