// The aggregation of a manual thirty-day sync: step and sleep samples already in memory, plus
// 31 activity summaries, split into local days and merged. Queries are not part of it. The
// sample counts 10k, 100k and 1M show how the time grows with the samples.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/foundation/calendar.h"
#include "platform/foundation/device.h"
#include "platform/health/health_store.h"
#include "src/health/health_day_aggregator.h"

namespace {

using platform::Date;

constexpr double day = 86400;
constexpr double lastMidnight = 1709856000;  // 2024-03-08 00:00 UTC
constexpr double firstMidnight = lastMidnight - 30 * day;

struct Samples {
  std::vector<platform::HKQuantitySample> steps;
  std::vector<platform::HKCategorySample> sleep;
  std::vector<platform::HKActivitySummary> summaries;
};

// Half steps of up to 20 minutes, half sleep of up to 2 hours, anywhere in the thirty days.
Samples makeSamples(std::int64_t count) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> when(firstMidnight - day, lastMidnight + day);
  std::uniform_real_distribution<double> stepLength(0, 1200);
  std::uniform_real_distribution<double> sleepLength(60, 7200);
  const char* kinds[] = {"In Bed", "Asleep Core", "Asleep Deep", "Awake"};
  Samples samples;
  for (std::int64_t i = 0; i < count / 2; ++i) {
    const double start = when(random);
    samples.steps.push_back({Date(start), Date(start + stepLength(random)), 50});
  }
  for (std::int64_t i = 0; i < count - count / 2; ++i) {
    const double start = when(random);
    samples.sleep.push_back({Date(start), Date(start + sleepLength(random)), kinds[i % 4]});
  }
  for (int d = 7; d <= 7 + 30; ++d) {  // 2024-02-07 to 2024-03-08
    platform::HKActivitySummary summary;
    summary.day.year = 2024;
    summary.day.month = d <= 29 ? 2 : 3;
    summary.day.day = d <= 29 ? d : d - 29;
    summary.activeEnergyBurned = 400;
    samples.summaries.push_back(summary);
  }
  return samples;
}

void ManualSyncAggregation(benchmark::State& state) {
  platform::Device device = platform::Device::current();
  device.timeZoneIdentifier = "UTC";
  platform::Device::set(device);
  const auto samples = makeSamples(state.range(0));
  const auto calendar = platform::Calendar::current();
  for (auto _ : state) {
    app::HealthDayAggregator days(calendar, Date(firstMidnight), Date(lastMidnight + day));
    days.addSleep(samples.sleep);
    days.addSteps(samples.steps);
    days.addActivitySummaries(samples.summaries);
    benchmark::DoNotOptimize(days.records());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ManualSyncAggregation)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
