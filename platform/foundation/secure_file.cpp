#include "platform/foundation/secure_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTemporaryMark = ".partial-";

std::function<bool(const fs::path&)>& beforeRename() {
  static std::function<bool(const fs::path&)> hook;
  return hook;
}

// Makes the rename itself durable.
bool syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

void reportFailure(const char* what, const fs::path& path, int error) {
  Log::error(std::string("Could not ") + what + " " + path.filename().string() + ": " +
             std::strerror(error));
}

// What `readWhole` answers for anything at the path but a regular file.
constexpr int kNotARegularFile = EINVAL;

// The whole file, or the errno of the open or read that failed; EFBIG, with nothing read, for a
// file past `largest` bytes (one that grows past it while read stops there); kNotARegularFile,
// with nothing read, for a pipe, a device, a folder or a link.
template <typename Bytes>
int readWhole(const fs::path& path, Bytes& bytes, std::uintmax_t largest = UINTMAX_MAX) {
  // Opened without waiting and without following a link: a pipe planted at a store's name would
  // hold its open, and then its read, until someone writes to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return errno == ELOOP ? kNotARegularFile : errno;
  struct stat info {};
  int error = ::fstat(fd, &info) != 0 ? errno : !S_ISREG(info.st_mode) ? kNotARegularFile : 0;
  if (error != 0) {
    ::close(fd);
    return error;
  }
  // Sized up front: a photograph read in growing steps would briefly need twice its size.
  if (info.st_size > 0) {
    if (static_cast<std::uintmax_t>(info.st_size) > largest) {
      ::close(fd);
      return EFBIG;
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) error = errno;
    if (count <= 0) break;
    if (bytes.size() + static_cast<std::size_t>(count) > largest) {
      error = EFBIG;
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  ::close(fd);
  return error;
}

bool endsInSixLettersOrDigits(std::string_view name) {
  return name.size() >= 6 &&
         std::all_of(name.end() - 6, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The name an earlier version's copy was written for: "<name>." and mkstemp's six letters or digits.
std::optional<std::string> earlierWrittenName(std::string_view copy) {
  if (copy.size() < 8 || copy[copy.size() - 7] != '.' || !endsInSixLettersOrDigits(copy)) return std::nullopt;
  return std::string(copy.substr(0, copy.size() - 7));
}

fs::path setAside(const fs::path& path) {
  fs::path aside = path.string() + ".corrupt";
  for (int n = 2; fs::exists(aside); ++n) aside = path.string() + ".corrupt-" + std::to_string(n);
  std::error_code error;
  fs::rename(path, aside, error);
  if (error) {
    // Still unusable; removing it keeps the next save from failing the same way.
    fs::remove(path, error);
    return {};
  }
  return aside;
}

}  // namespace

bool SecureFile::write(const fs::path& path, std::string_view bytes) {
  // Built by appending: GCC's -O3 takes "." + a moved string for an overflowing copy.
  std::string hiddenName = ".";
  hiddenName.append(path.filename().string()).append(kTemporaryMark).append("XXXXXX");
  std::string temporary = (path.parent_path() / hiddenName).string();
  const int fd = ::mkstemp(temporary.data());  // created 0600
  if (fd < 0) {
    reportFailure("create a temporary file for", path, errno);
    return false;
  }
  bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAllAndSync(fd, bytes);
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && beforeRename() && !beforeRename()(path)) {
    written = false;
    error = ENOSPC;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    reportFailure("write", path, error);
    return false;
  }
  if (!syncFolder(path.parent_path())) reportFailure("sync the folder of", path, errno);
  return true;
}

bool SecureFile::writeAllAndSync(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that takes nothing would never end.
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return ::fsync(fd) == 0;
}

bool SecureFile::isTemporaryCopy(const fs::path& file) {
  const std::string name = file.filename().string();
  // ".<name>.partial-" and mkstemp's six letters or digits.
  const std::string_view mark = kTemporaryMark;
  return name.size() > 1 + mark.size() + 6 && name.starts_with('.') && endsInSixLettersOrDigits(name) &&
         std::string_view(name).substr(name.size() - 6 - mark.size(), mark.size()) == mark;
}

void SecureFile::removeEarlierCopiesOf(const fs::path& file) {
  const std::string ownName = file.filename().string();
  std::vector<fs::path> leftovers;
  AppFolders::forEachEntry(file.parent_path(), [&](const fs::directory_entry& entry) {
    if (earlierWrittenName(entry.path().filename().string()) == ownName) leftovers.push_back(entry.path());
  });
  for (const auto& leftover : leftovers) {
    std::error_code error;
    if (fs::remove(leftover, error)) Log::info("Removed the leftover " + leftover.filename().string());
  }
}

void SecureFile::sweepTemporaryCopies() {
  const fs::path root = AppFolders::dataRoot();
  std::vector<fs::path> leftovers;
  // Only the app's own folders: the data root may hold files of others beside them.
  for (const char* top : {"Documents", "Library"}) {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root / top, error), end; !error && entry != end;
         entry.increment(error)) {
      std::error_code ignored;
      if (entry->is_regular_file(ignored) && isTemporaryCopy(entry->path())) leftovers.push_back(entry->path());
    }
  }
  // Scratch files (the recorder's) are of one run only.
  AppFolders::forEachEntry(root / "tmp", [&leftovers](const fs::directory_entry& entry) {
    leftovers.push_back(entry.path());
  });
  for (const auto& leftover : leftovers) {
    std::error_code error;
    if (fs::remove_all(leftover, error) > 0) Log::info("Removed the leftover " + leftover.filename().string());
  }
}

