#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace platform {

// The private files of the stand-in's stores (user defaults, keychain): owner-only, replaced
// whole, and never the reason the app fails to start.
class SecureFile {
 public:
  // Replaces the contents so that a reader, even after a crash, sees the old bytes or the new
  // ones, never a mix: a temporary sibling is written and synced, renamed over the file, and the
  // folder synced. The file is readable by its owner only. Answers false (and logs why) on failure.
  static bool write(const std::filesystem::path& path, std::string_view bytes);

  // Hands the file's bytes to `accept` when the file exists. A file that cannot be read, or whose
  // bytes `accept` refuses, is moved aside (a ".corrupt" sibling) and reported, so the store
  // starts empty instead of failing or overwriting the evidence.
  static void load(const std::filesystem::path& path,
                   const std::function<bool(std::string_view bytes)>& accept);
};

}  // namespace platform
