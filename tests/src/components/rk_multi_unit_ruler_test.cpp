#include "src/components/rk_multi_unit_ruler.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/rendering/snapshot.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::Dimension;
using platform::Measurement;
using platform::RunLoop;
using platform::UnitMass;

std::shared_ptr<RKRangeMarkerType> tick(float scale, platform::CGSize size) {
  return std::make_shared<RKRangeMarkerType>(platform::UIColor::white(), size, scale);
}

// Kilograms (ticks every 1 and 5, 0 to 105) and pounds (every 1, 0 to 230); a segment may be
// left without a unit.
class MassSource : public RKMultiUnitRulerDataSource {
 public:
  MassSource() {
    auto kg = std::make_shared<RKSegmentUnit>("kg", UnitMass::kilograms(), nullptr);
    kg->markerTypes = {tick(1, {1, 20}), tick(5, {2, 30})};
    auto lb = std::make_shared<RKSegmentUnit>("lb", UnitMass::pounds(), nullptr);
    lb->markerTypes = {tick(1, {1, 20})};
    units = {kg, lb};
  }
  std::shared_ptr<RKSegmentUnit> segmentUnit(int index) override { return units.at(static_cast<std::size_t>(index)); }
  RKRange<float> valueRange(const Dimension& unit) override {
    return unit == UnitMass::kilograms() ? RKRange<float>{0, 105} : RKRange<float>{0, 230};
  }
  int segmentCount() const override { return static_cast<int>(units.size()); }
  std::shared_ptr<RKSegmentUnitControlStyle> controlStyle(const Dimension&) override {
    auto style = std::make_shared<RKSegmentUnitControlStyle>();
    style->scrollViewBackgroundColor = platform::UIColor::black();
    return style;
  }
  std::vector<std::shared_ptr<RKSegmentUnit>> units;
};

class Listener : public RKMultiUnitRulerDelegate {
 public:
  void measurementDidChange(const Measurement& measurement) override { reported.push_back(measurement); }
  std::vector<Measurement> reported;
};

class RKMultiUnitRulerTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    useTestClock();
    window = std::make_shared<platform::UIWindow>();
    window->makeKeyAndVisible();
    ruler = std::make_shared<RKMultiUnitRuler>(platform::CGRect{0, 0, 320, 140});
    window->addSubview(ruler);
    ruler->delegate = listener;
  }
  void build() {
    ruler->setDataSource(source);
    settle();
  }
  void settle() {
    ruler->setNeedsLayout();
    ruler->layoutIfNeeded();
    RunLoop::main().runFor(0.3);
  }
  std::string boxText(int index) const {
    return ruler->textViews()[static_cast<std::size_t>(index)]->textField()->text().value_or("");
  }
  void scrollTo(float value) {
    auto& scroll = *ruler->scrollViews()[0];
    scroll.scrollView()->simulateScroll(scroll.offsetForValue(value));
  }

  std::shared_ptr<platform::UIWindow> window;
  std::shared_ptr<MassSource> source = std::make_shared<MassSource>();
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::shared_ptr<RKMultiUnitRuler> ruler;
};

TEST_F(RKMultiUnitRulerTest, BuildsOneSegmentPerUnitAndShowsTheFirst) {
  build();
  auto& control = *ruler->segmentControl();
  ASSERT_EQ(control.numberOfSegments(), 2);
  EXPECT_EQ(control.titleForSegment(0), "kg");
  EXPECT_EQ(control.titleForSegment(1), "lb");
  EXPECT_EQ(control.selectedSegmentIndex(), 0);
  ASSERT_EQ(ruler->segmentedViews().size(), 2u);
  EXPECT_FALSE(ruler->segmentedViews()[0]->isHidden());
  EXPECT_TRUE(ruler->segmentedViews()[1]->isHidden());
  // Before any measurement each ruler starts at the rounded-up middle of its range.
  EXPECT_EQ(ruler->scrollViews()[0]->currentValue, 53);
  EXPECT_EQ(ruler->scrollViews()[1]->currentValue, 115);
  EXPECT_TRUE(ruler->segmentedViews()[0]->frame().size.height > 0);
}

TEST_F(RKMultiUnitRulerTest, ShowsTheMeasurementConvertedAndSnappedPerUnit) {
  build();
  ruler->measurement = Measurement{72.6, UnitMass::kilograms()};
  settle();
  EXPECT_EQ(boxText(0), "73");
  EXPECT_EQ(ruler->textViews()[0]->currentValue, 73);
  EXPECT_EQ(boxText(1), "160");  // 72.6 kg is 160.05 lb
  // The scroll view takes the converted value unsnapped.
  EXPECT_FLOAT_EQ(ruler->scrollViews()[0]->currentValue, 72.6f);

  ruler->measurement = Measurement{100, UnitMass::pounds()};
  settle();
  EXPECT_EQ(boxText(0), "45");
}

