// A year of daily values as a smoothed line chart (390 x 300 points at scale 3), and a quarter and
// half a year to see the time grow with the days (linear by the fit): set on the
// chart, laid out and its view tree drawn onto a cairo context, against the same picture drawn
// straight onto one cairo context with cairo alone (grid lines and their values, the curve, the gradient under
// it, the entry labels, in the same font). Stroking the points as a plain polyline is kept as a
// reference figure; it draws far less than the chart does.
#include <benchmark/benchmark.h>

#include <cairo/cairo.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/ui/rendering/view_tree_renderer.h"
#include "src/components/curve_algorithm.h"
#include "src/components/line_chart.h"

namespace {

constexpr double kWidth = 390;
constexpr double kHeight = 300;
constexpr double kScale = 3;
constexpr double kTop = app::LineChart::topSpace;
constexpr double kDrawnHeight = kHeight - app::LineChart::topSpace - app::LineChart::bottomSpace;

// Daily step counts with a weekly rhythm and fixed noise, so every run draws the same line.
std::vector<app::PointEntry> daysOfValues(std::int64_t days) {
  std::vector<app::PointEntry> entries;
  std::uint32_t seed = 2026;
  for (std::int64_t day = 0; day < days; ++day) {
    seed = seed * 1664525u + 1013904223u;
    const std::int64_t steps = 4000 + (day % 7) * 900 + static_cast<std::int64_t>(seed >> 20);
    entries.push_back({steps, std::to_string(day % 31 + 1)});
  }
  return entries;
}

// What the bare drawing needs, worked out once: it times the drawing alone.
struct Picture {
  std::vector<platform::CGPoint> points;  // in the chart's space
  std::vector<app::CurvedSegment> segments;
  std::vector<std::string> labels;
  std::vector<std::string> gridValues;  // top to bottom
};

Picture pictureOf(const std::vector<app::PointEntry>& entries, const std::vector<platform::CGPoint>& dataPoints) {
  Picture picture;
  for (const auto& p : dataPoints) picture.points.push_back({p.x, p.y + kTop});
  picture.segments = app::CurveAlgorithm::shared().controlPoints(picture.points);
  for (const auto& entry : entries) picture.labels.push_back(entry.label);
  const auto [low, high] = std::minmax_element(entries.begin(), entries.end());
  for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    const auto spread = static_cast<double>(high->value - low->value) * app::LineChart::topHorizontalLine;
    picture.gridValues.push_back(std::to_string(low->value + static_cast<std::int64_t>((1 - f) * spread)));
  }
  return picture;
}

void setRgb(cairo_t* cr, int r, int g, int b) { cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0); }

void addCurve(cairo_t* cr, const Picture& picture) {
  cairo_line_to(cr, picture.points.front().x, picture.points.front().y);
  for (std::size_t i = 0; i < picture.segments.size(); ++i) {
    const auto& s = picture.segments[i];
    const auto& to = picture.points[i + 1];
    cairo_curve_to(cr, s.controlPoint1.x, s.controlPoint1.y, s.controlPoint2.x, s.controlPoint2.y, to.x, to.y);
  }
}

// An opaque bitmap of the chart's size at the screen's scale, drawn in points.
cairo_t* newPicture() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth * kScale),
                                                        static_cast<int>(kHeight * kScale));
  cairo_t* cr = cairo_create(surface);
  cairo_surface_destroy(surface);
  cairo_scale(cr, kScale, kScale);
  return cr;
}

void finish(cairo_t* cr) {
  cairo_surface_t* surface = cairo_get_target(cr);
  cairo_surface_flush(surface);
  benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  cairo_destroy(cr);
}

// The app's road: entries set, the chart laid out and its view tree drawn onto the context.
void appChart(app::LineChart& chart, const std::vector<app::PointEntry>& entries) {
  chart.setDataEntries(entries);
  chart.layoutIfNeeded();
  cairo_t* cr = newPicture();
  {
    platform::CGContext context(cr);
    platform::ViewTreeRenderer(chart).render(*chart.layer(), context);
  }
  finish(cr);
}

