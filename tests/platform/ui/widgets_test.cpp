/*
 * Drives UI controls the way code and a participant would and checks their values, their events
 * and the text they display. One table-driven test runs the same script over several controls: a
 * change made in code stays silent, one made through a simulate call reports a value change once.
 * The other tests take single widgets to their limits, such as crossed slider bounds, removed
 * segments and wheels without rows. Controls that receive simulated input are first added to the
 * fixture's window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/foundation/device.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/picker_view.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/controls/switch.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

// 2024-03-05 15:04:00 UTC.
constexpr Date kTuesday(1709651040);

// One row of the table: the loop calls make, then changeInCode, participantAction and verify.
// changeInCode has to leave a value that participantAction will change, or no event is counted.
// verify runs again after the action is repeated on a disabled and on a hidden control.
struct ControlCase {
  const char* name;
  std::function<std::shared_ptr<UIControl>()> make;
  std::function<void(UIControl&)> changeInCode;
  std::function<void(UIControl&)> participantAction;
  // Checks the value the participant left.
  std::function<void(UIControl&)> verify;
};

template <class T>
T& as(UIControl& control) {
  return dynamic_cast<T&>(control);
}

TEST_F(UITest, CodeChangesFireNoEventAndParticipantActionsFireExactlyOne) {
  const std::vector<ControlCase> cases = {
      {"switch", [] { return std::make_shared<UISwitch>(); },
       [](UIControl& c) {
         // Ends switched off, so the one toggle that counts turns it on. A toggle let through
         // while disabled or hidden would flip it back.
         as<UISwitch>(c).setOn(true, true);
         as<UISwitch>(c).setOn(false);
       },
       [](UIControl& c) { as<UISwitch>(c).simulateToggle(); },
       [](UIControl& c) { EXPECT_TRUE(as<UISwitch>(c).isOn()); }},
      {"switch tapped", [] { return std::make_shared<UISwitch>(); }, [](UIControl& c) { as<UISwitch>(c).setOn(true); },
       [](UIControl& c) { c.simulateTap(); }, [](UIControl& c) { EXPECT_FALSE(as<UISwitch>(c).isOn()); }},
      {"slider", [] { return std::make_shared<UISlider>(); },
       [](UIControl& c) {
         // The maximum goes up first because the default range ends at 1 and would cut 4 down. 7.5
         // has an exact float value, so it can be compared with ==.
         as<UISlider>(c).setMaximumValue(10);
         as<UISlider>(c).setValue(4, true);
       },
       [](UIControl& c) { as<UISlider>(c).simulateSlide(7.5f); },
       [](UIControl& c) { EXPECT_EQ(as<UISlider>(c).value(), 7.5f); }},
      {"segmented control",
       [] {
         return std::make_shared<UISegmentedControl>(std::vector<std::string>{"One Time", "Daily", "Weekly"});
       },
       [](UIControl& c) {
         as<UISegmentedControl>(c).setSelectedSegmentIndex(0);
         as<UISegmentedControl>(c).insertSegment("Monthly", 3);
       },
       [](UIControl& c) { as<UISegmentedControl>(c).simulateSelectSegment(2); },
       [](UIControl& c) { EXPECT_EQ(as<UISegmentedControl>(c).selectedSegmentIndex(), 2); }},
      {"date picker", [] { return std::make_shared<UIDatePicker>(); },
       [](UIControl& c) {
         as<UIDatePicker>(c).setDate(kTuesday);
         as<UIDatePicker>(c).setMaximumDate(kTuesday);
       },
       [](UIControl& c) { as<UIDatePicker>(c).simulatePick(kTuesday.addingTimeInterval(-86400)); },
       [](UIControl& c) { EXPECT_EQ(as<UIDatePicker>(c).date(), kTuesday.addingTimeInterval(-86400)); }},
      {"countdown",
       [] {
         auto p = std::make_shared<UIDatePicker>();
         p->datePickerMode = UIDatePicker::Mode::countDownTimer;
         return p;
       },
       [](UIControl& c) { as<UIDatePicker>(c).setCountDownDuration(600); },
       [](UIControl& c) { as<UIDatePicker>(c).simulatePickDuration(5430); },
       [](UIControl& c) {
         // 5430 seconds are 90 minutes and 30 seconds; the value kept is 90 whole minutes, 5400.
         EXPECT_EQ(as<UIDatePicker>(c).countDownDuration(), 5400);
         EXPECT_EQ(c.displayedText(), "1 hour 30 min");
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    auto control = test.make();
    window->addSubview(control);
    int changes = 0;
    control->addTarget(
        nullptr, [&](UIControl&) { ++changes; }, UIControlEventValueChanged);
    test.changeInCode(*control);
    EXPECT_EQ(changes, 0);
    test.participantAction(*control);
    EXPECT_EQ(changes, 1);
    test.verify(*control);
    // A disabled or hidden control ignores the participant.
    control->setEnabled(false);
    test.participantAction(*control);
    // Enabled again before hiding, so that being hidden is the only thing that can stop the next
    // action.
    control->setEnabled(true);
    control->setHidden(true);
    test.participantAction(*control);
    EXPECT_EQ(changes, 1);
    // The count alone would miss a value that changed without an event.
    test.verify(*control);
  }
}

TEST_F(UITest, SliderKeepsItsValueBetweenItsBounds) {
  auto slider = std::make_shared<UISlider>();
  window->addSubview(slider);
  slider->setValue(5);
  EXPECT_EQ(slider->value(), 1);  // the default range is 0...1
  slider->setMaximumValue(1200);
  slider->setValue(0.9f);
  slider->setMaximumValue(0.5f);  // a scroll indicator's content shrank
  EXPECT_EQ(slider->value(), 0.5f);
  // A minimum above the maximum pushes the maximum up: 2 against 0.5 leaves the range 2...2, and
  // the value follows. Below, a maximum of -1 pulls the minimum down the same way.
  slider->setMinimumValue(2);
  EXPECT_EQ(slider->maximumValue(), 2);
  EXPECT_EQ(slider->value(), 2);
  slider->setMaximumValue(-1);
  EXPECT_EQ(slider->minimumValue(), -1);

  slider->setMinimumValue(0);
  slider->setMaximumValue(10);
  slider->setValue(3);
  std::vector<std::string> events;
  slider->addTarget(
      nullptr, [&](UIControl&) { events.push_back("down"); }, UIControlEventTouchDown);
  slider->addTarget(
      nullptr,
      [&](UIControl& c) { events.push_back("value " + std::to_string(static_cast<int>(as<UISlider>(c).value()))); },
      UIControlEventValueChanged);
  slider->addTarget(
      nullptr, [&](UIControl&) { events.push_back("up"); }, UIControlEventTouchUpInside);
  // The value is cut to 10 before the event goes out, since the listener reads it from the control
  // and records "value 10". The shared list also fixes the order: touch down, value, touch up.
  slider->simulateSlide(99);
  slider->simulateSlide(10);  // already there: no value change
  EXPECT_EQ(events, (std::vector<std::string>{"down", "value 10", "up", "down", "up"}));
}

TEST_F(UITest, SegmentedControlKeepsItsSelectionThroughSegmentChanges) {
  auto control = std::make_shared<UISegmentedControl>(std::vector<std::string>{"Week 1", "Week 2", "Week 3"});
  window->addSubview(control);
  EXPECT_EQ(control->selectedSegmentIndex(), UISegmentedControl::noSegment);
  EXPECT_EQ(control->displayedText(), "Week 1 | Week 2 | Week 3");
  control->setSelectedSegmentIndex(1);
  // The selection stays with the segment, not with the index: "Week 2" moves from 1 to 2 when a
  // segment goes in before it and back to 1 when that one is removed. Removing "Week 2" itself
  // leaves nothing selected.
  control->insertSegment("Week 0", 0);
  EXPECT_EQ(control->selectedSegmentIndex(), 2);
  EXPECT_EQ(control->titleForSegment(2), "Week 2");
  control->removeSegment(0);
  EXPECT_EQ(control->selectedSegmentIndex(), 1);
  control->removeSegment(1);
  EXPECT_EQ(control->selectedSegmentIndex(), UISegmentedControl::noSegment);
  EXPECT_EQ(control->numberOfSegments(), 2);
  control->insertSegment("Week 9", 99);  // past the end: appended
  EXPECT_EQ(control->titleForSegment(2), "Week 9");

  // A week beyond the segments, or week 0, selects none.
  control->setSelectedSegmentIndex(5);
  EXPECT_EQ(control->selectedSegmentIndex(), UISegmentedControl::noSegment);
  control->setSelectedSegmentIndex(-1);
  EXPECT_EQ(control->selectedSegmentIndex(), UISegmentedControl::noSegment);

  int changes = 0;
  control->addTarget(
      nullptr, [&](UIControl&) { ++changes; }, UIControlEventValueChanged);
  // Nothing is selected at this point, so the first call is a real change. It is the only one
  // counted; the three later selections change nothing.
  control->simulateSelectSegment(0);
  control->simulateSelectSegment(0);  // already selected
  control->setEnabled(false, 1);
  control->simulateSelectSegment(1);  // disabled segment
  control->simulateSelectSegment(7);  // no such segment
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(control->selectedSegmentIndex(), 0);
  control->removeAllSegments();
  EXPECT_EQ(control->selectedSegmentIndex(), UISegmentedControl::noSegment);
  EXPECT_EQ(control->displayedText(), std::nullopt);
}

TEST_F(UITest, SegmentTitlesUseTheAttributesOfTheirState) {
  auto control = std::make_shared<UISegmentedControl>(std::vector<std::string>{"Steps", "Exercise"});
  NSTextAttributes normal;
  normal.foregroundColor = UIColor::black();
  normal.font = UIFont::named("HelveticaNeue-Bold", 10);
  NSTextAttributes selected;
  selected.foregroundColor = UIColor::white();
  control->setTitleTextAttributes(normal, UIControlStateNormal);
  control->setTitleTextAttributes(selected, UIControlStateSelected);
  control->setSelectedSegmentIndex(1);
  // The attributes of a state are used whole: the selected set was given no font, and it comes
  // back as it was set, without the normal font filled in.
  EXPECT_EQ(control->currentTitleTextAttributes(0), normal);
  EXPECT_EQ(control->currentTitleTextAttributes(1), selected);
  // Without attributes of its own, the selected state falls back to the normal ones. This also
  // puts both titles in the 10-point font before the width is measured.
  control->setTitleTextAttributes(std::nullopt, UIControlStateSelected);
  EXPECT_EQ(control->currentTitleTextAttributes(1), normal);
  // The width follows the title font: the widest title sets every segment's width.
  const CGFloat wide = control->intrinsicContentSize().width;
  normal.font = UIFont::named("HelveticaNeue-Bold", 20);
  control->setTitleTextAttributes(normal, UIControlStateNormal);
  EXPECT_GT(control->intrinsicContentSize().width, wide);
}

TEST_F(UITest, DatePickerKeepsItsDateWithinItsBounds) {
  auto picker = std::make_shared<UIDatePicker>();
  window->addSubview(picker);
  const Date earliest = kTuesday.addingTimeInterval(-7 * 86400);
  picker->setDate(kTuesday.addingTimeInterval(3600));
  picker->setMaximumDate(kTuesday);  // no date after now
  EXPECT_EQ(picker->date(), kTuesday);
  picker->setMinimumDate(earliest);
  picker->setDate(Date::distantPast());
  EXPECT_EQ(picker->date(), earliest);
  picker->setMinimumDate(std::nullopt);
  picker->setDate(Date::distantPast());
  EXPECT_EQ(picker->date(), Date::distantPast());

  int changes = 0;
  picker->addTarget(
      nullptr, [&](UIControl&) { ++changes; }, UIControlEventValueChanged);
  // The date is distantPast() here, so being cut to the maximum still moves it to kTuesday and
  // counts as a change. The second pick ends on the same date and sends nothing.
  picker->simulatePick(kTuesday.addingTimeInterval(86400));  // turned past the maximum
  EXPECT_EQ(picker->date(), kTuesday);
  picker->simulatePick(kTuesday.addingTimeInterval(86400));  // stays where it is: no change
  EXPECT_EQ(changes, 1);
}

TEST_F(UITest, DatePickerShowsItsDateInItsLocaleAndTimeZone) {
  auto picker = std::make_shared<UIDatePicker>();
  picker->setDate(kTuesday);
  picker->locale = Locale("en_US");
  picker->timeZone = TimeZone::withIdentifier("UTC");
  picker->datePickerMode = UIDatePicker::Mode::date;
  EXPECT_EQ(picker->displayedText(), "Mar 5, 2024");
  picker->datePickerMode = UIDatePicker::Mode::time;
  EXPECT_EQ(picker->displayedText(), "3:04 PM");
  // Tokyo is nine hours ahead of UTC, so 15:04 becomes 00:04 on the next day.
  picker->timeZone = TimeZone::withIdentifier("Asia/Tokyo");
  picker->datePickerMode = UIDatePicker::Mode::dateAndTime;
  EXPECT_EQ(picker->displayedText(), "Mar 6, 2024, 12:04 AM");
  // Without its own, the device's.
  Device device;
  device.localeIdentifier = "en_US";
  device.timeZoneIdentifier = "America/Los_Angeles";
  // Los Angeles is eight hours behind UTC on this date, before daylight saving time starts, so
  // 15:04 shows as 7:04 AM.
  Device::set(device);
  picker->locale.reset();
  picker->timeZone.reset();
  EXPECT_EQ(picker->displayedText(), "Mar 5, 2024, 7:04 AM");
  // The device is set through a static call, so it is put back for the tests that follow. The
  // checks above are EXPECT, so a failing one does not skip this.
  Device::reset();
}

TEST_F(UITest, DatePickerStartsAtNowOnTheClock) {
  // The clock has to be set before the picker is made, because the picker takes its starting date
  // from it.
  useTestClock(kTuesday);
  EXPECT_EQ(std::make_shared<UIDatePicker>()->date(), kTuesday);
}

// Serves one picker as both data source and delegate, with a single wheel. rowQueries counts how
// often the picker asks for the number of rows, which shows when it loads; picked records each
// reported choice as wheel and title, such as "0:kg". A row indexes values directly, so it has to
// be one that exists there.
class Units : public UIPickerViewDataSource, public UIPickerViewDelegate {
 public:
  int numberOfComponents(UIPickerView&) override { return 1; }
  int numberOfRowsInComponent(UIPickerView&, int) override {
    ++rowQueries;
    return static_cast<int>(values.size());
  }
  std::optional<std::string> titleForRow(UIPickerView&, int row, int) override {
    return values[static_cast<std::size_t>(row)];
  }
  void didSelectRow(UIPickerView&, int row, int component) override {
    picked.push_back(std::to_string(component) + ":" + values[static_cast<std::size_t>(row)]);
  }
  std::vector<std::string> values{"lbs", "kg", "g"};
  std::vector<std::string> picked;
  int rowQueries = 0;
};

TEST_F(UITest, PickerViewTellsTheDelegateOnlyOfTheParticipantsChoice) {
  auto units = std::make_shared<Units>();
  auto picker = std::make_shared<UIPickerView>();
  picker->setDataSource(units);
  picker->setDelegate(units);
  window->addSubview(picker);
  EXPECT_EQ(picker->displayedText(), std::nullopt);  // not loaded yet
  // Asking for the selected row is what loads the counts: one query, after which the first row is
  // selected and its title can be shown.
  EXPECT_EQ(picker->selectedRow(0), 0);
  EXPECT_EQ(units->rowQueries, 1);
  EXPECT_EQ(picker->displayedText(), "lbs");

  picker->selectRow(2, 0, true);
  picker->selectRow(3, 0);  // no such row
  picker->selectRow(0, 1);  // no such wheel
  EXPECT_TRUE(units->picked.empty());
  EXPECT_EQ(picker->selectedRow(0), 2);
  picker->simulateSelectRow(1, 0);
  picker->simulateSelectRow(5, 0);
  EXPECT_EQ(units->picked, (std::vector<std::string>{"0:kg"}));
  EXPECT_EQ(picker->titleForRow(1, 0), "kg");
  EXPECT_EQ(picker->displayedText(), "kg");

  // Reloading asks again; a wheel whose row went away shows its last row, an empty one none.
  units->values = {"day"};
  // Row 1 was selected and only one row is left, so the selection drops to 0. The count of 2 also
  // shows that the calls since the first load asked for no new count.
  picker->reloadAllComponents();
  EXPECT_EQ(units->rowQueries, 2);
  EXPECT_EQ(picker->selectedRow(0), 0);
  units->values.clear();
  picker->reloadComponent(0);
  EXPECT_EQ(picker->selectedRow(0), -1);
  EXPECT_EQ(picker->displayedText(), std::nullopt);
  picker->simulateSelectRow(0, 0);
  EXPECT_EQ(units->picked.size(), 1u);
}

TEST_F(UITest, ProgressStaysBetweenZeroAndOne) {
  UIProgressView progress;
  // NaN needs its own row: every < and > against it is false, so a plain clamp would let it
  // through. Here it has to come out as 0.
  for (const auto& [given, kept] : std::vector<std::pair<float, float>>{
           {0.3f, 0.3f}, {1.2f, 1}, {-0.5f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}}) {
    progress.setProgress(given, true);
    EXPECT_EQ(progress.progress(), kept) << given;
  }
}

}  // namespace
}  // namespace platform
