#pragma once

// The paired timing loop of the benchmarks that compare an app road with a bare-library baseline.
// Both sides run in every iteration, so both see the same machine load, and they take turns
// going first, so neither always finds the caches the other left warm or cold.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench_support {

struct PairedNames {
  std::string ours;              // names the app's side: "<ours>_<unit>" and "ratio_<ours>_to_<bare>"
  std::string bare = "bare";     // names the baseline's side
  double unitsPerSecond = 1e6;  // 1e3 for milliseconds
  std::string unit = "us";
};

template <typename Ours, typename Bare>
void runPaired(benchmark::State& state, const PairedNames& names, Ours&& ours, Bare&& bare) {
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{0}, bareTime{0};
  auto timed = [](auto& work, Clock::duration& total) {
    const auto start = Clock::now();
    work();
    total += Clock::now() - start;
  };
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      timed(ours, oursTime);
      timed(bare, bareTime);
    } else {
      timed(bare, bareTime);
      timed(ours, oursTime);
    }
    oursFirst = !oursFirst;
  }
  const double iterations = static_cast<double>(state.iterations());
  const double oursSeconds = std::chrono::duration<double>(oursTime).count();
  const double bareSeconds = std::chrono::duration<double>(bareTime).count();
  state.counters[names.ours + "_" + names.unit] = oursSeconds * names.unitsPerSecond / iterations;
  state.counters[names.bare + "_" + names.unit] = bareSeconds * names.unitsPerSecond / iterations;
  state.counters["ratio_" + names.ours + "_to_" + names.bare] = oursSeconds / bareSeconds;
}

}  // namespace bench_support
