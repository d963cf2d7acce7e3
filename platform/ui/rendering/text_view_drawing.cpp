#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"
#include "platform/ui/text/text_view.h"

namespace platform {

void drawTextView(const UITextView& view, CGContext& context, const CGRect& bounds) {
  const auto& attributed = view.attributedText();
  if (!attributed || attributed->string().empty()) return;
  // The text is laid out in the content from its top; the bounds' origin is the scrolled offset.
  const UIEdgeInsets inset = view.textContainerInset();
  const CGFloat padding = UITextView::lineFragmentPadding;
  const CGRect container{inset.left + padding, inset.top,
                         bounds.size.width - inset.left - inset.right - 2 * padding,
                         bounds.size.height};
  AttributedTextLayout layout =
      layOutAttributedText(*attributed, view.font(), view.textColor, view.textAlignment, container.size.width, 0);
  layout.truncateToWidth(container.size.width);
  context.saveGState();
  context.clip(bounds);
  drawTextLayout(layout, container, TextPlacement::top, context);
  context.restoreGState();
}

}  // namespace platform
