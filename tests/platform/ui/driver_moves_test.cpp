// The driver's commands for what a finger turns, slides and drags: each reaches the control
// through the calls a real touch makes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/date_formatter.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/picker_view.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

class UnitWheel : public UIPickerViewDataSource, public UIPickerViewDelegate {
 public:
  int numberOfComponents(UIPickerView&) override { return 1; }
  int numberOfRowsInComponent(UIPickerView&, int) override { return static_cast<int>(units.size()); }
  std::optional<std::string> titleForRow(UIPickerView&, int row, int) override {
    return units[static_cast<std::size_t>(row)];
  }
  void didSelectRow(UIPickerView&, int row, int) override { turns.push_back(row); }
  std::vector<std::string> units{"gram(g)", "kilogram(kg)", "milligram(mg)"};
  std::vector<int> turns;
};

// A ruler as the app builds one: a scroll view whose offset is the value, 20 points a unit from 0
// to 50, that brings its resting place onto a whole unit and reads the value out.
class TickRuler : public UIControl, public UIScrollViewDelegate {
 public:
  explicit TickRuler(CGRect frame) : UIControl(frame) {}
  void build() {
    scroll = std::make_shared<UIScrollView>(bounds());
    scroll->setContentSize({50 * 20 + bounds().width(), bounds().height()});
    scroll->setDelegate(sharedAs<TickRuler>());
    addSubview(scroll);
  }
  void scrollViewDidScroll(UIScrollView& view) override { value = std::lround(view.contentOffset().x / 20); }
  void scrollViewWillEndDragging(UIScrollView&, CGPoint, CGPoint& resting) override {
    resting.x = 20.0 * std::lround(resting.x / 20);
  }
  void scrollViewDidEndDecelerating(UIScrollView&) override { ++rests; }
  std::optional<std::string> accessibilityValue() const override { return std::to_string(value); }
  std::shared_ptr<UIScrollView> scroll;
  long value = 0;
  int rests = 0;
};

class ScreenDriverMovesTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    show(screen);
    auto& root = *screen->view();
    units->setFrame({0, 80, 390, 120});
    units->setAccessibilityIdentifier("unitPicker");
    units->setDataSource(wheel);
    units->setDelegate(wheel);
    when->setFrame({0, 210, 390, 120});
    when->setAccessibilityIdentifier("datePicker");
    when->datePickerMode = UIDatePicker::Mode::date;
    when->timeZone = TimeZone::gmt();
    when->addTarget(nullptr, [this](UIControl&) { ++datePicks; }, UIControlEventValueChanged);
    itch->setFrame({16, 340, 358, 31});
    itch->setAccessibilityIdentifier("itchSlider");
    itch->setMaximumValue(10);
    itch->addTarget(nullptr, [this](UIControl&) { slides.push_back(itch->value()); }, UIControlEventValueChanged);
    ruler->setAccessibilityIdentifier("ruler");
    ruler->build();
    // A chart's strip of days, with no identifier of its own.
    days->setContentSize({1200, 80});
    auto week = std::make_shared<UILabel>(CGRect{10, 10, 100, 20});
    week->setText("Week 12");
    days->addSubview(week);
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{units, when, itch, ruler, days}) root.addSubview(view);
    RunLoop::main().runUntilIdle();
  }

  std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
  std::shared_ptr<UnitWheel> wheel = std::make_shared<UnitWheel>();
  std::shared_ptr<UIPickerView> units = std::make_shared<UIPickerView>();
  std::shared_ptr<UIDatePicker> when = std::make_shared<UIDatePicker>();
  std::shared_ptr<UISlider> itch = std::make_shared<UISlider>();
  std::shared_ptr<TickRuler> ruler = std::make_shared<TickRuler>(CGRect{0, 380, 390, 60});
  std::shared_ptr<UIScrollView> days = std::make_shared<UIScrollView>(CGRect{0, 450, 390, 80});
  int datePicks = 0;
  std::vector<float> slides;
  ScreenDriver driver;
};

TEST_F(ScreenDriverMovesTest, APickerTurnsToTheRowWithThatTitle) {
  ASSERT_TRUE(driver.pick("#unitPicker", "milligram(mg)"));
  EXPECT_EQ(units->selectedRow(0), 2);
  EXPECT_EQ(wheel->turns, std::vector<int>{2}) << "the delegate hears the turn as from a finger";
  EXPECT_EQ(driver.pick("#unitPicker", "ounce(oz)").error(),
            "The picker has no row \"ounce(oz)\" (rows: \"gram(g)\", \"kilogram(kg)\", \"milligram(mg)\")");
  EXPECT_EQ(driver.pick("#ruler", "3").error(), "The view with identifier \"ruler\" is a TickRuler, not a picker");
}

TEST_F(ScreenDriverMovesTest, ADatePickerTurnsToTheDateOnItsClock) {
  ASSERT_EQ(driver.pick("#datePicker", "2026-11-02").error(), "");
  DateFormatter shown;
  shown.setLocale(Locale("en_US_POSIX"));
  shown.setTimeZone(TimeZone::gmt());
  shown.setDateFormat("yyyy-MM-dd HH:mm");
  EXPECT_EQ(shown.string(when->date()), "2026-11-02 00:00");
  ASSERT_TRUE(driver.pick("#datePicker", "2025-03-04 17:45"));
  EXPECT_EQ(shown.string(when->date()), "2025-03-04 17:45");
  EXPECT_EQ(datePicks, 2) << "each turn sends value-changed once";
  EXPECT_EQ(driver.pick("#datePicker", "02/11/2026").error(),
            "A date picker takes \"yyyy-MM-dd\" or \"yyyy-MM-dd HH:mm\", not \"02/11/2026\"");
}

TEST_F(ScreenDriverMovesTest, ASliderAndARulerComeToRestAtTheValue) {
  ASSERT_TRUE(driver.slide("#itchSlider", "7"));
  EXPECT_EQ(itch->value(), 7);
  EXPECT_EQ(slides, std::vector<float>{7});
  EXPECT_EQ(driver.slide("#itchSlider", "11").error(), "The slider with identifier \"itchSlider\" goes from 0 to 10");
  EXPECT_EQ(driver.slide("#itchSlider", "seven").error(), "slide needs a number, not \"seven\"");

  ASSERT_TRUE(driver.slide("#ruler", "12"));
  EXPECT_EQ(ruler->value, 12);
  EXPECT_EQ(ruler->scroll->contentOffset().x, 240) << "it rests on the tick";
  EXPECT_GT(ruler->rests, 0) << "the finger lifted and the ruler settled, as after a real drag";
  EXPECT_EQ(driver.slide("#ruler", "80").error(), "The ruler with identifier \"ruler\" goes from 0 to 50");
  ruler->setUserInteractionEnabled(false);
  EXPECT_EQ(driver.slide("#ruler", "3").error(), "The view with identifier \"ruler\" takes no touches");
}

TEST_F(ScreenDriverMovesTest, AScrollViewWithoutAnIdentifierIsFoundByWhatItShows) {
  ASSERT_TRUE(driver.scroll("Week 12", "right"));
  EXPECT_EQ(days->contentOffset().x, 390 * 0.8);
  ASSERT_TRUE(driver.scroll("#ruler", "right")) << "a view holding a scroll view drags the one inside it";
  EXPECT_GT(ruler->scroll->contentOffset().x, 0);
}

}  // namespace
}  // namespace platform
