// The driver's commands for the controls a finger moves: scroll views, pickers, sliders, rulers.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "platform/foundation/clock.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/animation.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/picker_view.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/driver/class_name.h"
#include "platform/ui/driver/quoted.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/driver/view_search.h"
#include "platform/ui/packages/step_slider.h"
#include "platform/ui/scroll_view.h"

namespace platform {

namespace {

// The whole text has to be a number: from_chars stops at the first character it cannot use, so "12
// kg" leaves `end` short of the text's end and gives none, as empty text does. It also reads "inf"
// and "nan", which isfinite turns away, so a caller can compare the result with limits.
std::optional<double> numberIn(std::string_view text) {
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

// Rounds to six significant digits and drops trailing zeros, 5.0 becoming "5". It serves messages,
// not comparisons.
std::string numberText(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

// A scroll view moves along the axis its content is longer on.
bool scrollsAcross(const UIScrollView& scrollView) {
  // Answers yes when the content and its insets overflow the width but fit the height. In bounds
  // of 300 by 50, content of 2000 by 50 goes across, while 2000 by 80 counts as vertical, and so
  // does content that overflows neither way.
  const CGSize content = scrollView.contentSize();
  const UIEdgeInsets inset = scrollView.contentInset;
  return content.width + inset.left + inset.right > scrollView.bounds().width() &&
         content.height + inset.top + inset.bottom <= scrollView.bounds().height();
}

bool anyView(const UIView&) { return true; }

// By the time a finger comes down again, what the last drag set going (a ruler easing onto its
// tick) has ended. On a clock that only the test moves, the test says when that is.
void letTheMoveEnd(const ScreenDriver& driver) {
  RunLoop::main().runUntilIdle();
  if (Clock::current().isManual()) return;
  // An upper limit on the wait: a visible animation that keeps running would otherwise hold the
  // condition below false for as long as it runs.
  constexpr TimeInterval longestMove = 2;
  RunLoop::main().runUntil(
      [&] {
        // Animations on layers that do not show are left out, so one running on a covered or
        // hidden view does not hold up the next drag.
        const auto end = AnimationsUnderWay::lastEnd([&](const CALayer& layer) { return driver.showsLayer(layer); });
        // The loop sleeps until work falls due; this wakes it when the move ends.
        if (end) RunLoop::main().postAt(*end, [] {});
        return !end.has_value();
      },
      longestMove);
}

// The control of the type asked for that `view` names: itself, one inside it or the nearest beside it.
template <class Wanted>
std::shared_ptr<Wanted> namedControl(const std::shared_ptr<UIView>& view, const ScreenDriver& driver,
                                     const ViewFilter& takes = anyView) {
  return nearestOfType<Wanted>(view, [&](const UIView& inside) { return driver.isVisible(inside); }, takes);
}

}  // namespace

DriverResult<std::shared_ptr<UIScrollView>> ScreenDriver::draggedScrollView(std::string_view query) const {
  auto found = find(query);
  if (!found) return DriverError{found.error()};
  const ViewFilter shows = [&](const UIView& inside) { return isVisible(inside); };
  auto scrollView = std::dynamic_pointer_cast<UIScrollView>(*found);
  // Inside comes before around: a query naming a container drags the list within it, not the page
  // that the container itself scrolls on. The search beside the view comes last, so a label in a
  // list moves its own list before a neighbouring one is considered.
  if (!scrollView) scrollView = frontDescendantOfType<UIScrollView>(**found, shows, anyView);
  if (!scrollView) scrollView = ancestorOfType<UIScrollView>(**found);
  if (!scrollView) scrollView = namedControl<UIScrollView>(*found, *this);
  if (!scrollView) return DriverError{"The view " + describeQuery(query) + " does not scroll"};
  if (!scrollView->isScrollEnabled) return DriverError{"The scroll view " + describeQuery(query) + " does not scroll now"};
  // The touch is tried on the scroll view, not on the view the query found: a title beside a list
  // can be in reach while the list itself is covered.
  if (auto landed = touch(scrollView, query); !landed) return DriverError{landed.error()};
  return scrollView;
}

DriverStatus ScreenDriver::scroll(std::string_view query, std::string_view direction) {
  VELM_ASSERT_MAIN_THREAD();
  // A failed find here is no error yet. It may only mean that the query names another kind of
  // view, and draggedScrollView looks the query up again and reports a real miss. A segmented
  // control that is not in its scrolling style also goes that way, and so can move the scroll view
  // around it.
  if (auto segments = find<UISegmentedControl>(query); segments && (*segments)->scrollingStyle()) {
    return scrollSegments(*segments, query, direction);
  }
  auto dragged = draggedScrollView(query);
  if (!dragged) return DriverError{dragged.error()};
  UIScrollView& scrollView = **dragged;
  const CGRect bounds = scrollView.bounds();
  // A scroll view's bounds origin is its content offset, so the steps below start from where the
  // content stands now.
  CGPoint offset = bounds.origin;
  // A screenful, keeping a little of what was seen.
  const CGFloat pageY = std::max<CGFloat>(1, bounds.height() * 0.8);
  const CGFloat pageX = std::max<CGFloat>(1, bounds.width() * 0.8);
  if (direction == "down") {
    offset.y += pageY;
  } else if (direction == "up") {
    offset.y -= pageY;
  } else if (direction == "right") {
    offset.x += pageX;
  } else if (direction == "left") {
    offset.x -= pageX;
  } else if (direction == "bottom") {
    // The clamp turns the largest number into the furthest offset the content allows; x stays as
    // it was.
    offset.y = scrollView.clampedOffset({offset.x, std::numeric_limits<CGFloat>::max()}).y;
  } else if (direction == "top") {
    offset.y = scrollView.clampedOffset({offset.x, std::numeric_limits<CGFloat>::lowest()}).y;
  } else {
    return DriverError{"scroll goes up, down, left, right, top or bottom, not " + inQuotes(direction)};
  }
  // Clamping shortens the last page: from 700, with 900 as the furthest offset, a step of 400 ends
  // at 900 rather than 1100. At the very end the offset stays the same and the command still
  // reports success.
  scrollView.simulateScroll(scrollView.clampedOffset(offset));
  return driverDone();
}

// A segmented control whose segments run past its edges is dragged sideways as a scroll view is.
DriverStatus ScreenDriver::scrollSegments(const std::shared_ptr<UISegmentedControl>& segments, std::string_view query,
                                          std::string_view direction) {
  // Reach is checked before the direction, so a covered control reports what covers it even when
  // the direction is wrong too.
  if (auto landed = touch(segments, query); !landed) return DriverError{landed.error()};
  const CGFloat page = std::max<CGFloat>(1, segments->bounds().width() * 0.8);
  const CGFloat offset = segments->scrollOffset();
  if (direction == "right") {
    segments->setScrollOffset(offset + page);
  } else if (direction == "left") {
    segments->setScrollOffset(offset - page);
  } else {
    return DriverError{"The segmented control " + describeQuery(query) + " scrolls left or right, not " +
                       inQuotes(direction)};
  }
  return driverDone();
}

// Looks for a wheel picker first and a date picker second, each of them the found view itself, one
// inside it or the nearest beside it, so a query may name the title next to a picker.
DriverStatus ScreenDriver::pick(std::string_view query, std::string_view value) {
  VELM_ASSERT_MAIN_THREAD();
  auto found = find(query);
  if (!found) return DriverError{found.error()};
  if (auto picker = namedControl<UIPickerView>(*found, *this)) {
    if (auto landed = touch(picker, query); !landed) return DriverError{landed.error()};
    std::string titles;
    for (int component = 0; component < picker->numberOfComponents(); ++component) {
      for (int row = 0; row < picker->numberOfRows(component); ++row) {
        const auto title = picker->titleForRow(row, component).value_or("");
        // Titles must match exactly, and the first match wins, going wheel by wheel and down each
        // one. If "5" stands on two wheels, the first of them turns and the second stays put.
        if (title == value) {
          picker->simulateSelectRow(row, component);
          return driverDone();
        }
        // Rows passed over are gathered so that the failure can list what the picker does offer.
        titles += (titles.empty() ? "" : ", ") + inQuotes(title);
      }
    }
    return DriverError{"The picker has no row " + inQuotes(value) + " (rows: " + titles + ")"};
  }
  if (auto picker = namedControl<UIDatePicker>(*found, *this)) {
    if (auto landed = touch(picker, query); !landed) return DriverError{landed.error()};
    if (!picker->acceptsTouches()) return DriverError{"The date picker " + describeQuery(query) + " is disabled"};
    DateFormatter reader;
    // This locale keeps the fixed pattern readable in the same way whatever region and calendar
    // the user has set.
    reader.setLocale(Locale("en_US_POSIX"));
    // The text is read in the picker's own time zone, so "09:30" means half past nine as the
    // picker shows it, even when the device's zone differs.
    reader.setTimeZone(picker->timeZone.value_or(TimeZone::current()));
    // "yyyy-MM-dd" is ten characters long, so anything longer is taken to carry a time as well.
    reader.setDateFormat(value.size() > 10 ? "yyyy-MM-dd HH:mm" : "yyyy-MM-dd");
    const auto date = reader.date(value);
    if (!date) return DriverError{"A date picker takes \"yyyy-MM-dd\" or \"yyyy-MM-dd HH:mm\", not " + inQuotes(value)};
    picker->simulatePick(*date);
    return driverDone();
  }
  return DriverError{"The view " + describeQuery(query) + " is a " + className(**found) + ", not a picker"};
}

DriverStatus ScreenDriver::slide(std::string_view query, std::string_view value) {
  VELM_ASSERT_MAIN_THREAD();
  const auto wanted = numberIn(value);
  if (!wanted) return DriverError{"slide needs a number, not " + inQuotes(value)};
  auto found = find(query);
  if (!found) return DriverError{found.error()};
  // Rulers have no type of their own here: a view that is neither kind of slider qualifies by
  // reading out a value. The sliders are tested by type, so they are found without one, and the
  // branches below take them before the ruler is tried.
  auto control = namedControl<UIView>(*found, *this, [](const UIView& view) {
    return dynamic_cast<const UISlider*>(&view) != nullptr || dynamic_cast<const StepSlider*>(&view) != nullptr ||
           view.accessibilityValue().has_value();
  });
  if (!control) return DriverError{"The view " + describeQuery(query) + " is no slider or ruler"};
  if (auto slider = std::dynamic_pointer_cast<UISlider>(control)) {
    if (auto landed = touch(slider, query); !landed) return DriverError{landed.error()};
    if (!slider->acceptsTouches()) return DriverError{"The slider " + describeQuery(query) + " is disabled"};
    // Both limits are allowed. A value beyond them is refused instead of being pulled back to the
    // limit, so success means the thumb was sent to the value asked for.
    if (*wanted < slider->minimumValue() || *wanted > slider->maximumValue()) {
      return DriverError{"The slider " + describeQuery(query) + " goes from " + numberText(slider->minimumValue()) +
                         " to " + numberText(slider->maximumValue())};
    }
    slider->simulateSlide(static_cast<float>(*wanted));
    return driverDone();
  }
  if (auto steps = std::dynamic_pointer_cast<StepSlider>(control)) {
    if (auto landed = touch(steps, query); !landed) return DriverError{landed.error()};
    // The finger taps the stop labelled with the value.
    for (std::size_t stop = 0; stop < steps->labels().size(); ++stop) {
      // Labels are compared as numbers, so "10.0" answers to 10. A label with a unit, such as "5
      // km", yields no number and matches nothing.
      if (numberIn(steps->labels()[stop].string()) == *wanted) {
        steps->simulateSelect(stop);
        return driverDone();
      }
    }
    return DriverError{"The step slider " + describeQuery(query) + " has no stop " + inQuotes(value)};
  }
  return dragRuler(control, query, *wanted);
}

// A ruler is a view that reads out its value (`accessibilityValue`) over a scroll view that moves
// it. The finger drags it, lifts and lets it come to rest, halving the distance each time, until
// the value under the pointer is the one asked for.
DriverStatus ScreenDriver::dragRuler(const std::shared_ptr<UIView>& holder, std::string_view query, double wanted) {
  auto scrollView = namedControl<UIScrollView>(holder, *this);
  if (!scrollView) return DriverError{"The view " + describeQuery(query) + " is no slider or ruler"};
  if (auto landed = touch(scrollView, query); !landed) return DriverError{landed.error()};
  const bool across = scrollsAcross(*scrollView);
  // A move still under way from an earlier command would shift the content during the first
  // measurement.
  letTheMoveEnd(*this);
  // Drags to one offset, waits for rest and reads the value there. The ruler may settle on a tick
  // away from `along`, so the reading belongs to the resting place. Text that is no number becomes
  // NAN, which fails the comparisons that follow.
  auto valueAt = [&](CGFloat along) {
    const CGPoint now = scrollView->contentOffset();
    scrollView->simulateDrag({scrollView->clampedOffset(across ? CGPoint{along, now.y} : CGPoint{now.x, along})});
    letTheMoveEnd(*this);
    return numberIn(holder->accessibilityValue().value_or("")).value_or(NAN);
  };
  // Clamping the extreme numbers yields the two ends of the travel, insets and content size
  // included, without working them out here.
  const CGPoint first = scrollView->clampedOffset({std::numeric_limits<CGFloat>::lowest(), std::numeric_limits<CGFloat>::lowest()});
  const CGPoint last = scrollView->clampedOffset({std::numeric_limits<CGFloat>::max(), std::numeric_limits<CGFloat>::max()});
  CGFloat low = across ? first.x : first.y, high = across ? last.x : last.y;
  // The low end is measured first, so the ruler is resting at the high end when `atHigh` is tested
  // and a match there needs no further drag.
  const double atLow = valueAt(low), atHigh = valueAt(high);
  const auto reached = [&](double shown) { return std::abs(shown - wanted) < 1e-4; };
  if (reached(atHigh)) return driverDone();
  // Phrased as "not within" on purpose: if the low end reads as NAN, both limits are NAN, the
  // comparisons are false and the ruler is refused instead of searched.
  if (!(wanted >= std::min(atLow, atHigh) - 1e-4 && wanted <= std::max(atLow, atHigh) + 1e-4)) {
    return DriverError{"The ruler " + describeQuery(query) + " goes from " + numberText(std::min(atLow, atHigh)) +
                       " to " + numberText(std::max(atLow, atHigh))};
  }
  // Some rulers count down as the offset grows; this tells the search which half to keep.
  const bool rising = atHigh > atLow;
  while (high - low > 0.25) {
    // On a ruler reading 0 to 100 over offsets 0 to 1000, a search for 30 reads 50 at 500 and
    // moves `high` there, then reads 25 at 250 and moves `low`. On a falling ruler the same
    // reading of 50 moves `low` instead, as smaller values lie further along. From 1000 it takes
    // twelve halvings to get below 0.25.
    const CGFloat middle = (low + high) / 2;
    const double shown = valueAt(middle);
    if (reached(shown)) return driverDone();
    ((shown < wanted) == rising ? low : high) = middle;
  }
  // The halving never tries the starting `low` itself, so a value found only at the beginning of
  // the ruler is caught here. A value between two ticks ends in the error below.
  if (reached(valueAt(low))) return driverDone();
  return DriverError{"The ruler " + describeQuery(query) + " does not come to rest at " + numberText(wanted)};
}

}  // namespace platform
