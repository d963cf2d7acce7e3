/*
 * Drives the date picker sheet on a fixed test clock and checks its layout, its notice of an
 * unsaved date and what its two callbacks receive. The callbacks write to one journal: a "will"
 * entry as soon as a button or a tap starts the closing, and a "did" entry once the main run loop
 * has carried out the dismissal. A test therefore has to drain the loop before it expects the
 * second entry.
 */
#include "src/components/u_date_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "src/base/unsent_words.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::CGRect;
using platform::Date;

class DatePickerSheetTest : public platform::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Fixes the present, so that a sheet whose wheels were not turned hands over exactly
    // 1700000000, the number the Done test expects.
    useTestClock(Date(1'700'000'000));
    owner = std::make_shared<platform::UIViewController>();
    show(owner);
  }
  std::shared_ptr<UDatePicker> showPicker() {
    auto picker = UDatePicker::make(
        owner->view()->frame(),
        [this](std::optional<Date> date) { journal.push_back("will " + describe(date)); },
        [this](std::optional<Date> date) { journal.push_back("did " + describe(date)); });
    picker->show(*owner);
    // Drains the loop so that the presentation has settled before a test taps the sheet.
    platform::RunLoop::main().runUntilIdle();
    return picker;
  }
  static std::string describe(std::optional<Date> date) {
    return date ? std::to_string(static_cast<long long>(date->timeIntervalSince1970())) : "none";
  }

  std::shared_ptr<platform::UIViewController> owner;
  std::vector<std::string> journal;
};

TEST_F(DatePickerSheetTest, SheetSitsAtTheBottomUnderATransparentArea) {
  auto view = UDatePickerView::make({{0, 0}, {375, 812}});
  view->layoutSubviews();
  // The sheet takes the lowest 248 points, a 32-point bar over 216 points of wheels; its top is
  // therefore 812 - 248 = 564, and the clear area fills what is above.
  EXPECT_EQ(view->widgetView->frame(), (CGRect{{0, 564}, {375, 248}}));
  EXPECT_EQ(view->blankView->frame(), (CGRect{{0, 0}, {375, 564}}));
  EXPECT_EQ(view->barView->frame(), (CGRect{{0, 0}, {375, 32}}));
  EXPECT_EQ(view->datePicker->frame(), (CGRect{{0, 32}, {375, 216}}));
  EXPECT_EQ(view->cancelButton->frame().size, view->doneButton->frame().size);
  EXPECT_DOUBLE_EQ(view->doneButton->frame().maxX(), 375);
  EXPECT_FALSE(view->backgroundColor());
  EXPECT_FALSE(view->blankView->backgroundColor());
  EXPECT_EQ(view->widgetView->backgroundColor(), platform::UIColor::white());
  EXPECT_EQ(view->datePicker->datePickerMode, platform::UIDatePicker::Mode::date);
}

// A day turned to on the wheels and not handed over is named by that day at a session's end.
TEST_F(DatePickerSheetTest, ADayTurnedToAndNotHandedOverIsNamedByItsDay) {
  auto picker = showPicker();
  EXPECT_TRUE(unsentNotices(owner).empty());
  // Noon in UTC: the same day wherever the tests run.
  picker->picker->datePicker->simulatePick(Date(1'710'417'600));
  EXPECT_EQ(unsentNotices(owner), std::vector<std::string>{"Your chosen date 'March 14, 2024' was not saved."});
}

TEST_F(DatePickerSheetTest, DoneHandsOverTheShownDateBeforeAndAfterTheDismissal) {
  auto picker = showPicker();
  EXPECT_EQ(owner->presentedViewController(), picker);
  EXPECT_EQ(picker->modalPresentationStyle, platform::UIModalPresentationStyle::overFullScreen);
  picker->picker->doneButton->simulateTap();
  // The loop has not run since the tap, so only the first callback may have fired.
  EXPECT_EQ(journal, (std::vector<std::string>{"will 1700000000"}));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(journal, (std::vector<std::string>{"will 1700000000", "did 1700000000"}));
  EXPECT_EQ(owner->presentedViewController(), nullptr);
}

TEST_F(DatePickerSheetTest, CancelAndATapAboveTheSheetHandOverNoDate) {
  for (int way = 0; way < 2; ++way) {
    // The journal outlives each picker; entries left from the Cancel round would fail the tap
    // round.
    journal.clear();
    auto picker = showPicker();
    // A day is picked first, so that "none" shows a choice being dropped, not one that was
    // missing.
    picker->picker->datePicker->simulatePick(Date(1'600'000'000));
    if (way == 0) {
      picker->picker->cancelButton->simulateTap();
    } else {
      auto tap = std::dynamic_pointer_cast<platform::UITapGestureRecognizer>(
          picker->picker->blankView->gestureRecognizers().front());
      tap->simulateTap({100, 100});
    }
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(journal, (std::vector<std::string>{"will none", "did none"})) << way;
  }
}

TEST_F(DatePickerSheetTest, ASecondButtonWhileClosingDoesNothing) {
  auto picker = showPicker();
  picker->picker->datePicker->simulatePick(Date(1'600'000'000));
  picker->picker->doneButton->simulateTap();
  // The sheet is still closing here; a Cancel acted on now would add "will none" to the journal.
  picker->picker->cancelButton->simulateTap();
  picker->picker->doneButton->simulateTap();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(journal, (std::vector<std::string>{"will 1600000000", "did 1600000000"}));
}

}  // namespace
}  // namespace app
