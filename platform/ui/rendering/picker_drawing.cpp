#include <algorithm>
#include <cstdlib>
#include <string>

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
  drawOnBand(*shown, band, context);
}

void drawPickerView(UIPickerView& picker, CGContext& context, const CGRect& bounds) {
  const int components = picker.numberOfComponents();
  const CGRect band = selectionBand(bounds);
  if (picker.showsSelectionIndicator) fillRoundedRect(context, band, 8, UIColor::systemGray6());
  if (components == 0) return;
  const CGFloat width = band.size.width / components;
  // The rows around the selected one show above and below the band, fainter the further out, as
  // far as the wheel's height reaches.
  const int reach = static_cast<int>((bounds.size.height / 2 - kBandHeight / 2) / kBandHeight);
  for (int c = 0; c < components; ++c) {
    const int selected = picker.selectedRow(c);
    const int rows = picker.numberOfRows(c);
    for (int offset = -reach; offset <= reach; ++offset) {
      const int row = selected + offset;
      if (row < 0 || row >= rows) continue;
      const auto title = picker.titleForRow(row, c);
      if (!title) continue;
      const CGFloat fade = offset == 0 ? 1 : std::max(0.2, 0.55 - 0.15 * (std::abs(offset) - 1));
      drawOnBand(*title, {band.minX() + width * c, band.minY() + offset * kBandHeight, width, band.size.height},
                 context, UIColor::label().withAlphaComponent(fade));
    }
  }
}

}  // namespace platform
