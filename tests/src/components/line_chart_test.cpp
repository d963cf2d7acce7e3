/*
 * Checks how a line chart turns integer entries into points, layers and pixels, and how the curve
 * algorithm it can draw with places its control points. The chart tests build a chart of 390 by
 * 300, force its layout, then read its sublayers and paths or probe a snapshot. Two coordinate
 * systems meet here: data points are measured in the data layer, 220 high, while snapshot probes
 * use the whole view, where the same point lies 40 lower. In both, y grows downwards, so larger
 * values have smaller y.
 */
#include "src/components/line_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/graphics/shape_layer.h"
#include "platform/graphics/text_layer.h"
#include "platform/ui/rendering/snapshot.h"
#include "platform/ui/screen.h"
#include "src/base/dot_layer.h"
#include "src/components/curve_algorithm.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::CAShapeLayer;
using platform::CATextLayer;
using platform::CGPath;
using platform::CGPoint;
using testing_support::pixelAt;

// Labels follow the index, "D0", "D1" and so on, so a test can tell from a label which entry it
// belongs to.
std::vector<PointEntry> entries(const std::vector<std::int64_t>& values) {
  std::vector<PointEntry> result;
  for (std::size_t i = 0; i < values.size(); ++i) result.push_back({values[i], "D" + std::to_string(i)});
  return result;
}

// Picks the direct sublayers of one type and keeps their order. Lines and value texts share the
// grid layer, and labels and dots share the main layer, so the tests can index each kind by
// position only after this sorting.
template <typename T>
std::vector<std::shared_ptr<T>> sublayersOf(const platform::CALayer& layer) {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& sub : layer.sublayers()) {
    if (auto typed = std::dynamic_pointer_cast<T>(sub)) found.push_back(typed);
  }
  return found;
}

// Takes the last point of each path element, which is where that element ends; the control points
// of a curve come before it and are dropped. Elements without points, such as a closing one, are
// skipped. Straight and curved paths can thus be compared with the same entries.
std::vector<CGPoint> endPoints(const CGPath& path) {
  std::vector<CGPoint> points;
  for (const auto& element : path.elements()) {
    if (!element.points.empty()) points.push_back(element.points.back());
  }
  return points;
}

class LineChartTest : public testing_support::AppTest {
 protected:
  // Layout is forced here because the tests read layers and points at once, without waiting for a
  // display pass. A missing optional and an empty vector are different inputs, and both are passed
  // on as given.
  std::shared_ptr<LineChart> chartWith(std::optional<std::vector<PointEntry>> data, bool curved = false) {
    auto chart = std::make_shared<LineChart>(platform::CGRect{0, 0, 390, 300});
    chart->isCurved = curved;
    chart->setDataEntries(std::move(data));
    chart->layoutIfNeeded();
    return chart;
  }
};

// The pixel at a point of the chart's snapshot.
testing_support::Rgba at(const platform::UIImage& image, double x, double y) {
  // Probes are given in points but the image is stored in pixels: at a scale of 2, (150, 170)
  // reads pixel (300, 340).
  const double scale = platform::UIScreen::main().scale();
  return pixelAt(image, static_cast<std::size_t>(x * scale), static_cast<std::size_t>(y * scale));
}

// The dark blue-green of the gradient under the line.
bool isFill(const testing_support::Rgba& pixel) { return pixel.r < 60 && pixel.b > 100 && pixel.a == 255; }

