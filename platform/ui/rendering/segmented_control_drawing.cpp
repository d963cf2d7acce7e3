#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {
constexpr CGFloat kCornerRadius = 8;
// The selected segment's plate sits this far inside its segment.
constexpr CGFloat kPlateInset = 2;
constexpr CGFloat kTitlePadding = 4;
constexpr CGFloat kFontSize = 13;
}  // namespace

void drawSegmentedControl(const UISegmentedControl& segments, CGContext& context, const CGRect& bounds) {
  const int count = segments.numberOfSegments();
  fillRoundedRect(context, bounds, kCornerRadius, UIColor::systemGray5());
  if (count == 0) return;
  const CGFloat width = bounds.size.width / count;
  const int selected = segments.selectedSegmentIndex();
  for (int i = 0; i < count; ++i) {
    const CGRect segment{bounds.minX() + width * i, bounds.minY(), width, bounds.size.height};
    if (i == selected) {
      fillRoundedRect(context, segment.insetBy(kPlateInset, kPlateInset), kCornerRadius - kPlateInset,
                      segments.selectedSegmentTintColor.value_or(UIColor::white()));
    } else if (i > 0 && i - 1 != selected) {
      // Separators stand between two segments that are not selected.
      strokeLine(context, {segment.minX(), segment.minY() + 8}, {segment.minX(), segment.maxY() - 8},
                 UIColor::systemGray3(), 1);
    }
    const CGRect content = segment.insetBy(kTitlePadding, kPlateInset);
    if (auto image = segments.imageForSegment(i)) {
      drawImageFitting(*image, content.insetBy(0, 4), context);
      continue;
    }
    const auto title = segments.titleForSegment(i);
    if (!title || title->empty()) continue;
    const auto attributes = segments.currentTitleTextAttributes(i);
    const UIFont font = attributes && attributes->font ? *attributes->font : UIFont::systemFont(kFontSize);
    UIColor color = attributes && attributes->foregroundColor ? *attributes->foregroundColor : UIColor::label();
    if (!segments.isEnabledForSegment(i)) color = UIColor::systemGray3();
    drawLines({truncatedToFit(*title, font, content.size.width)}, font, color, NSTextAlignment::center, content,
              context);
  }
}

}  // namespace platform
