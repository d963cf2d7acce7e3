/*
 * Keeps one JSON file per `CloudFolder` in a shared owner-only folder. Every access finds the
 * folder, takes the lock file and then reads; a change also writes the whole value back before the
 * lock is released. `save()` is an `update()` that ignores the old value, so both fail in the same
 * ways.
 */
#include "platform/cloud/cloud_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/coding/json_serialization.h"
#include "platform/foundation/log.h"
#include "platform/foundation/secure_file.h"

namespace platform {
namespace {

const char* const kNotStored = "The change could not be stored.";

// An exclusive lock on the folder's lock file, held while it lives. Other processes wait for it.
class FolderLock {
 public:
  // The lock sits on a file of its own because the data files are replaced whole: a lock on one of
  // them would stay with the replaced file. One lock serves all files of the folder.
  explicit FolderLock(const std::filesystem::path& folder)
      : fd_(::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ < 0) return;
    int result = 0;
    // A signal can interrupt the wait, which is no failure, so the wait starts again.
    do result = ::flock(fd_, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// What the file holds: null when there is none or it was damaged (and set aside), none when it
// could not be read, which must not be taken for empty and written over.
std::optional<nlohmann::json> stored(const std::filesystem::path& file) {
  SecureFile::removeEarlierCopiesOf(file);
  nlohmann::json value;
  const auto outcome = SecureFile::load(file, [&value](std::string_view bytes) {
    auto parsed = JSONSerialization::jsonObject(bytes, JSONSerialization::ReadingOptions::fragmentsAllowed);
    if (!parsed) throw std::runtime_error("not JSON");
    // Assigned only after the parse succeeded, so a damaged file leaves the value null.
    value = std::move(parsed).value();
  });
  if (outcome == SecureFile::LoadOutcome::unreadable) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::filesystem::path> CloudFolder::path() {
  std::error_code error;
  const auto library = AppFolders::library(error);
  auto folder = library / "cloud";
  if (!error) AppFolders::makeOwnerOnlyFolder(folder, error);
  if (error) {
    Log::error("Could not make the cloud folder: " + error.message());
    return std::nullopt;
  }
  return folder;
}

bool CloudFolder::rootChanged() {
  const auto root = AppFolders::dataRoot();
  // The remembered root starts empty and equals no path, so the first call answers true.
  if (loadedRoot_ == root) return false;
  loadedRoot_ = root;
  return true;
}

nlohmann::json CloudFolder::load() const {
  const auto folder = path();
  if (!folder) return nullptr;
  FolderLock lock(*folder);
  return stored(*folder / fileName_).value_or(nullptr);
}

// `change` must not load, update or save through any `CloudFolder`: `flock` treats a second open
// of the lock file as another holder, even in one process, and would wait for this one forever.
// When `change` throws, nothing is written.
std::optional<std::string> CloudFolder::update(const std::function<void(nlohmann::json& stored)>& change) const {
  const auto folder = path();
  if (!folder) return kNotStored;
  FolderLock lock(*folder);
  if (!lock.held()) {
    Log::error("Could not lock the cloud folder for " + fileName_ + ": " + std::strerror(errno));
    return kNotStored;
  }
  const auto file = *folder / fileName_;
  auto value = stored(file);
  // Stops before `change` runs, so that a file which exists but cannot be read is not replaced by
  // a nearly empty one.
  if (!value) return kNotStored;
  change(*value);
  if (!SecureFile::write(file, value->dump())) return kNotStored;
  return std::nullopt;
}

std::optional<std::string> CloudFolder::save(const nlohmann::json& value) const {
  return update([&value](nlohmann::json& stored) { stored = value; });
}

}  // namespace platform