// Coordinates come out of floating-point arithmetic, so they are compared within a tiny tolerance
// rather than exactly.
void expectPoint(CGPoint actual, CGPoint expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// On a lone segment the control points lie 30% and 70% along it: (3, 6) and (7, 14) between (0, 0)
// and (10, 20). At the inner point (10, 10) the controls on both sides, (7, 10) and (13, 10),
// share one line with it, so the two curves join without a corner.
TEST(CurveAlgorithmTest, ControlPointsLineUpThroughInnerPoints) {
  const auto segments = CurveAlgorithm::shared().controlPoints({{0, 0}, {10, 10}, {20, 0}});
  ASSERT_EQ(segments.size(), 2u);
  expectPoint(segments[0].controlPoint1, {3, 3});
  expectPoint(segments[0].controlPoint2, {7, 10});
  expectPoint(segments[1].controlPoint1, {13, 10});
  expectPoint(segments[1].controlPoint2, {17, 3});

  const auto single = CurveAlgorithm::shared().controlPoints({{0, 0}, {10, 20}});
  ASSERT_EQ(single.size(), 1u);
  expectPoint(single[0].controlPoint1, {3, 6});
  expectPoint(single[0].controlPoint2, {7, 14});
  EXPECT_TRUE(CurveAlgorithm::shared().controlPoints({{1, 1}}).empty());
}

TEST(CurveAlgorithmTest, ControlPointsBesideAPlateauAreLevelledSoTheCurveDoesNotRiseAboveIt) {
  const std::vector<CGPoint> climb{{0, 0}, {10, 10}, {20, 10}};
  const auto plain = CurveAlgorithm::shared().controlPoints(climb);
  // Guards the test itself: if plain smoothing stayed within the plateau, the comparison below
  // would prove nothing about holding it back.
  ASSERT_GT(plain[1].controlPoint1.y, 10) << "plain smoothing rises past the plateau";
  const auto held = CurveAlgorithm::shared().controlPointsWithoutOvershoot(climb);
  ASSERT_EQ(held.size(), 2u);
  expectPoint(held[0].controlPoint1, plain[0].controlPoint1);
  // Both controls beside (10, 10) move to y 10 and keep their x. Levelling only one would put a
  // corner into the curve at that point.
  expectPoint(held[0].controlPoint2, {plain[0].controlPoint2.x, 10});
  expectPoint(held[1].controlPoint1, {plain[1].controlPoint1.x, 10});
  expectPoint(held[1].controlPoint2, plain[1].controlPoint2);

  // Where smoothing keeps within the neighbours it is left as it is.
  const std::vector<CGPoint> peak{{0, 0}, {10, 10}, {20, 0}};
  const auto peakHeld = CurveAlgorithm::shared().controlPointsWithoutOvershoot(peak);
  const auto peakPlain = CurveAlgorithm::shared().controlPoints(peak);
  for (std::size_t i = 0; i < peakHeld.size(); ++i) {
    expectPoint(peakHeld[i].controlPoint1, peakPlain[i].controlPoint1);
    expectPoint(peakHeld[i].controlPoint2, peakPlain[i].controlPoint2);
  }
}

TEST_F(LineChartTest, ACurvedLineAndItsFillStayBetweenTheLowestAndHighestEntries) {
  const std::vector<std::vector<std::int64_t>> series{
      {0, 11, 11, 11, 11, 11, 11, 11}, {0, 11, 11, 0}, {11, 0, 0, 11}, {0, 11, 0, 11, 11, 3}, {5, 50, 20, 35}};
  for (const auto& values : series) {
    auto chart = chartWith(entries(values), true);
    const auto& points = *chart->dataPoints();
    // The highest entry has the smallest y, which is why std::min finds it and std::max finds the
    // lowest.
    platform::CGFloat highest = points.front().y, lowest = points.front().y;
    for (const CGPoint& p : points) {
      highest = std::min(highest, p.y);
      lowest = std::max(lowest, p.y);
    }
    const platform::CGRect plot = chart->dataLayer()->bounds();
    auto line = sublayersOf<CAShapeLayer>(*chart->dataLayer());
    auto mask = std::dynamic_pointer_cast<CAShapeLayer>(chart->gradientLayer()->mask);
    ASSERT_EQ(line.size(), 1u);
    ASSERT_TRUE(mask);
    // The mask also runs along the bottom edge of the plot, and still passes the check against the
    // lowest entry because the smallest value of a series lies on that edge.
    for (const platform::CGRect drawn : {line[0]->path->boundingBox(), mask->path->boundingBox()}) {
      EXPECT_GE(drawn.minY(), highest - 1e-6) << testing::PrintToString(values);
      EXPECT_LE(drawn.maxY(), lowest + 1e-6) << testing::PrintToString(values);
      EXPECT_GE(drawn.minY(), plot.minY()) << testing::PrintToString(values);
      EXPECT_LE(drawn.maxY(), plot.maxY() + 1e-6) << testing::PrintToString(values);
    }
  }
}

TEST_F(LineChartTest, PlacesEntriesAndLabelsTheGrid) {
  auto chart = chartWith(entries({10, 20, 30, 40, 50}));
  // The data layer is 300 - 80 high; the largest value sits 1/11 of it below the top.
  const auto& points = *chart->dataPoints();
  ASSERT_EQ(points.size(), 5u);
  // Entries stand 60 apart starting at x 40, so the fifth is at 40 + 4 x 60 = 280. The range 50 -
  // 10 = 40 is widened by a tenth to 44, which puts the value 50 at y 20. Five entries also give
  // the content width of 5 x 60 = 300.
  expectPoint(points[0], {40, 220});
  expectPoint(points[4], {280, 220 * (1 - 40.0 / 44)});
  EXPECT_EQ(chart->scrollView()->contentSize(), (platform::CGSize{300, 300}));

  const auto lines = sublayersOf<CAShapeLayer>(*chart->gridLayer());
  const auto values = sublayersOf<CATextLayer>(*chart->gridLayer());
  ASSERT_EQ(lines.size(), 5u);
  ASSERT_EQ(values.size(), 5u);
  EXPECT_TRUE(lines.front()->lineDashPattern.empty());
  EXPECT_TRUE(lines.back()->lineDashPattern.empty());
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(lines[i]->lineDashPattern, (std::vector<double>{4, 4}));
  EXPECT_EQ(values.front()->string, "54");  // 10 + trunc(1.1 x 40)
  EXPECT_EQ(values.back()->string, "10");

  const auto labels = sublayersOf<CATextLayer>(*chart->mainLayer());
  ASSERT_EQ(labels.size(), 5u);
  EXPECT_EQ(labels[2]->string, "D2");
  // The label is centred under its entry: 130 plus half of 60 is 160, the x of entry 2.
  EXPECT_EQ(labels[2]->frame, (platform::CGRect{130, 272, 60, 16}));
}

// Three entries get only the two outer grid lines, whereas four equal ones in a later test already
// get five. An empty vector leaves the grid and data layers without sublayers and the gradient
// without a mask; with no vector at all the points stay unset, yet the scroll view is still laid
// out to the full frame.
TEST_F(LineChartTest, FewEntriesGetTwoSolidGridLinesAndNoDataDrawsNothing) {
  auto few = chartWith(entries({3, 9, 4}));
  const auto lines = sublayersOf<CAShapeLayer>(*few->gridLayer());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0]->lineDashPattern.empty() && lines[1]->lineDashPattern.empty());

  auto empty = chartWith(std::vector<PointEntry>{});
  EXPECT_TRUE(empty->gridLayer()->sublayers().empty());
  EXPECT_TRUE(empty->dataLayer()->sublayers().empty());
  EXPECT_EQ(empty->gradientLayer()->mask, nullptr);

  auto none = chartWith(std::nullopt);
  EXPECT_EQ(none->scrollView()->frame(), (platform::CGRect{0, 0, 390, 300}));
  EXPECT_FALSE(none->dataPoints().has_value());
}

