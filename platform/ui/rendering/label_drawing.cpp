#include "platform/ui/label.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

void drawLabel(const UILabel& label, CGContext& context, const CGRect& bounds) {
  const auto& attributed = label.attributedText();
  if (!attributed || attributed->string().empty()) return;
  const int maxLines = label.numberOfLines();
  AttributedTextLayout layout = layOutAttributedText(*attributed, label.font(), label.textColor(),
                                                     label.textAlignment(), maxLines == 1 ? 0 : bounds.size.width,
                                                     maxLines);
  // Without a line limit, as many lines as fit the height.
  if (maxLines == 0) layout.keepLines(0, bounds.size.height);
  layout.truncateToWidth(bounds.size.width);
  drawTextLayout(layout, bounds, TextPlacement::centred, context);
}

}  // namespace platform
