#include "platform/foundation/secure_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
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

// The whole file, or the errno of the open or read that failed.
template <typename Bytes>
int readWhole(const fs::path& path, Bytes& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // Sized up front: a photograph read in growing steps would briefly need twice its size.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  int error = 0;
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) error = errno;
    if (count <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  ::close(fd);
  return error;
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
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());  // created 0600
  if (fd < 0) {
    reportFailure("create a temporary file for", path, errno);
    return false;
  }
  bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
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

void SecureFile::sweepLeftovers(const fs::path& path) {
  // mkstemp's names: the file's own, a dot and six letters or digits.
  const std::string prefix = path.filename().string() + ".";
  const auto isLeftover = [&prefix](const std::string& name) {
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
  };
  std::error_code error;
  std::vector<fs::path> leftovers;
  for (const auto& item : fs::directory_iterator(path.parent_path(), error)) {
    if (isLeftover(item.path().filename().string())) leftovers.push_back(item.path());
  }
  for (const auto& leftover : leftovers) {
    if (fs::remove(leftover, error)) Log::info("Removed the leftover " + leftover.filename().string());
  }
}

bool SecureFile::canStore() {
  std::error_code error;
  const fs::path folder = AppFolders::library(error);
  if (error) {
    Log::error("The app's data folder cannot be used: " + error.message());
    return false;
  }
  const fs::path probe = folder / ".storage-check";
  if (!write(probe, "The app's data folder takes files.\n")) return false;
  fs::remove(probe, error);
  return true;
}

int SecureFile::read(const fs::path& path, std::string& bytes) { return readWhole(path, bytes); }

int SecureFile::read(const fs::path& path, Data& bytes) { return readWhole(path, bytes); }

SecureFile::LoadOutcome SecureFile::load(const fs::path& path,
                                         const std::function<void(std::string_view bytes)>& decode) {
  std::string bytes;
  if (const int error = read(path, bytes); error != 0) {
    if (error == ENOENT) return LoadOutcome::absent;
    reportFailure("read", path, error);
    return LoadOutcome::unreadable;
  }
  try {
    decode(bytes);
    return LoadOutcome::loaded;
  } catch (const std::exception&) {
    // Whatever the decoder threw, these bytes cannot be the store's.
  }
  const fs::path aside = setAside(path);
  Log::warning("Corrupt " + path.filename().string() +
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
  return folder / name;
}

}  // namespace platform
