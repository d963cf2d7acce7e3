// Reading a phone's health export: a sound one of many records, and a hostile one of nothing but
// '<' before a single '>'. Both should grow in step with their size (the hostile text at 50k,
// 200k and 800k characters), never with its square.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/health/health_export.h"

namespace {

std::string soundExport(std::int64_t records) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HealthData locale=\"en_US\">\n";
  for (std::int64_t i = 0; i < records; ++i) {
    text += " <Record type=\"HKQuantityTypeIdentifierStepCount\" sourceName=\"Phone\" unit=\"count\" "
            "startDate=\"2024-03-05 10:00:00 +0100\" endDate=\"2024-03-05 10:10:00 +0100\" value=\"" +
            std::to_string(i % 500) + "\"/>\n";
  }
  return text + "</HealthData>\n";
}

void soundRecords(benchmark::State& state) {
  const std::string text = soundExport(state.range(0));
  for (auto _ : state) {
    platform::HealthExport exported;
    platform::readHealthExport(text, exported);
    benchmark::DoNotOptimize(exported.steps.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(soundRecords)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void openingBracketsOnly(benchmark::State& state) {
  const std::string text = std::string(static_cast<std::size_t>(state.range(0)), '<') + ">";
  for (auto _ : state) {
    platform::HealthExport exported;
    platform::readHealthExport(text, exported);
    benchmark::DoNotOptimize(exported.skippedRecords);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(openingBracketsOnly)->Arg(50'000)->Arg(200'000)->Arg(800'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
