#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/data.h"

namespace platform {

// The private files of the stand-in's stores (user defaults, keychain): owner-only, replaced
// whole, and never the reason the app fails to start.
class SecureFile {
 public:
  // The store file `name` in the library folder, or none when the folder cannot be made. The
  // failure is reported here; the store then keeps its values in memory only.
  static std::optional<std::filesystem::path> locate(std::string_view name);

  // Replaces the contents so that a reader, even after a crash, sees the old bytes or the new
  // ones, never a mix: a temporary sibling is written and synced, renamed over the file, and the
  // folder synced. The file is readable by its owner only. Answers false (and logs why) on failure.
  static bool write(const std::filesystem::path& path, std::string_view bytes);

  // Removes the temporary siblings that `write` leaves when it is cut short (a kill, a power cut):
  // each a whole copy of the store, keys and passcode included. Call it before the store's first
  // read, while nothing writes the file.
  static void sweepLeftovers(const std::filesystem::path& path);

  // Whether the library folder takes a small file now: false when it cannot be made, is full, is
  // read-only or the process may not write files (each reported).
  static bool canStore();

  // Reads the whole file into `bytes`; answers 0 or the errno of the open or read that failed
  // (ENOENT when there is no file).
  static int read(const std::filesystem::path& path, std::string& bytes);
  static int read(const std::filesystem::path& path, Data& bytes);

  enum class LoadOutcome {
    absent,      // no file yet: the store starts empty
    loaded,      // `decode` took the bytes
    setAside,    // read whole but refused: moved to a ".corrupt" sibling, the store starts empty
    unreadable,  // could not be opened or read: left where it is, for the next use to try again
  };
  // Reads the whole file and hands its bytes to `decode`, which throws to refuse them. Only
  // bytes read whole and refused set the file aside, keeping the evidence and letting the store
  // start over; a failure to open or read it says nothing of its contents. Both are reported.
  static LoadOutcome load(const std::filesystem::path& path,
                          const std::function<void(std::string_view bytes)>& decode);
};

}  // namespace platform
