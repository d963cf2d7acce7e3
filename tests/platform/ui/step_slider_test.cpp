#include "platform/ui/packages/step_slider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/driver/screen_driver.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

std::vector<NSAttributedString> labels(int count) {
  std::vector<NSAttributedString> made;
  for (int i = 0; i < count; ++i) made.emplace_back(std::to_string(i));
  return made;
}

class StepSliderTest : public UITest {};

TEST_F(StepSliderTest, AParticipantsTapOnAStopMovesTheIndexAndReportsOnce) {
  auto controller = std::make_shared<UIViewController>();
  show(controller);
  auto slider = std::make_shared<StepSlider>(CGRect{20, 100, 330, 60});
  controller->view()->addSubview(slider);
  slider->setLabels(labels(11));
  int changes = 0;
  slider->addTarget(nullptr, [&](UIControl&) { ++changes; }, UIControlEventValueChanged);

  // The stops are laid out on the next turn of the main loop, before a finger can reach them.
  RunLoop::main().runUntilIdle();
  ScreenDriver driver;
  ASSERT_EQ(driver.tap("7").error(), "");
  EXPECT_EQ(slider->index(), 7u);
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(driver.tap("#step-7"));
  EXPECT_EQ(changes, 1) << "a tap on the selected stop changes nothing";
}

TEST_F(StepSliderTest, IndexesInCodeStayInRangeAndSendNothing) {
  auto shared = std::make_shared<StepSlider>(CGRect{0, 0, 300, 60});
  StepSlider& slider = *shared;
  int changes = 0;
  slider.addTarget(nullptr, [&](UIControl&) { ++changes; }, UIControlEventValueChanged);
  slider.setIndex(4);
  EXPECT_EQ(slider.index(), 0u) << "no stops yet";
  slider.setLabels(labels(11));
  slider.setIndex(4);
  EXPECT_EQ(slider.index(), 4u);
  slider.setIndex(25);
  EXPECT_EQ(slider.index(), 10u);
  slider.setLabels(labels(3));
  EXPECT_EQ(slider.index(), 2u);
  EXPECT_EQ(slider.maxCount(), 3u);
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace platform
