// A start of the program to its first screen and out, with a 20 MB photograph stored in the
// preferences, against the same start without it: the program runs a script with no commands.
// Wall-clock time and peak memory (the child's largest resident size) of each start; the two
// take turns. The counters give the medians and "ratio_photo_to_plain_time" and "..._memory".
// The child is spawned sharing this process's memory until it runs the program, and the kernel
// counts this process's peak into the child's: so this process trims and starts its peak over
// before each start, and "bench_resident_MB" is the floor every peak figure sits on.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/data_folder.h"
#include "platform/foundation/app_folders.h"
#include "platform/foundation/user_defaults.h"

extern char** environ;

namespace {

constexpr std::size_t kPhotographBytes = 20 << 20;

void fillStore(const std::filesystem::path& root, bool withPhotograph) {
  platform::AppFolders::setDataRoot(root);
  platform::UserDefaults::resetStandard();
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(false, "loggedIn");
  defaults.set(true, "AppleHealth");
  defaults.set(false, "SIDE_BAR_OPEN");
  if (withPhotograph) defaults.set(bench_support::photographBytes(kPhotographBytes), "affectedImg");
  defaults.synchronize();
}

struct Start {
  double milliseconds;
  double peakMegabytes;
};

Start startProgram(const std::filesystem::path& root, const std::string& script) {
  const std::string dataDir = "VELM_DATA_DIR=" + root.string();
  std::vector<char*> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::string_view(*variable).starts_with("VELM_DATA_DIR=")) continue;
    environment.push_back(*variable);
  }
  environment.push_back(const_cast<char*>(dataDir.c_str()));
  environment.push_back(nullptr);
  std::string program = VELM_PROGRAM_PATH, option = "--script", file = script;
  char* arguments[] = {program.data(), option.data(), file.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data()) != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the program failed");
  return {elapsed, static_cast<double>(usage.ru_maxrss) / 1024};
}

double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  double kilobytes = 0;
  while (status >> key) {
    if (key == "VmRSS:" && status >> kilobytes) return kilobytes / 1024;
  }
  return 0;
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

void BM_StartWithAPhotographStored(benchmark::State& state) {
  bench_support::DataFolder photo("start-photo"), plain("start-plain");
  fillStore(photo.path(), true);
  fillStore(plain.path(), false);
  const auto script = photo.path() / "session.txt";
  std::ofstream(script) << "";
  // The first start of each may move what the store holds; starts after it are what a
  // participant sees every day.
  startProgram(photo.path(), script);
  startProgram(plain.path(), script);
  std::vector<double> photoTime, plainTime, photoMemory, plainMemory;
  for (auto _ : state) {
    const Start withPhoto = startProgram(photo.path(), script);
    const Start without = startProgram(plain.path(), script);
    photoTime.push_back(withPhoto.milliseconds);
    photoMemory.push_back(withPhoto.peakMegabytes);
    plainTime.push_back(without.milliseconds);
    plainMemory.push_back(without.peakMegabytes);
  }
  state.counters["photo_ms"] = median(photoTime);
  state.counters["plain_ms"] = median(plainTime);
  state.counters["photo_peak_MB"] = median(photoMemory);
  state.counters["plain_peak_MB"] = median(plainMemory);
  state.counters["bench_resident_MB"] = residentMegabytes();
  state.counters["ratio_photo_to_plain_time"] = median(photoTime) / median(plainTime);
  state.counters["ratio_photo_to_plain_memory"] = median(photoMemory) / median(plainMemory);
}
BENCHMARK(BM_StartWithAPhotographStored)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
