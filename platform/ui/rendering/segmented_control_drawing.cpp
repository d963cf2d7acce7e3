#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {
constexpr CGFloat kSegmentCornerRadius = 8;
// The selected segment's plate sits this far inside its segment.
constexpr CGFloat kPlateInset = 2;
constexpr CGFloat kTitlePadding = 4;
constexpr CGFloat kFontSize = 13;
}  // namespace

namespace {

UIFont titleFont(const std::optional<NSTextAttributes>& attributes) {
  return attributes && attributes->font ? *attributes->font : UIFont::systemFont(kFontSize);
}

UIColor titleColor(const UISegmentedControl& segments, int index, const std::optional<NSTextAttributes>& attributes) {
  if (!segments.isEnabledForSegment(index)) return UIColor::systemGray3();
  return attributes && attributes->foregroundColor ? *attributes->foregroundColor : UIColor::label();
}

// Fixed-width segments scrolled sideways, wrapped titles and a thin bar under the selected one.
void drawScrollingSegments(const UISegmentedControl& segments, const UISegmentedControl::ScrollingStyle& style,
                           CGContext& context, const CGRect& bounds) {
  context.saveGState();
  context.clip(bounds);
  for (int i = 0; i < segments.numberOfSegments(); ++i) {
    const CGRect segment = segments.segmentFrame(i);
    if (!segment.intersects(bounds)) continue;
    if (i == segments.selectedSegmentIndex() && style.indicatorHeight > 0) {
      context.setFillColor(style.indicatorColor.value_or(segments.tintColor()));
      context.fill({segment.minX(), segment.maxY() - style.indicatorHeight, segment.width(), style.indicatorHeight});
    }
    const CGRect content = segment.insetBy(kTitlePadding, kPlateInset);
    if (auto image = segments.imageForSegment(i)) {
      drawImageFitting(*image, content.insetBy(0, 4), context);
      continue;
    }
    const auto title = segments.titleForSegment(i);
    if (!title || title->empty()) continue;
    const auto attributes = segments.currentTitleTextAttributes(i);
    AttributedTextLayout layout =
        layOutAttributedText(NSAttributedString(*title), titleFont(attributes), titleColor(segments, i, attributes),
                             NSTextAlignment::center, content.width(), style.titleLines);
    layout.truncateToWidth(content.width());
    drawTextLayout(layout, content, TextPlacement::centred, context);
  }
  context.restoreGState();
}

}  // namespace

void drawSegmentedControl(const UISegmentedControl& segments, CGContext& context, const CGRect& bounds) {
  if (const auto& style = segments.scrollingStyle()) return drawScrollingSegments(segments, *style, context, bounds);
  const int count = segments.numberOfSegments();
  fillRoundedRect(context, bounds, kSegmentCornerRadius, UIColor::systemGray5());
  if (count == 0) return;
  const CGFloat width = bounds.size.width / count;
  const int selected = segments.selectedSegmentIndex();
  for (int i = 0; i < count; ++i) {
    const CGRect segment{bounds.minX() + width * i, bounds.minY(), width, bounds.size.height};
    if (i == selected) {
      fillRoundedRect(context, segment.insetBy(kPlateInset, kPlateInset), kSegmentCornerRadius - kPlateInset,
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
    const UIFont font = titleFont(attributes);
    const UIColor color = titleColor(segments, i, attributes);
    drawLines({truncatedToFit(*title, font, content.size.width)}, font, color, NSTextAlignment::center, content,
              context);
  }
}

}  // namespace platform
