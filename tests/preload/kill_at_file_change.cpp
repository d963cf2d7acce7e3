// Loaded into the program (LD_PRELOAD) by the walks that end it at every change it makes to its
// files, as a power cut or the system's kill would: each call that creates, renames, truncates or
// removes a file or a folder is one point. Points are counted once the program has made a file
// whose path holds KILL_AT_FILE_CHANGE_ARM (a snapshot a walk takes right before the act it
// studies); each is written, numbered, to KILL_AT_FILE_CHANGE_LOG, and the one numbered
// KILL_AT_FILE_CHANGE_AT ends the process with SIGKILL before it happens. Writes into a file
// already open are not points: what the app keeps is written aside and renamed into place.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

namespace {

std::atomic<bool> armed{false};
std::atomic<long> counted{0};
thread_local bool inside = false;

const char* setting(const char* name) {
  const char* value = getenv(name);
  return value && *value ? value : nullptr;
}

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void writeLog(const std::string& line) {
  static std::mutex guard;
  const char* file = setting("KILL_AT_FILE_CHANGE_LOG");
  if (!file) return;
  const std::lock_guard lock(guard);
  static const auto openFile = real<int (*)(const char*, int, ...)>("open");
  const int fd = openFile(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
}

// One call that changes the files: counted (and perhaps the last) once armed; a change to the
// arming file itself arms the count and is none.
void point(const char* call, const char* path, const char* other = nullptr) {
  if (inside) return;
  inside = true;
  const char* arm = setting("KILL_AT_FILE_CHANGE_ARM");
  const std::string named = std::string(path ? path : "") + (other ? std::string(" -> ") + other : "");
  if (arm && named.find(arm) != std::string::npos) {
    armed = true;
  } else if (armed) {
    const long number = ++counted;
    const bool main = ::syscall(SYS_gettid) == ::getpid();
    writeLog(std::to_string(number) + " " + call + " " + named + (main ? "" : " (another thread)") + "\n");
    const char* at = setting("KILL_AT_FILE_CHANGE_AT");
    if (at && atol(at) == number) ::kill(::getpid(), SIGKILL);
  }
  inside = false;
}

bool changesFiles(int flags) { return (flags & (O_CREAT | O_TRUNC | O_WRONLY | O_RDWR)) != 0; }
bool changesFiles(const char* mode) { return mode && strpbrk(mode, "wa+") != nullptr; }

mode_t modeOf(int flags, va_list arguments) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  if (changesFiles(flags)) point("open", path);
  return real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  if (changesFiles(flags)) point("open", path);
  return real<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  if (changesFiles(flags)) point("openat", path);
  return real<int (*)(int, const char*, int, ...)>("openat")(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  if (changesFiles(flags)) point("openat", path);
  return real<int (*)(int, const char*, int, ...)>("openat64")(folder, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
  point("creat", path);
  return real<int (*)(const char*, mode_t)>("creat")(path, mode);
}

FILE* fopen(const char* path, const char* mode) {
  if (changesFiles(mode)) point("fopen", path);
  return real<FILE* (*)(const char*, const char*)>("fopen")(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  if (changesFiles(mode)) point("fopen", path);
  return real<FILE* (*)(const char*, const char*)>("fopen64")(path, mode);
}

int mkstemp(char* pattern) {
  point("mkstemp", pattern);
  return real<int (*)(char*)>("mkstemp")(pattern);
}

int mkstemp64(char* pattern) {
  point("mkstemp", pattern);
  return real<int (*)(char*)>("mkstemp64")(pattern);
}

int mkostemp(char* pattern, int flags) {
  point("mkostemp", pattern);
  return real<int (*)(char*, int)>("mkostemp")(pattern, flags);
}

int rename(const char* from, const char* to) {
  point("rename", from, to);
  return real<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  point("renameat", from, to);
  return real<int (*)(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
  point("renameat2", from, to);
  return real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(fromFolder, from, toFolder, to,
                                                                                      flags);
}

int unlink(const char* path) {
  point("unlink", path);
  return real<int (*)(const char*)>("unlink")(path);
}

int unlinkat(int folder, const char* path, int flags) {
  point("unlinkat", path);
  return real<int (*)(int, const char*, int)>("unlinkat")(folder, path, flags);
}

int remove(const char* path) {
  point("remove", path);
  return real<int (*)(const char*)>("remove")(path);
}

int rmdir(const char* path) {
  point("rmdir", path);
  return real<int (*)(const char*)>("rmdir")(path);
}

int mkdir(const char* path, mode_t mode) {
  point("mkdir", path);
  return real<int (*)(const char*, mode_t)>("mkdir")(path, mode);
}

int mkdirat(int folder, const char* path, mode_t mode) {
  point("mkdirat", path);
  return real<int (*)(int, const char*, mode_t)>("mkdirat")(folder, path, mode);
}

int link(const char* from, const char* to) {
  point("link", from, to);
  return real<int (*)(const char*, const char*)>("link")(from, to);
}

int symlink(const char* from, const char* to) {
  point("symlink", from, to);
  return real<int (*)(const char*, const char*)>("symlink")(from, to);
}

int truncate(const char* path, off_t length) {
  point("truncate", path);
  return real<int (*)(const char*, off_t)>("truncate")(path, length);
}

}  // extern "C"
