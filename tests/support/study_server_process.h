#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// velm-study-server as a process of its own on a free loopback port, for the tests that need a
// real restart or a real crash. Its console goes to console.log in its data folder.
class StudyServerProcess {
 public:
  StudyServerProcess(std::filesystem::path program, std::filesystem::path dataDir, std::vector<std::string> options);
  ~StudyServerProcess();
  StudyServerProcess(const StudyServerProcess&) = delete;
  StudyServerProcess& operator=(const StudyServerProcess&) = delete;

  // Starts it and waits until it answers; false when it ended first (or hung).
  bool start();
  // From the next start, no file the process writes may grow past `bytes` (`ulimit -f`).
  void limitFileSize(std::uint64_t bytes) { fileSizeLimit_ = bytes; }
  // Whether the process is still running.
  bool running();
  // SIGTERM and wait (a clean stop), or SIGKILL and wait (a crash).
  void stop();
  void kill();
  int port() const { return port_; }
  // The running process's id, for what its /proc folder tells of it.
  pid_t pid() const { return pid_; }
  // The running process's resident memory in bytes, as its /proc status tells it (VmRSS).
  std::size_t residentBytes() const;
  std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string console() const;

 private:
  void signalAndWait(int signal);
  std::filesystem::path program_;
  std::filesystem::path dataDir_;
  std::vector<std::string> options_;
  std::optional<std::uint64_t> fileSizeLimit_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The program beside the test binaries, named at build time.
std::filesystem::path studyServerProgram();

// A program to hand `StudyServerProcess` in place of the server: it starts the server with its data
// folder on a file system of its own of `size` ("3m", "640k"), a tmpfs mounted in a user namespace
// of its own, after `prepare` (shell words run there first, "$4" the folder). Written into `folder`;
// none where no such mount can be made here.
std::optional<std::filesystem::path> smallDiskWrapper(const std::filesystem::path& folder, const std::string& size,
                                                      const std::string& prepare = "");

}  // namespace testing_support
