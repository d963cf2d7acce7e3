#include "src/components/rk_range_scroll_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/rendering/snapshot.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "src/components/rk_range_pointer_view.h"
#include "src/components/rk_range_text_view.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::CGPoint;
using platform::RunLoop;

std::vector<std::shared_ptr<RKRangeMarkerType>> scales(std::initializer_list<float> steps) {
  std::vector<std::shared_ptr<RKRangeMarkerType>> types;
  for (const float step : steps) types.push_back(std::make_shared<RKRangeMarkerType>(platform::UIColor::white(), platform::CGSize{1, 10}, step));
  return types;
}

class RKRangeScrollViewTest : public testing_support::AppTest {
 protected:
  std::shared_ptr<RKRangeScrollView> ruler(RKRange<float> range, std::initializer_list<float> steps,
                                           float value = 0) {
    auto view = std::make_shared<RKRangeScrollView>(platform::CGRect{0, 0, 300, 60});
    view->setMarkerTypes(scales(steps));
    view->setRange(range);
    view->currentValue = value;
    view->addTarget(this, [this](platform::UIControl& sender) {
      announced.push_back(static_cast<RKRangeScrollView&>(sender).currentValue);
    }, platform::UIControlEventValueChanged);
    view->layoutIfNeeded();
    return view;
  }
  std::vector<float> announced;
};

TEST_F(RKRangeScrollViewTest, SizesTheLayerSoFiveCoarseStepsFillTheView) {
  auto view = ruler({0, 105}, {1, 5});
  EXPECT_EQ(view->rangeLayer()->frame.size, (platform::CGSize{1260, 60}));
  EXPECT_DOUBLE_EQ(view->pointsPerUnit(), 12);
  EXPECT_EQ(view->scrollView()->contentInset.left, 120);
  EXPECT_EQ(view->scrollView()->contentInset.right, 120);
  EXPECT_EQ(view->scrollView()->contentOffset().x, -120);
  EXPECT_EQ(view->offsetForValue(100).x, 1080);
  EXPECT_FLOAT_EQ(view->valueForOffset({1080, 0}), 100);

  // Shorter than five coarse steps: one view-width per unit.
  EXPECT_EQ(ruler({0, 3}, {1})->rangeLayer()->frame.size.width, 900);
  // Long ranges are squeezed into 7000 points.
  auto wide = ruler({0, 10000}, {1, 5});
  EXPECT_EQ(wide->rangeLayer()->frame.size.width, 7000);
  EXPECT_DOUBLE_EQ(wide->pointsPerUnit(), 0.7);
}

TEST_F(RKRangeScrollViewTest, DragAnnouncesEachSnappedStepAndSettlesOnATick) {
  auto view = ruler({0, 105}, {1, 5}, 10);
  auto& scroll = *view->scrollView();
  ASSERT_TRUE(announced.empty());
  std::vector<CGPoint> moves;
  for (const float value : {10.3f, 10.8f, 11.2f, 11.9f, 12.4f}) moves.push_back(view->offsetForValue(value));
  // The finger lifts at 12.4: the content comes to rest with 12 under the centre, and the end of
  // the deceleration announces 12 once more.
  scroll.simulateDrag(moves);
  EXPECT_EQ(announced, (std::vector<float>{11, 12, 12}));
  EXPECT_EQ(scroll.contentOffset(), view->offsetForValue(12));

  // Exactly halfway settles away from zero.
  CGPoint half = view->offsetForValue(12.5f);
  view->scrollViewWillEndDragging(scroll, {0, 0}, half);
  EXPECT_EQ(half, view->offsetForValue(13));
}

TEST_F(RKRangeScrollViewTest, MovingToTheValueInCodeAnnouncesNothing) {
  useTestClock();
  auto view = ruler({0, 105}, {1, 5});
  view->currentValue = 42;
  view->scrollToCurrentValue();
  EXPECT_TRUE(view->automaticallyUpdatingScroll);
  EXPECT_EQ(view->scrollView()->contentOffset(), view->offsetForValue(42));
  RunLoop::main().runFor(0.25);
  EXPECT_FALSE(view->automaticallyUpdatingScroll);
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(view->currentValue, 42);
}