TEST_F(LineChartTest, GradientMaskFollowsTheLineDownToTheBottom) {
  for (const bool curved : {false, true}) {
    auto chart = chartWith(entries({5, 50, 20, 35}), curved);
    auto mask = std::dynamic_pointer_cast<CAShapeLayer>(chart->gradientLayer()->mask);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->fillColor, platform::UIColor::white());
    const auto& points = *chart->dataPoints();
    const auto outline = endPoints(*mask->path);
    // The outline starts on the bottom edge below the first entry, follows the line, drops to the
    // bottom below the last entry and returns to its start. With four entries the corners are at x
    // 40 and x 220.
    expectPoint(outline.front(), {points.front().x, 220});
    expectPoint(outline[outline.size() - 2], {points.back().x, 220});
    expectPoint(outline.back(), {points.front().x, 220});

    // The line and the fill pass through every entry, straight or curved.
    auto line = sublayersOf<CAShapeLayer>(*chart->dataLayer());
    ASSERT_EQ(line.size(), 1u);
    const auto drawn = endPoints(*line[0]->path);
    ASSERT_EQ(drawn.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      expectPoint(drawn[i], points[i]);
      // This search compares exactly, without the tolerance of expectPoint, so the mask has to
      // reuse the very points of the data and not recompute them.
      EXPECT_NE(std::find(outline.begin(), outline.end(), points[i]), outline.end());
    }
  }
}

