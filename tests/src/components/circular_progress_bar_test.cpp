#include "src/components/circular_progress_bar.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/animation.h"
#include "platform/ui/rendering/snapshot.h"
#include "platform/ui/screen.h"
#include "src/base/palette.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::RunLoop;
using platform::UIColor;

class CircularProgressBarTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    useTestClock();
  }
  std::shared_ptr<CircularProgressBar> ring(platform::CGRect frame = {0, 0, 60, 60}) {
    auto bar = std::make_shared<CircularProgressBar>(frame);
    bar->layoutIfNeeded();
    bar->labelSize = 10;
    bar->configLabel();
    return bar;
  }
  // Every text the label shows while the count-up runs, with the arc colour at that moment.
  struct Step {
    std::string text;
    UIColor arc;
  };
  std::vector<Step> countUp(CircularProgressBar& bar) {
    std::vector<Step> steps{{bar.label()->text().value_or(""), *bar.foregroundLayer()->strokeColor}};
    for (int i = 0; i < 60; ++i) {
      RunLoop::main().runFor(CircularProgressBar::countUpInterval);
      const std::string text = bar.label()->text().value_or("");
      if (text != steps.back().text) steps.push_back({text, *bar.foregroundLayer()->strokeColor});
    }
    return steps;
  }
};

TEST_F(CircularProgressBarTest, CountsUpToTheValueInFortySteps) {
  auto bar = ring();
  bar->setProgress(0.29, false, 0);
  // The first tick runs at once.
  EXPECT_EQ(bar->label()->text(), "0%");
  const auto steps = countUp(*bar);
  EXPECT_EQ(steps.back().text, "29%");
  EXPECT_EQ(bar->foregroundLayer()->strokeEnd, 0.29);
  EXPECT_EQ(steps.back().arc, UIColor::red());
  EXPECT_EQ(bar->foregroundLayer()->animation("foregroundAnimation"), nullptr);
  EXPECT_EQ(bar->label()->center(), (platform::CGPoint{30, 30}));
}

// A busy loop runs the count-up's ticks late and skips the ones it missed, as a phone's does: the
// count-up is under way, for a host that waits for the screen to settle, until its last tick,
// however long after the two seconds that comes.
TEST_F(CircularProgressBarTest, TheCountUpIsUnderWayUntilItsLastTickHoweverLateItRuns) {
  auto bar = ring();
  bar->setProgress(0.6, false, 0);
  platform::Clock::current().advance(2.5);  // the loop was busy all along
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(bar->label()->text(), "3%") << "one tick for the ones missed";
  EXPECT_TRUE(platform::AnimationsUnderWay::lastEnd()) << "the label has yet to count up";
  const auto steps = countUp(*bar);
  EXPECT_EQ(steps.back().text, "60%");
  EXPECT_FALSE(platform::AnimationsUnderWay::lastEnd());
}

TEST_F(CircularProgressBarTest, ClampsTheProgressAndColoursByTheShownPercent) {
  struct Case {
    double progress;
    std::string last;
    double strokeEnd;
    UIColor arc;
  };
  // A value that is not a number, or not finite, counts as nothing done.
  constexpr double infinity = std::numeric_limits<double>::infinity();
  for (const Case& c : {Case{1.7, "100%", 1, appGreen()}, Case{-0.2, "0%", 0, UIColor::red()},
                        Case{std::numeric_limits<double>::quiet_NaN(), "0%", 0, UIColor::red()},
                        Case{infinity, "0%", 0, UIColor::red()}, Case{-infinity, "0%", 0, UIColor::red()}}) {
    auto bar = ring();
    bar->setProgress(c.progress, false, 0);
    const auto steps = countUp(*bar);
    EXPECT_EQ(steps.back().text, c.last) << c.progress;
    EXPECT_EQ(bar->foregroundLayer()->strokeEnd, c.strokeEnd) << c.progress;
    EXPECT_EQ(*bar->foregroundLayer()->strokeColor, c.arc) << c.progress;
  }

  // At the safe percent the arc stays red until the very last text.
  auto half = ring();
  half->setProgress(0.5, false, 0);
  const auto steps = countUp(*half);
  ASSERT_EQ(steps.back().text, "50%");
  EXPECT_EQ(steps.back().arc, appGreen());
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_EQ(steps[i].arc, UIColor::red()) << steps[i].text;
}

TEST_F(CircularProgressBarTest, ALaterCallWritesLast) {
  auto bar = ring();
  bar->setProgress(0.9, false, 0);
  RunLoop::main().runFor(0.5);
  bar->setProgress(0.2, true, 0);
  auto animation = std::dynamic_pointer_cast<platform::CABasicAnimation>(
      bar->foregroundLayer()->animation("foregroundAnimation"));
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->keyPath, "strokeEnd");
  EXPECT_EQ(animation->duration, 2.0);
  EXPECT_EQ(std::get<double>(*animation->toValue), 0.2);
  RunLoop::main().runFor(3);
  EXPECT_EQ(bar->label()->text(), "20%");
}

