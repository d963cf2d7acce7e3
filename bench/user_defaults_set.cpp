// Saving a small setting (as the side menu does on each opening) while a 20 MB photograph is
// stored in the preferences, against the same setting with nothing large stored. Each sample
// times the `set` call, then the end of the main loop's turn, where the save it caused runs;
// wall-clock time, since the save waits on the disk. The counters give the medians of the call
// ("set_"), of the call and its save together ("saved_") and their ratios, photograph to plain.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/data_folder.h"
#include "platform/foundation/app_folders.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"

namespace {

constexpr std::size_t kPhotographBytes = 20 << 20;

// A store as a signed-in participant's looks, with the photograph or without it.
void fillStore(const std::filesystem::path& root, bool withPhotograph) {
  platform::AppFolders::setDataRoot(root);
  platform::UserDefaults::resetStandard();
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(true, "loggedIn");
  defaults.set(4711, "userId");
  defaults.set("Ada Lovelace", "userName");
  defaults.set("12", "studySelected");
  if (withPhotograph) defaults.set(bench_support::photographBytes(kPhotographBytes), "affectedImg");
  defaults.synchronize();
}

// Opens the store of `root` as a start would, untimed.
void open(const std::filesystem::path& root) {
  platform::AppFolders::setDataRoot(root);
  platform::UserDefaults::resetStandard();
  platform::UserDefaults::standard().boolForKey("loggedIn");
}

struct Sample {
  double set;
  double saved;
};

Sample timedSet(bool value) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  platform::UserDefaults::standard().set(value, "SIDE_BAR_OPEN");
  const auto set = Clock::now();
  platform::RunLoop::main().runUntilIdle();
  const auto saved = Clock::now();
  return {std::chrono::duration<double, std::milli>(set - start).count(),
          std::chrono::duration<double, std::milli>(saved - start).count()};
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

void BM_SmallSetWithAPhotographStored(benchmark::State& state) {
  bench_support::DataFolder photo("photo"), plain("plain");
  fillStore(photo.path(), true);
  fillStore(plain.path(), false);
  std::vector<double> photoSet, photoSaved, plainSet, plainSaved;
  bool value = false;
  const auto sample = [&value](std::vector<double>& set, std::vector<double>& saved) {
    const Sample timed = timedSet(value = !value);
    set.push_back(timed.set);
    saved.push_back(timed.saved);
  };
  for (auto _ : state) {
    // Several sets per opening, as a session makes them; the two stores take turns.
    open(photo.path());
    for (int i = 0; i < 5; ++i) sample(photoSet, photoSaved);
    open(plain.path());
    for (int i = 0; i < 5; ++i) sample(plainSet, plainSaved);
  }
  state.counters["set_photo_ms"] = median(photoSet);
  state.counters["set_plain_ms"] = median(plainSet);
  state.counters["ratio_set_photo_to_plain"] = median(photoSet) / median(plainSet);
  state.counters["saved_photo_ms"] = median(photoSaved);
  state.counters["saved_plain_ms"] = median(plainSaved);
  state.counters["ratio_saved_photo_to_plain"] = median(photoSaved) / median(plainSaved);
}
BENCHMARK(BM_SmallSetWithAPhotographStored)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
