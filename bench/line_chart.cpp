// Laying out and drawing a year of daily values as a smoothed line chart (390 x 300 points at
// scale 3) against stroking the same points as a plain polyline with cairo, and against the same
// chart with straight segments, which isolates what the smoothing itself costs.
#include <benchmark/benchmark.h>

#include <cairo/cairo.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/rendering/snapshot.h"
#include "src/components/line_chart.h"

namespace {

constexpr int kDays = 365;
constexpr double kWidth = 390;
constexpr double kHeight = 300;
constexpr double kScale = 3;

// Daily step counts with a weekly rhythm and fixed noise, so every run draws the same line.
std::vector<app::PointEntry> year() {
  std::vector<app::PointEntry> entries;
  std::uint32_t seed = 2026;
  for (int day = 0; day < kDays; ++day) {
    seed = seed * 1664525u + 1013904223u;
    const std::int64_t steps = 4000 + (day % 7) * 900 + static_cast<std::int64_t>(seed >> 20);
    entries.push_back({steps, std::to_string(day % 31 + 1)});
  }
  return entries;
}

void plainPolyline(const std::vector<platform::CGPoint>& points, double top) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth * kScale),
                                                        static_cast<int>(kHeight * kScale));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kScale, kScale);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.07, 0.34, 0.43);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, points.front().x, points.front().y + top);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y + top);
  cairo_stroke(cr);
  cairo_surface_flush(surface);
  benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each iteration times both drawings back to back, so the ratio compares like with like.
void BM_SmoothedLineChart365(benchmark::State& state) {
  const auto entries = year();
  auto chart = std::make_shared<app::LineChart>(platform::CGRect{0, 0, kWidth, kHeight});
  chart->isCurved = true;
  auto straight = std::make_shared<app::LineChart>(platform::CGRect{0, 0, kWidth, kHeight});
  double ours = 0, plain = 0, unsmoothed = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    chart->setDataEntries(entries);
    auto image = platform::snapshotImage(*chart);
    const auto middle = std::chrono::steady_clock::now();
    plainPolyline(*chart->dataPoints(), app::LineChart::topSpace);
    const auto polylineEnd = std::chrono::steady_clock::now();
    straight->setDataEntries(entries);
    auto straightImage = platform::snapshotImage(*straight);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(image.get());
    benchmark::DoNotOptimize(straightImage.get());
    ours += seconds(middle - start);
    plain += seconds(polylineEnd - middle);
    unsmoothed += seconds(end - polylineEnd);
    state.SetIterationTime(seconds(middle - start));
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["chart_ms"] = ours * 1000 / n;
  state.counters["polyline_ms"] = plain * 1000 / n;
  state.counters["straight_chart_ms"] = unsmoothed * 1000 / n;
  state.counters["ratio_chart_to_polyline"] = ours / plain;
  state.counters["ratio_chart_to_straight_chart"] = ours / unsmoothed;
}
BENCHMARK(BM_SmoothedLineChart365)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
