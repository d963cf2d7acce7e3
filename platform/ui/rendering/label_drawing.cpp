/*
 * Turns a label's text into laid-out lines, by one of two routes chosen by the line break mode,
 * and draws exactly those lines centred in the bounds.
 */
#include "platform/ui/label.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

AttributedTextLayout labelLayout(const UILabel& label, const CGRect& bounds) {
  const auto& attributed = label.attributedText();
  if (!attributed || attributed->string().empty()) return {};
  const int maxLines = label.numberOfLines();
  const CGFloat width = bounds.size.width;
  AttributedTextLayout layout;
  if (label.lineBreakMode() == NSLineBreakMode::byTruncatingTail) {
    // Without a line limit, as many lines as fit the height; text left over ends in an ellipsis.
    layout = layOutTruncatingTail(*attributed, label.font(), label.textColor(), label.textAlignment(), width,
                                  maxLines, bounds.size.height, LineBreakStrategy::pushOut);
  } else {
    // A single line is laid out with width 0 instead of the label's width, and truncateToWidth
    // below then applies the real one.
    layout = layOutAttributedText(*attributed, label.font(), label.textColor(), label.textAlignment(),
                                  maxLines == 1 ? 0 : width, maxLines, LineBreakStrategy::pushOut);
    // Only a label without a line limit is cut by height here; otherwise the limit alone decides
    // the number of lines.
    if (maxLines == 0) layout.keepLines(0, bounds.size.height);
    layout.truncateToWidth(width);
  }
  return layout;
}

void drawLabel(const UILabel& label, CGContext& context, const CGRect& bounds) {
  drawTextLayout(labelLayout(label, bounds), bounds, TextPlacement::centred, context);
}

}  // namespace platform
