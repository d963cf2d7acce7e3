#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// The keychain stand-in: text items by key, in an owner-only file in the library folder that
// survives restarts. Every change is saved at once. A file that cannot be read for now is left
// alone: reads find nothing and changes are refused until a later use reads it. When the
// library folder cannot be made, the items live in memory only. A file past `largestFile` is set
// aside unread, as a corrupt one is, and a change that would write one is refused.
class Keychain {
 public:
  // Far above what the app keeps in it (a token, a passcode, a few secrets and flags).
  static constexpr std::uintmax_t largestFile = 64 * 1024;

  // The one keychain. It reads its file on first use after start or after `resetStandard()`.
  static Keychain& standard();
  // Forgets what is held in memory, so the next use reads the file again from the current data
  // root. For tests; references to `standard()` stay valid.
  static void resetStandard();

  std::optional<std::string> get(const std::string& key);
  // Both answer false, leaving the items as they were, when the change could not be saved (or
  // the file could not be read to merge it with, or would grow past `largestFile`); in memory
  // only they always succeed.
  bool set(const std::string& value, const std::string& key);
  bool remove(const std::string& key);

 private:
  Keychain() = default;
  // False while the file cannot be read.
  bool loadIfNeeded();
  bool save(const std::map<std::string, std::string>& items);

  std::mutex mutex_;
  bool located_ = false;
  // None when the items live in memory only.
  std::optional<std::filesystem::path> file_;
  bool loaded_ = false;
  std::map<std::string, std::string> items_;
};

}  // namespace platform