// A reload gives a reused ring a new value while the count-up to its old one runs, and a busy loop
// runs both late: the old count-up, whose ticks fall after the new one's, would write its 0 % last.
TEST_F(CircularProgressBarTest, ANewValueEndsTheCountUpToTheOldOneHoweverLateTheirTicksRun) {
  auto bar = ring();
  bar->setProgress(0, false, 0);
  platform::Clock::current().advance(0.04);
  bar->setProgress(1, false, 0);
  platform::Clock::current().advance(0.46);  // the loop was busy
  RunLoop::main().runUntilIdle();
  const auto steps = countUp(*bar);
  EXPECT_EQ(steps.back().text, "100%");
  EXPECT_EQ(bar->label()->text(), "100%");
  EXPECT_EQ(*bar->foregroundLayer()->strokeColor, appGreen());
}

// The value the ring already counts to, as a reload that tells nothing new brings it, leaves the
// ring as it is, whether its count-up has ended or still runs.
TEST_F(CircularProgressBarTest, TheSameValueAgainLeavesTheCountUpAsItIs) {
  auto bar = ring();
  bar->setProgress(0.95, false, 0);
  countUp(*bar);
  ASSERT_EQ(bar->label()->text(), "95%");
  bar->setProgress(0.95, false, 0);
  EXPECT_EQ(bar->label()->text(), "95%");
  EXPECT_FALSE(platform::AnimationsUnderWay::lastEnd()) << "no count-up started again";

  auto counting = ring();
  counting->setProgress(1.7, false, 0);
  RunLoop::main().runFor(1);
  const std::string halfway = counting->label()->text().value_or("");
  counting->setProgress(1, false, 0);  // clamped, the same full ring
  EXPECT_EQ(counting->label()->text(), halfway);
  EXPECT_EQ(countUp(*counting).back().text, "100%");
}

TEST_F(CircularProgressBarTest, RingGeometryComesFromTheShorterSide) {
  auto bar = ring({0, 0, 60, 40});
  EXPECT_DOUBLE_EQ(bar->foregroundLayer()->lineWidth, 3.2);
  EXPECT_EQ(bar->foregroundLayer()->lineCap, platform::CGLineCap::round);
  // Radius 18 around the centre (30, 20).
  for (const auto& layer : {bar->foregroundLayer(), bar->backgroundLayer()}) {
    const auto box = layer->path->boundingBox();
    EXPECT_NEAR(box.minX(), 12, 1e-9);
    EXPECT_NEAR(box.minY(), 2, 1e-9);
    EXPECT_NEAR(box.width(), 36, 1e-9);
    EXPECT_NEAR(box.height(), 36, 1e-9);
  }
  EXPECT_EQ(bar->backgroundLayer()->strokeColor, UIColor::lightGray());

  // A freshly woken ring shows "0", which reads as below the safe percent.
  auto woken = std::make_shared<CircularProgressBar>(platform::CGRect{0, 0, 60, 60});
  woken->awakeFromNib();
  EXPECT_EQ(woken->label()->text(), "0");
  woken->setForegroundLayerColorForSafePercent();
  EXPECT_EQ(woken->foregroundLayer()->strokeColor, UIColor::red());
}

TEST_F(CircularProgressBarTest, SnapshotDrawsTheArcOverTheTrack) {
  auto bar = ring({0, 0, 100, 100});
  bar->lineWidth = 10;
  auto host = std::make_shared<platform::UIView>(platform::CGRect{0, 0, 100, 100});
  host->addSubview(bar);
  bar->setProgress(0.5, false, 0);
  countUp(*bar);
  auto image = platform::snapshotImage(*host);
  ASSERT_NE(image, nullptr);
  const double s = platform::UIScreen::main().scale();
  auto at = [&](double x, double y) {
    return testing_support::pixelAt(*image, static_cast<std::size_t>(x * s), static_cast<std::size_t>(y * s));
  };
  // Radius (100 - 4) / 2 = 48 with the 4-point line width the layers were built with.
  const testing_support::Rgba green{0, 129, 0, 255};
  EXPECT_EQ(at(98, 50), green);  // 3 o'clock: within the first half
  EXPECT_EQ(at(50, 98), green);  // 6 o'clock: the end of the half
  EXPECT_TRUE(at(2, 50).near({170, 170, 170, 255}, 2)) << at(2, 50);  // 9 o'clock: the track
  EXPECT_EQ(at(50, 25), testing_support::kWhite);  // inside the ring, above the label
}

}  // namespace
}  // namespace app