void SecureFile::interruptBeforeRenameForTesting(std::function<bool(const fs::path& path)> proceed) {
  beforeRename() = std::move(proceed);
}

bool SecureFile::canStore() {
  std::error_code error;
  const fs::path folder = AppFolders::library(error);
  if (error) {
    Log::error("The app's data folder cannot be used: " + error.message());
    return false;
  }
  const fs::path probe = folder / ".storage-check";
  removeEarlierCopiesOf(probe);
  if (!write(probe, "The app's data folder takes files.\n")) return false;
  fs::remove(probe, error);
  return true;
}

int SecureFile::read(const fs::path& path, std::string& bytes, std::uintmax_t largest) {
  return readWhole(path, bytes, largest);
}

int SecureFile::read(const fs::path& path, Data& bytes, std::uintmax_t largest) {
  return readWhole(path, bytes, largest);
}

SecureFile::LoadOutcome SecureFile::load(const fs::path& path,
                                         const std::function<void(std::string_view bytes)>& decode,
                                         std::uintmax_t largest) {
  std::string bytes;
  const int error = readWhole(path, bytes, largest);
  if (error == ENOENT) return LoadOutcome::absent;
  if (error != 0 && error != EFBIG && error != kNotARegularFile) {
    reportFailure("read", path, error);
    return LoadOutcome::unreadable;
  }
  if (error == 0) {
    try {
      decode(bytes);
      return LoadOutcome::loaded;
    } catch (const std::exception&) {
      // Whatever the decoder threw, these bytes cannot be the store's.
    }
  }
  const fs::path aside = setAside(path);
  const char* what = error == EFBIG ? "Oversized " : error == kNotARegularFile ? "Not a regular file: " : "Corrupt ";
  Log::warning(what + path.filename().string() +
               (aside.empty() ? std::string(" removed") : " set aside as " + aside.filename().string()));
  return LoadOutcome::setAside;
}

std::optional<fs::path> SecureFile::locate(std::string_view name) {
  std::error_code error;
  const fs::path folder = AppFolders::library(error);
  if (error) {
    Log::error("Could not make the folder for " + std::string(name) + ": " + error.message() +
               "; its values are kept in memory only");
    return std::nullopt;
  }
  removeEarlierCopiesOf(folder / name);
  return folder / name;
}

}  // namespace platform