// Equal values have no range to scale by: they lie on the bottom line, which reads their value,
// and the grid values above it count up without repeating.
TEST_F(LineChartTest, EqualValuesLieOnTheBottomLineUnderGridValuesThatDoNotRepeat) {
  // Grid values are listed from top to bottom. With no range of their own, equal values get a span
  // of 4: sevens read 11 down to 7 over five lines, and two zeros, with only two lines, read 4 and
  // 0.
  const struct {
    std::vector<std::int64_t> values;
    std::vector<std::string> gridValues;
  } cases[] = {{{0, 0, 0, 0, 0}, {"4", "3", "2", "1", "0"}},
               {{7, 7, 7, 7}, {"11", "10", "9", "8", "7"}},
               {{0, 0}, {"4", "0"}}};
  for (const auto& test : cases) {
    for (const bool curved : {false, true}) {
      auto flat = chartWith(entries(test.values), curved);
      for (const auto& p : *flat->dataPoints()) EXPECT_EQ(p.y, 220) << "curved " << curved;
      std::vector<std::string> gridValues;
      for (const auto& value : sublayersOf<CATextLayer>(*flat->gridLayer())) gridValues.push_back(value->string.value_or(""));
      EXPECT_EQ(gridValues, test.gridValues);

      // No band of fill anywhere above the line.
      auto image = platform::snapshotImage(*flat);
      // The line lies at 220 + 40 = 260 in the snapshot, so both probes are above it, the nearer
      // one by ten points.
      ASSERT_NE(image, nullptr);
      EXPECT_FALSE(isFill(at(*image, 150, 170))) << "curved " << curved << ": " << at(*image, 150, 170);
      EXPECT_FALSE(isFill(at(*image, 150, 250)));
    }
  }
}

TEST_F(LineChartTest, ASingleEntryIsAVisibleDot) {
  for (const bool curved : {false, true}) {
    auto lone = chartWith(entries({42}), curved);
    const CGPoint p = lone->dataPoints()->front();
    expectPoint(p, {40, 220});
    auto image = platform::snapshotImage(*lone);
    ASSERT_NE(image, nullptr);
    // On the bottom line, half of it above.
    EXPECT_TRUE(isFill(at(*image, p.x, p.y + 40 - 3))) << "curved " << curved << ": " << at(*image, p.x, p.y + 37);
    // Together the probes bound the dot: it reaches at least 3 above the bottom line, but neither
    // 20 sideways nor 20 up.
    EXPECT_EQ(at(*image, p.x + 20, p.y + 37), testing_support::kWhite) << "a dot, not a band";
    EXPECT_EQ(at(*image, p.x, p.y + 20), testing_support::kWhite);
  }
}

TEST_F(LineChartTest, RedrawReplacesDotsInsteadOfPilingThemUp) {
  auto chart = std::make_shared<LineChart>(platform::CGRect{0, 0, 390, 300});
  chart->showDots = true;
  chart->animateDots = true;
  chart->setDataEntries(entries({1, 5, 3}));
  chart->layoutIfNeeded();
  // Four entries replace three, so layers left over from the first draw would show up as seven
  // dots or seven labels.
  chart->setDataEntries(entries({1, 5, 3, 8}));
  chart->layoutIfNeeded();
  const auto dots = sublayersOf<DotCALayer>(*chart->mainLayer());
  ASSERT_EQ(dots.size(), 4u);
  EXPECT_EQ(sublayersOf<CATextLayer>(*chart->mainLayer()).size(), 4u);
  // Read after the second layout, because the new largest value 8 changes the scale and moves the
  // entry with value 5.
  const CGPoint p = (*chart->dataPoints())[1];
  // A dot 12 wide that starts 6 to the left of the entry is centred on it horizontally.
  EXPECT_EQ(dots[1]->frame, (platform::CGRect{p.x - 6, p.y + 60 - 24, 12, 12}));
  EXPECT_EQ(dots[1]->innerRadius, 8);
  EXPECT_NE(dots[1]->animation("opacity"), nullptr);
}

TEST_F(LineChartTest, SnapshotShowsTheGradientUnderTheLineOnly) {
  // The plateau runs from x 100 to x 280, so the probes at 190 hit its middle, midway between two
  // entries, where an overshooting curve would show.
  auto chart = chartWith(entries({0, 100, 100, 100, 100, 0}), true);
  auto image = platform::snapshotImage(*chart);
  ASSERT_NE(image, nullptr);
  // Under the plateau (top of the line at y = 60): the fill, dark blue-green.
  EXPECT_TRUE(isFill(at(*image, 190, 200))) << at(*image, 190, 200);
  // Above the line, clear of the grid lines: the white background.
  EXPECT_EQ(at(*image, 190, 50), testing_support::kWhite);
  // Left of the first entry nothing is filled.
  EXPECT_EQ(at(*image, 20, 200), testing_support::kWhite);
}

}  // namespace
}  // namespace app