TEST_F(RKMultiUnitRulerTest, SelectingAnotherUnitSwapsTheVisibleSegment) {
  build();
  ruler->measurement = Measurement{72.6, UnitMass::kilograms()};
  settle();
  ruler->segmentControl()->simulateSelectSegment(1);
  EXPECT_TRUE(ruler->segmentedViews()[0]->isHidden());
  EXPECT_FALSE(ruler->segmentedViews()[1]->isHidden());
  // Snapped to the pounds' finest tick; the next layout pass brings it the unsnapped value.
  EXPECT_EQ(ruler->scrollViews()[1]->currentValue, 160);
  EXPECT_EQ(boxText(1), "160");
}

TEST_F(RKMultiUnitRulerTest, ScrolledValuesPastOneHundredAreKeptButNotReported) {
  build();
  ruler->measurement = Measurement{50, UnitMass::kilograms()};
  settle();
  scrollTo(100);
  ASSERT_FALSE(listener->reported.empty());
  EXPECT_EQ(listener->reported.back(), (Measurement{100, UnitMass::kilograms()}));
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(boxText(0), "100");

  const auto reports = listener->reported.size();
  scrollTo(101);
  EXPECT_EQ(listener->reported.size(), reports);
  EXPECT_EQ(ruler->measurement, (Measurement{101, UnitMass::kilograms()}));
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(boxText(0), "100");
}

TEST_F(RKMultiUnitRulerTest, ASegmentWithoutAUnitKeepsTheArraysInLine) {
  source->units.insert(source->units.begin() + 1, std::make_shared<RKSegmentUnit>());
  build();
  EXPECT_EQ(ruler->segmentControl()->numberOfSegments(), 3);
  ASSERT_EQ(ruler->scrollViews().size(), 3u);
  EXPECT_EQ(ruler->scrollViews()[1], nullptr);
  ASSERT_NE(ruler->scrollViews()[2], nullptr);
  EXPECT_EQ(ruler->scrollViews()[2]->range().length, 230);

  ruler->measurement = Measurement{72.6, UnitMass::kilograms()};
  ruler->segmentControl()->simulateSelectSegment(1);
  settle();
  ruler->segmentControl()->simulateSelectSegment(2);
  settle();
  EXPECT_FALSE(ruler->segmentedViews()[2]->isHidden());
  EXPECT_EQ(boxText(2), "160");
}

TEST_F(RKMultiUnitRulerTest, HoldsItsDataSourceAndDelegateWeaklyAndRebuildsOnReassignment) {
  build();
  auto extra = std::make_shared<platform::UIView>();
  ruler->addSubview(extra);
  ruler->setDataSource(source);
  EXPECT_EQ(extra->superview(), nullptr);

  std::weak_ptr<MassSource> weakSource = source;
  std::weak_ptr<Listener> weakListener = listener;
  source.reset();
  listener.reset();
  EXPECT_TRUE(weakSource.expired());
  EXPECT_TRUE(weakListener.expired());
  // Without a data source the actions do nothing.
  scrollTo(20);
  EXPECT_FALSE(ruler->measurement.has_value());
}

TEST_F(RKMultiUnitRulerTest, SnapshotShowsThePointerAndTheTickUnderIt) {
  build();
  ruler->measurement = Measurement{40, UnitMass::kilograms()};
  settle();
  auto image = platform::snapshotImage(*ruler);
  ASSERT_NE(image, nullptr);
  const double s = platform::UIScreen::main().scale();
  auto at = [&](platform::CGPoint p) {
    return testing_support::pixelAt(*image, static_cast<std::size_t>(p.x * s), static_cast<std::size_t>(p.y * s));
  };
  const auto& pointer = *ruler->pointerViews()[0];
  const auto& scroll = *ruler->scrollViews()[0];
  const auto tip = pointer.convert(platform::CGPoint{pointer.bounds().size.width / 2, 4}, ruler.get());
  EXPECT_EQ(at(tip), testing_support::kWhite);
  // The coarse tick of 40 hangs from the ruler's top edge right under the pointer.
  const auto under = scroll.convert(platform::CGPoint{scroll.bounds().size.width / 2, 10}, ruler.get());
  EXPECT_EQ(at(under), testing_support::kWhite);
  // Between ticks the ruler's black background shows.
  EXPECT_EQ(at({under.x + 6, under.y}), testing_support::kBlack);
}

}  // namespace
}  // namespace app
