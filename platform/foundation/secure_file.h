#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/data.h"

namespace platform {

// The app's private files (the stand-in's stores, recordings, the cloud stand-in's files):
// owner-only, replaced whole, and never the reason the app fails to start.
class SecureFile {
 public:
  // The store file `name` in the library folder, or none when the folder cannot be made. The
  // failure is reported here; the store then keeps its values in memory only. Copies an earlier
  // version's cut-short write left beside it go first.
  static std::optional<std::filesystem::path> locate(std::string_view name);

  // Replaces the contents so that a reader, even after a crash, sees the old bytes or the new
  // ones, never a mix: a temporary sibling is written and synced, renamed over the file, and the
  // folder synced. The file is readable by its owner only. Answers false (and logs why) on failure.
  static bool write(const std::filesystem::path& path, std::string_view bytes);

  // Writes the whole of `bytes` to the open file `fd` from its offset, going on after a write a
  // signal cut short, then syncs it to the disk; false (errno telling why) when a write or the sync
  // fails.
  static bool writeAllAndSync(int fd, std::string_view bytes);

  // Whether `file` is a temporary copy `write` left: ".<name>.partial-" and six letters or
  // digits, a hidden name no document is given. The form earlier versions wrote in Documents,
  // "<title>.m4a." and the six, is not: a participant's own "visit.m4a.Morgan" reads the same, so
  // such a file stays a document (a copy of a recording at worst, never a secret: the stores'
  // copies go when they locate their files).
  static bool isTemporaryCopy(const std::filesystem::path& file);

  // Removes the copies earlier versions' cut-short writes left beside `file` ("<name>." and six
  // letters or digits): only its own writer knows the name is one it gives, so it asks.
  static void removeEarlierCopiesOf(const std::filesystem::path& file);

  // Removes what a run cut short (a kill, a power cut) leaves in the app's folders: every
  // temporary copy of `write` (each a whole copy of a store, keys and passcode included, or of a
  // recording) and whatever is in "tmp", and nothing else. The application's start calls it, before anything
  // reads or writes a file. A store's earlier copies go when it locates its file.
  static void sweepTemporaryCopies();

  // Tests only: `proceed` runs in `write` once the temporary copy is whole and synced, before it
  // takes the file's place; answering false fails the write there as a full disk would. A test
  // may also end the process in it. None (the default) goes straight on.
  static void interruptBeforeRenameForTesting(std::function<bool(const std::filesystem::path& path)> proceed);

  // Whether the library folder takes a small file now: false when it cannot be made, is full, is
  // read-only or the process may not write files (each reported).
  static bool canStore();

  // Reads the whole file into `bytes`; answers 0 or the errno of the open or read that failed
  // (ENOENT when there is no file; EINVAL, at once and with nothing read, when what is there is
  // no regular file: a pipe, a device, a folder or a link). A file that may be anyone's (one
  // planted beside the app's own) is read with a bound: past `largest` bytes it answers EFBIG, with
  // nothing read beyond the bound.
  static int read(const std::filesystem::path& path, std::string& bytes,
                  std::uintmax_t largest = std::numeric_limits<std::uintmax_t>::max());
  static int read(const std::filesystem::path& path, Data& bytes,
                  std::uintmax_t largest = std::numeric_limits<std::uintmax_t>::max());

  enum class LoadOutcome {
    absent,      // no file yet: the store starts empty
    loaded,      // `decode` took the bytes
    setAside,    // refused, past its size or no regular file: moved to a ".corrupt" sibling, the store
                 // starts empty
    unreadable,  // could not be opened or read: left where it is, for the next use to try again
  };
  // Reads the whole file and hands its bytes to `decode`, which throws to refuse them. Only
  // bytes read whole and refused set the file aside, keeping the evidence and letting the store
  // start over, and so does a file past `largest` bytes or anything but a regular file, unread:
  // no store's start waits on a pipe, or holds in memory a file grown far past what it writes. A failure to open or read it says
  // nothing of its contents. Each is reported.
  static LoadOutcome load(const std::filesystem::path& path,
                          const std::function<void(std::string_view bytes)>& decode,
                          std::uintmax_t largest = UINTMAX_MAX);
};

}  // namespace platform
