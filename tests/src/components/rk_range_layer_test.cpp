#include "src/components/rk_range_layer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/ui/screen.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::UIColor;

std::shared_ptr<RKRangeMarkerType> style(float scale, platform::CGSize size, bool labels,
                                         UIColor color = UIColor::white()) {
  auto type = std::make_shared<RKRangeMarkerType>(color, size, scale);
  type->labelVisible = labels;
  return type;
}

std::shared_ptr<RKRangeLayer> layerOver(RKRange<float> range,
                                        std::vector<std::shared_ptr<RKRangeMarkerType>> types,
                                        platform::CGRect frame = {0, 0, 300, 40}) {
  auto layer = std::make_shared<RKRangeLayer>();
  layer->setRange(range);
  layer->markerTypes = std::move(types);
  layer->setFrame(frame);
  return layer;
}

std::vector<float> valuesOf(const std::vector<RKRangeMarker>& markers) {
  std::vector<float> values;
  for (const auto& m : markers) values.push_back(m.value);
  return values;
}

class RKRangeLayerTest : public testing_support::AppTest {};

TEST_F(RKRangeLayerTest, CoarseTicksReplaceFineOnesAndCarryLabels) {
  auto fine = style(1, {1, 20}, false);
  auto coarse = style(5, {2, 20}, true);
  auto layer = layerOver({0, 10}, {coarse, fine});
  const auto& markers = layer->markers();
  ASSERT_EQ(markers.size(), 11u);
  EXPECT_EQ(valuesOf(markers), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  for (const auto& m : markers) {
    const bool onFive = static_cast<int>(m.value) % 5 == 0;
    EXPECT_TRUE(m.type == (onFive ? coarse : fine)) << m.value;
    EXPECT_EQ(m.alignment, RKMarkerVerticalAlignment::top);
    EXPECT_EQ(m.textAlignment, RKMarkerVerticalAlignment::bottom);
  }
  EXPECT_EQ(markers[0].text, "0.0");
  EXPECT_EQ(markers[5].text, "5.0");
  EXPECT_EQ(markers[10].text, "10.0");
  EXPECT_EQ(markers[5].description(), "value: 5.0  text: 5.0");

  // The same range written backwards gives the same ticks.
  auto mirrored = layerOver({10, -10}, {coarse, fine});
  EXPECT_EQ(valuesOf(mirrored->markers()), valuesOf(markers));
}

TEST_F(RKRangeLayerTest, TicksStopAtTheLastStepWithinTheRange) {
  EXPECT_EQ(valuesOf(layerOver({0, 10}, {style(3, {1, 10}, false)})->markers()),
            (std::vector<float>{0, 3, 6, 9}));
  EXPECT_TRUE(layerOver({0, 10}, {})->markers().empty());
  EXPECT_TRUE(layerOver({0, 10}, {style(1, {1, 10}, false)}, {0, 0, 0, 40})->markers().empty());

  // Of two styles with one scale the later wins.
  auto first = style(2, {1, 10}, false);
  auto second = style(2, {3, 10}, false);
  auto layer = layerOver({0, 4}, {first, second});
  for (const auto& m : layer->markers()) EXPECT_TRUE(m.type == second) << m.value;
}

TEST_F(RKRangeLayerTest, TicksStayBoundedForHugeRangesAndBadScales) {
  // From 2^24 on, adding 1 leaves a float where it is: the ticks end at the last value reached.
  const auto high = valuesOf(layerOver({16777200, 100}, {style(1, {1, 10}, false)})->markers());
  ASSERT_EQ(high.size(), 17u);
  EXPECT_EQ(high.back(), 16777216.0f);

  // Ten million fine ticks are too dense to draw: only the coarse style is built.
  auto coarse = style(1e6f, {2, 10}, true);
  auto longRange = layerOver({0, 1e7f}, {style(1, {1, 10}, false), coarse})->markers();
  ASSERT_EQ(longRange.size(), 11u);
  for (const auto& m : longRange) EXPECT_TRUE(m.type == coarse) << m.value;

  // A step that is not a positive number builds nothing instead of looping for ever.
  for (const float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_TRUE(layerOver({0, 10}, {style(scale, {1, 10}, false)})->markers().empty()) << scale;
  }
}

TEST_F(RKRangeLayerTest, OverridesIncludeTheirBoundsAndTheFirstEntryWins) {
  auto layer = layerOver({0, 100}, {style(1, {1, 10}, false)});
  layer->colorOverrides = RKColorOverrides{{{0, 50}, UIColor::red()}, {{40, 20}, UIColor::blue()}};
  EXPECT_EQ(layer->overrideColor(0), UIColor::red());
  EXPECT_EQ(layer->overrideColor(50), UIColor::red());
  EXPECT_EQ(layer->overrideColor(55), UIColor::blue());
  EXPECT_EQ(layer->overrideColor(61), std::nullopt);
}

TEST_F(RKRangeLayerTest, SameFrameNeitherRebuildsNorRedraws) {
  auto layer = layerOver({0, 10}, {style(1, {1, 10}, false)});
  layer->displayIfNeeded();
  EXPECT_FALSE(layer->needsDisplay());
  layer->markerTypes = {style(5, {1, 10}, false)};
  layer->setFrame(layer->frame);
  EXPECT_FALSE(layer->needsDisplay());
  EXPECT_EQ(layer->markers().size(), 11u);
  layer->setFrame({0, 0, 320, 40});
  EXPECT_TRUE(layer->needsDisplay());
  EXPECT_EQ(layer->markers().size(), 3u);
}

// Reads the rendered bitmap at a point of the layer.
testing_support::Rgba contentAt(const RKRangeLayer& layer, double x, double y) {
  const double scale = platform::UIScreen::main().scale();
  const std::uint8_t* p =
      layer.contents->pixel(static_cast<std::size_t>(x * scale), static_cast<std::size_t>(y * scale));
  return {p[0], p[1], p[2], p[3]};
}

TEST_F(RKRangeLayerTest, HorizontalTicksSitTwelvePointsApartFromThirtyIn) {
  auto layer = layerOver({0, 105}, {style(1, {2, 20}, false, UIColor::red())}, {0, 0, 1260, 40});
  layer->colorOverrides = RKColorOverrides{{{10, 0}, UIColor::blue()}};
  layer->display();
  ASSERT_NE(layer->contents, nullptr);
  EXPECT_EQ(layer->contents->width(), 1260u * 3);
  // Value v at 30 + 12 v, hanging from the top edge, 20 points long.
  EXPECT_EQ(contentAt(*layer, 30, 5), testing_support::kRed);
  EXPECT_EQ(contentAt(*layer, 30 + 12 * 7, 19), testing_support::kRed);
  EXPECT_EQ(contentAt(*layer, 30 + 12 * 10, 5), testing_support::kBlue);
  EXPECT_EQ(contentAt(*layer, 30 + 12 * 7 + 6, 5), testing_support::kClear);
  EXPECT_EQ(contentAt(*layer, 30 + 12 * 7, 25), testing_support::kClear);
  // 105 is past the right edge; its label is not drawn anywhere visible, and 102 is the last tick.
  EXPECT_EQ(contentAt(*layer, 30 + 12 * 102, 5), testing_support::kRed);
}

TEST_F(RKRangeLayerTest, VerticalTicksGrowUpwardsFromThirtyAboveTheBottom) {
  auto layer = std::make_shared<RKRangeLayer>();
  layer->direction = RKLayerDirection::vertical;
  layer->setRange({0, 10});
  layer->markerTypes = {style(1, {2, 20}, false, UIColor::red())};
  layer->setFrame({0, 0, 40, 300});
  layer->display();
  // Ten units over 300 points: value v at 300 - 30 - 30 v, the tick running across from the left.
  EXPECT_EQ(contentAt(*layer, 5, 270), testing_support::kRed);
  EXPECT_EQ(contentAt(*layer, 15, 240), testing_support::kRed);
  EXPECT_EQ(contentAt(*layer, 5, 255), testing_support::kClear);
}

}  // namespace
}  // namespace app
