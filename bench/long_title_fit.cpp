// A title as long as the study server accepts (64,000 characters) drawn on one line of a label or a
// field, cut with an ellipsis: the time should grow with the length of the title, not its square.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/graphics/ellipsis_cut.h"
#include "platform/ui/label.h"
#include "platform/ui/rendering/text_drawing.h"

namespace {

std::string titleOfLength(std::size_t length) {
  const std::string words = "Flare on both wrists after gardening, itchy at night ";
  std::string title;
  while (title.size() < length) title += words;
  title.resize(length);
  return title;
}

platform::UIFont titleFont() { return *platform::UIFont::named("Roboto-Medium", 20); }

void LabelOnOneLine(benchmark::State& state) {
  platform::UILabel label;
  label.setFont(titleFont());
  label.setText(titleOfLength(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::labelLayout(label, {0, 0, 230, 28}));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(LabelOnOneLine)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

void FieldLine(benchmark::State& state) {
  const std::string title = titleOfLength(static_cast<std::size_t>(state.range(0)));
  const platform::UIFont font = titleFont();
  for (auto _ : state) benchmark::DoNotOptimize(platform::truncatedToFit(title, font, 230));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(FieldLine)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
