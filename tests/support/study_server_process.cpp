/*
 * Runs the server as a child process and steers it by signals and its console log. Starting it
 * forks, sends the child's output to the log and polls that log for the port, which the system
 * picks because port 0 is asked for. A positive pid_ marks a child not yet reaped; the method that
 * reaps it sets pid_ to -1, so no later signal can reach a reused id. A separate helper writes a
 * shell script that stands in for the server and gives it a small disk.
 */
#include "tests/support/study_server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace testing_support {

StudyServerProcess::StudyServerProcess(std::filesystem::path program, std::filesystem::path dataDir,
                                       std::vector<std::string> options)
    : program_(std::move(program)), dataDir_(std::move(dataDir)), options_(std::move(options)) {}

StudyServerProcess::~StudyServerProcess() { stop(); }

bool StudyServerProcess::start() {
  std::filesystem::create_directories(dataDir_);
  const auto log = dataDir_ / "console.log";
  // An old log still names the earlier port, and the poll below could match it before the child
  // truncates the file.
  std::filesystem::remove(log);
  // The order matters to the small-disk wrapper: it takes these four arguments as $1 to $4 and the
  // first of the options as the program to run.
  std::vector<std::string> arguments{program_.string(), "--port", "0", "--data-dir", dataDir_.string()};
  arguments.insert(arguments.end(), options_.begin(), options_.end());
  pid_ = fork();
  if (pid_ == 0) {
    // Set in the child, the limit survives execv and leaves the test process its own.
    if (fileSizeLimit_) {
      const rlimit limit{*fileSizeLimit_, *fileSizeLimit_};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and buffered output the child copied from the test process.
    _exit(127);
  }
  // The first console line names the port it answers on; a server that neither answers nor ends
  // within ten minutes, far beyond the slowest start, has hung.
  static const std::regex answering(R"(answers on http://127\.0\.0\.1:([0-9]+)/)");
  const auto hung = std::chrono::steady_clock::now() + std::chrono::minutes(10);
  while (std::chrono::steady_clock::now() < hung) {
    std::smatch match;
    const std::string text = console();
    if (std::regex_search(text, match, answering)) {
      port_ = std::stoi(match[1].str());
      return true;
    }
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // pid_ stays set after a hang, so stop or the destructor still ends the child.
  return false;
}

bool StudyServerProcess::running() {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, nullptr, WNOHANG) != pid_) return true;
  pid_ = -1;
  return false;
}

void StudyServerProcess::stop() { signalAndWait(SIGTERM); }

void StudyServerProcess::kill() { signalAndWait(SIGKILL); }

void StudyServerProcess::signalAndWait(int signal) {
  // The guard matters: kill with -1 would signal all processes this user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, signal);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// Skips line by line to the key; "VmRSS: 2048 kB" gives 2097152, and a status file that cannot be
// opened gives 0.
std::size_t StudyServerProcess::residentBytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string key;
  std::size_t kibibytes = 0;
  while (status >> key) {
    if (key == "VmRSS:" && status >> kibibytes) return kibibytes * 1024;
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

std::string StudyServerProcess::console() const {
  std::ifstream in(dataDir_ / "console.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path studyServerProgram() { return VELM_STUDY_SERVER_PROGRAM; }

std::optional<std::filesystem::path> smallDiskWrapper(const std::filesystem::path& folder, const std::string& size,
                                                      const std::string& prepare) {
  // The probe tries a real mount, which vanishes with its namespace when the shell ends.
  const std::string probe =
      "unshare --user --map-root-user --mount sh -c 'mount -t tmpfs -o size=1m velm " + folder.string() + "' 2>/dev/null";
  if (std::system(probe.c_str()) != 0) return std::nullopt;
  const std::filesystem::path wrapper = folder / "small-disk";
  // The inner sh gets the program as $0 and the server's arguments from $1 on, so "$4" is the data
  // folder in both shells. A command in `prepare` must bring its own closing separator, because
  // exec follows it directly.
  std::ofstream(wrapper) << "#!/bin/sh\n"
                            "port_option=$1 port=$2 folder_option=$3 folder=$4 program=$5\n"
                            "shift 5\n"
                            "exec unshare --user --map-root-user --mount sh -c "
                            "'mount -t tmpfs -o size="
                         << size << " velm \"$4\" && " << prepare
                         << " exec \"$0\" \"$@\"' "
                            "\"$program\" \"$port_option\" \"$port\" \"$folder_option\" \"$folder\" \"$@\"\n";
  std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
  return wrapper;
}

}  // namespace testing_support