void bareChart(const Picture& picture) {
  cairo_t* cr = newPicture();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The chart's font, found by fontconfig, placed unhinted as the app places its glyphs.
  cairo_select_font_face(cr, "Roboto", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  // Grid lines, dashed inside, with their values.
  cairo_set_line_width(cr, 0.5);
  cairo_set_font_size(cr, 12);
  for (std::size_t i = 0; i < picture.gridValues.size(); ++i) {
    const double y = kTop + kDrawnHeight * static_cast<double>(i) / 4;
    const double dash[] = {4, 4};
    cairo_set_dash(cr, dash, i == 0 || i == 4 ? 0 : 2, 0);
    setRgb(cr, 71, 138, 187);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, kWidth, y);
    cairo_stroke(cr);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    setRgb(cr, 128, 173, 206);
    cairo_move_to(cr, 4, y + extents.ascent);
    cairo_show_text(cr, picture.gridValues[i].c_str());
  }
  cairo_set_dash(cr, nullptr, 0, 0);

  // The line, then the entry labels centred under the entries.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1);
  cairo_new_path(cr);
  addCurve(cr, picture);
  cairo_stroke(cr);
  cairo_set_font_size(cr, 11);
  setRgb(cr, 128, 173, 206);
  cairo_font_extents_t extents;
  cairo_font_extents(cr, &extents);
  for (std::size_t i = 0; i < picture.labels.size(); ++i) {
    cairo_text_extents_t text;
    cairo_text_extents(cr, picture.labels[i].c_str(), &text);
    cairo_move_to(cr, static_cast<double>(i) * app::LineChart::lineGap + 10 + (60 - text.x_advance) / 2,
                  kHeight - 28 + extents.ascent);
    cairo_show_text(cr, picture.labels[i].c_str());
  }

  // The gradient, painted through the area under the curve.
  const double bottom = kTop + kDrawnHeight;
  cairo_new_path(cr);
  cairo_move_to(cr, picture.points.front().x, bottom);
  addCurve(cr, picture);
  cairo_line_to(cr, picture.points.back().x, bottom);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, kTop, 0, bottom);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 0x11 / 255.0, 0x56 / 255.0, 0x6D / 255.0);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0x1C / 255.0, 0x79 / 255.0, 0x93 / 255.0);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);
  finish(cr);
}

void plainPolyline(const Picture& picture) {
  cairo_t* cr = newPicture();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.07, 0.34, 0.43);
  cairo_set_line_width(cr, 1);
  for (const auto& p : picture.points) cairo_line_to(cr, p.x, p.y);
  cairo_stroke(cr);
  finish(cr);
}

// The time this thread spent on the processor. Wall time on a machine busy with other work
// counts the waits for a turn on a core, which fall unevenly on the two sides of a pair.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Each iteration times the three drawings back to back on this thread's processor time, so the
// ratios compare like with like however busy the machine is.
void BM_SmoothedLineChart(benchmark::State& state) {
  const auto entries = daysOfValues(state.range(0));
  auto chart = std::make_shared<app::LineChart>(platform::CGRect{0, 0, kWidth, kHeight});
  chart->isCurved = true;
  chart->setDataEntries(entries);
  chart->layoutIfNeeded();
  const Picture picture = pictureOf(entries, *chart->dataPoints());
  double ours = 0, bare = 0, polyline = 0;
  for (auto _ : state) {
    const double start = threadSeconds();
    appChart(*chart, entries);
    const double chartEnd = threadSeconds();
    bareChart(picture);
    const double bareEnd = threadSeconds();
    plainPolyline(picture);
    const double end = threadSeconds();
    ours += chartEnd - start;
    bare += bareEnd - chartEnd;
    polyline += end - bareEnd;
    state.SetIterationTime(chartEnd - start);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["chart_ms"] = ours * 1000 / n;
  state.counters["bare_chart_ms"] = bare * 1000 / n;
  state.counters["polyline_ms"] = polyline * 1000 / n;
  state.counters["ratio_chart_to_bare_chart"] = ours / bare;
  state.counters["ratio_chart_to_polyline"] = ours / polyline;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SmoothedLineChart)
    ->Arg(91)
    ->Arg(182)
    ->Arg(365)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
