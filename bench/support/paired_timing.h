#pragma once

// The paired timing loop of the benchmarks that compare an app road with a bare-library baseline.
// Both sides run in every iteration, so both see the same machine load, and they take turns
// going first, so neither always finds the caches the other left warm or cold. Work that runs
// on the calling thread alone is timed by that thread's CPU clock, which other processes on a
// busy machine do not stretch; work that waits on other threads or the network by the wall clock.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <string>

namespace bench_support {

struct PairedNames {
  std::string ours;             // names the app's side: "<ours>_<unit>" and "ratio_<ours>_to_<bare>"
  std::string bare = "bare";    // names the baseline's side
  double unitsPerSecond = 1e6;  // 1e3 for milliseconds
  std::string unit = "us";
  bool threadCpuTime = false;
};

inline double secondsNow(bool threadCpuTime) {
  if (!threadCpuTime) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Ours, typename Bare>
void runPaired(benchmark::State& state, const PairedNames& names, Ours&& ours, Bare&& bare) {
  double oursSeconds = 0, bareSeconds = 0;
  auto timed = [&names](auto& work, double& total) {
    const double start = secondsNow(names.threadCpuTime);
    work();
    total += secondsNow(names.threadCpuTime) - start;
  };
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      timed(ours, oursSeconds);
      timed(bare, bareSeconds);
    } else {
      timed(bare, bareSeconds);
      timed(ours, oursSeconds);
    }
    oursFirst = !oursFirst;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters[names.ours + "_" + names.unit] = oursSeconds * names.unitsPerSecond / iterations;
  state.counters[names.bare + "_" + names.unit] = bareSeconds * names.unitsPerSecond / iterations;
  state.counters["ratio_" + names.ours + "_to_" + names.bare] = oursSeconds / bareSeconds;
}

}  // namespace bench_support
