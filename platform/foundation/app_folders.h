#pragma once

#include <filesystem>

namespace platform {

// The app's folders, all under one data root: `VELM_DATA_DIR` when set, else
// ~/.local/share/velm-qir. Tests point the root at a temporary folder.
class AppFolders {
 public:
  static std::filesystem::path dataRoot();
  static void setDataRoot(const std::filesystem::path& root);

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
