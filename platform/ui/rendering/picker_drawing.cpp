#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date_formatter.h"

#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/picker_view.h"
#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {

constexpr CGFloat kBandHeight = 34;
constexpr CGFloat kBandInset = 8;
constexpr CGFloat kWheelFontSize = 20;
constexpr CGFloat kCompactFontSize = 17;

// The band across the middle of the wheels that holds the selected rows.
CGRect selectionBand(const CGRect& bounds) {
  return {bounds.minX() + kBandInset, bounds.midY() - kBandHeight / 2, bounds.size.width - 2 * kBandInset,
          kBandHeight};
}

void drawOnBand(const std::string& text, const CGRect& box, CGContext& context,
                const UIColor& color = UIColor::label()) {
  const UIFont font = UIFont::systemFont(kWheelFontSize);
  const CGRect inner = box.insetBy(kBandInset, 0);
  drawLines({truncatedToFit(text, font, inner.size.width)}, font, color, NSTextAlignment::center, inner, context);
}

// How many rows show on each side of the band, as far as the wheel's height reaches.
int wheelReach(const CGRect& bounds) { return static_cast<int>((bounds.size.height / 2 - kBandHeight / 2) / kBandHeight); }

// Rows further from the band are fainter.
double wheelFade(int offset) { return offset == 0 ? 1 : std::max(0.2, 0.55 - 0.15 * (std::abs(offset) - 1)); }

// One wheel of a date picker: what its rows show, the unit a row further turns, and its share of
// the width. A step of 0 is the two-row AM/PM wheel.
struct DateWheel {
  const char* pattern;
  Calendar::Component unit;
  int step;
  CGFloat share;
};

std::vector<DateWheel> dateWheels(const UIDatePicker& picker) {
  const int minutes = std::max(1, picker.minuteInterval);
  const DateWheel hour{"h", Calendar::Component::hour, 1, 1};
  const DateWheel minute{"mm", Calendar::Component::minute, minutes, 1};
  const DateWheel period{"a", Calendar::Component::hour, 0, 1};
  switch (picker.datePickerMode) {
    case UIDatePicker::Mode::date:
      return {{"MMMM", Calendar::Component::month, 1, 2.2}, {"d", Calendar::Component::day, 1, 1},
              {"yyyy", Calendar::Component::year, 1, 1.4}};
    case UIDatePicker::Mode::time: return {hour, minute, period};
    case UIDatePicker::Mode::dateAndTime:
      return {{"EEE MMM d", Calendar::Component::day, 1, 2.6}, hour, minute, period};
    case UIDatePicker::Mode::countDownTimer: return {};
  }
  return {};
}

}  // namespace

void drawDatePicker(const UIDatePicker& picker, CGContext& context, const CGRect& bounds) {
  const auto shown = picker.displayedText();
  if (!shown) return;
  if (picker.preferredDatePickerStyle == UIDatePicker::Style::compact) {
    // A pill with the value, as wide as the value needs and the bounds allow.
    const UIFont font = UIFont::systemFont(kCompactFontSize);
    const CGFloat width = std::min(bounds.size.width, font.widthOf(*shown) + 2 * kBandInset + 4);
    const CGRect pill{bounds.midX() - width / 2, bounds.midY() - kBandHeight / 2, width, kBandHeight};
    fillRoundedRect(context, pill, 6, UIColor::systemGray6());
    drawLines({truncatedToFit(*shown, font, pill.size.width - 2 * kBandInset)}, font, UIColor::label(),
              NSTextAlignment::center, pill, context);
    return;
  }
  const CGRect band = selectionBand(bounds);
  fillRoundedRect(context, band, 8, UIColor::systemGray6());
  const auto wheels = dateWheels(picker);
  if (wheels.empty()) {
    drawOnBand(*shown, band, context);
    return;
  }
  CGFloat total = 0;
  for (const DateWheel& wheel : wheels) total += wheel.share;
  const Calendar calendar(picker.timeZone.value_or(TimeZone::current()), picker.locale.value_or(Locale::current()));
  DateFormatter formatter;
  formatter.setLocale(picker.locale.value_or(Locale::current()));
  formatter.setTimeZone(picker.timeZone.value_or(TimeZone::current()));
  const int reach = wheelReach(bounds);
  CGFloat x = band.minX();
  for (const DateWheel& wheel : wheels) {
    const CGFloat width = band.size.width * wheel.share / total;
    formatter.setDateFormat(wheel.pattern);
    const std::string selected = formatter.string(picker.date());
    for (int offset = -reach; offset <= reach; ++offset) {
      std::string title;
      if (wheel.step == 0) {
        // Two rows only, AM above PM: the other one sits on its side of the band.
        const bool morning = calendar.component(Calendar::Component::hour, picker.date()) < 12;
        if (offset == 0) {
          title = selected;
        } else if (offset == (morning ? 1 : -1)) {
          title = formatter.string(picker.date().addingTimeInterval((morning ? 12 : -12) * 3600.0));
        }
      } else if (auto moved = calendar.adding(wheel.unit, offset * wheel.step, picker.date())) {
        title = formatter.string(*moved);
      }
      if (title.empty()) continue;
      drawOnBand(title, {x, band.minY() + offset * kBandHeight, width, band.size.height}, context,
                 UIColor::label().withAlphaComponent(wheelFade(offset)));
    }
    x += width;
  }
}

void drawPickerView(UIPickerView& picker, CGContext& context, const CGRect& bounds) {
  const int components = picker.numberOfComponents();
  const CGRect band = selectionBand(bounds);
  if (picker.showsSelectionIndicator) fillRoundedRect(context, band, 8, UIColor::systemGray6());
  if (components == 0) return;
  const CGFloat width = band.size.width / components;
  // The rows around the selected one show above and below the band, fainter the further out, as
  // far as the wheel's height reaches.
  const int reach = wheelReach(bounds);
  for (int c = 0; c < components; ++c) {
    const int selected = picker.selectedRow(c);
    const int rows = picker.numberOfRows(c);
    for (int offset = -reach; offset <= reach; ++offset) {
      const int row = selected + offset;
      if (row < 0 || row >= rows) continue;
      const auto title = picker.titleForRow(row, c);
      if (!title) continue;
      drawOnBand(*title, {band.minX() + width * c, band.minY() + offset * kBandHeight, width, band.size.height},
                 context, UIColor::label().withAlphaComponent(wheelFade(offset)));
    }
  }
}

}  // namespace platform