TEST_F(RKRangeScrollViewTest, NoTickStylesSnapEverythingToZero) {
  EXPECT_EQ(snapToStep(72.6f, snapStep({})), 0);
  EXPECT_EQ(snapToStep(72.6f, snapStep(scales({5, 1}))), 73);
  EXPECT_EQ(snapToStep(72.6f, snapStep(scales({5}))), 75);
  EXPECT_EQ(snapToStep(72.5f, 1), 73);
  EXPECT_EQ(snapToStep(-72.5f, 1), -73);
}

class RKRangeTextViewTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = std::make_shared<platform::UIWindow>();
    window->makeKeyAndVisible();
    box = std::make_shared<RKRangeTextView>(platform::CGRect{0, 0, 100, 35});
    window->addSubview(box);
    box->layoutIfNeeded();
    box->addTarget(this, [this](platform::UIControl&) { ++events; }, platform::UIControlEventValueChanged);
  }
  std::shared_ptr<platform::UIWindow> window;
  std::shared_ptr<RKRangeTextView> box;
  int events = 0;
};

TEST_F(RKRangeTextViewTest, TypedDigitWithAUnitBecomesTheValue) {
  box->unit = platform::UnitMass::kilograms();
  auto& field = *box->textField();
  ASSERT_TRUE(field.becomeFirstResponder());
  EXPECT_EQ(field.selectedRange(), (platform::NSRange{0, 0}));
  EXPECT_EQ(field.text(), "0");
  field.insertText("8");
  EXPECT_EQ(field.text(), "80");
  EXPECT_EQ(box->currentValue, 80);
  EXPECT_EQ(events, 1);

  field.insertText(".");
  EXPECT_EQ(events, 1);
  field.insertText("x");
  EXPECT_EQ(events, 1);
  EXPECT_EQ(box->currentValue, 80);
  EXPECT_NE(field.text()->find('x'), std::string::npos);
}

TEST_F(RKRangeTextViewTest, ShowsWholeNumbersWithoutAUnit) {
  box->unit = platform::UnitMass::kilograms();
  box->updateText(72.6f);
  EXPECT_EQ(box->textField()->text(), "73");
  box->updateText(72.4f);
  EXPECT_EQ(box->textField()->text(), "72");
}

TEST_F(RKRangeTextViewTest, WithoutAUnitTypedNumbersAreKeptAsTyped) {
  auto& field = *box->textField();
  ASSERT_TRUE(field.becomeFirstResponder());
  field.insertText("5");
  EXPECT_EQ(field.text(), "50");
  EXPECT_EQ(box->currentValue, 50);
  EXPECT_EQ(events, 1);
}

TEST(RKRangePointerViewTest, DrawsADownwardTriangleAtTheCentre) {
  auto pointer = std::make_shared<RKRangePointerView>(platform::CGRect{0, 0, 300, 10});
  const auto corners = pointer->triangle();
  EXPECT_EQ(corners[0], (CGPoint{150, 9}));
  EXPECT_NEAR(corners[1].x, 155.196, 1e-3);
  EXPECT_EQ(corners[1].y, 1);
  EXPECT_NEAR(corners[2].x, 144.804, 1e-3);

  pointer->fillColor = platform::UIColor::red();
  pointer->lineColor = platform::UIColor::red();
  pointer->setBackgroundColor(platform::UIColor::black());
  auto image = platform::snapshotImage(*pointer);
  ASSERT_NE(image, nullptr);
  const double s = platform::UIScreen::main().scale();
  auto at = [&](double x, double y) {
    return testing_support::pixelAt(*image, static_cast<std::size_t>(x * s), static_cast<std::size_t>(y * s));
  };
  EXPECT_EQ(at(150, 3), testing_support::kRed);
  EXPECT_EQ(at(153, 2), testing_support::kRed);
  EXPECT_EQ(at(146, 8), testing_support::kBlack);
  EXPECT_EQ(at(20, 5), testing_support::kBlack);
}

}  // namespace
}  // namespace app
