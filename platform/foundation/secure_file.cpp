#include "platform/foundation/secure_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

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

void SecureFile::load(const fs::path& path,
                      const std::function<bool(std::string_view bytes)>& accept) {
  std::error_code error;
  if (!fs::exists(path, error)) return;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file && !file.bad() && accept(contents.view())) return;

  const fs::path aside = setAside(path);
  Log::warning("Unreadable " + path.filename().string() +
               (aside.empty() ? std::string(" removed") : " set aside as " + aside.filename().string()));
}

}  // namespace platform
