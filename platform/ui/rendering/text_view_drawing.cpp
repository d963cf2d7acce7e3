#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"
#include "platform/ui/text/text_view.h"

namespace platform {

void drawTextView(const UITextView& view, CGContext& context, const CGRect& bounds) {
  const auto& text = view.text();
  if (!text || text->empty()) return;
  UIFont font = view.font();
  UIColor color = view.textColor;
  applyFirstRunLook(view.attributedText(), font, color);
  // The text is laid out in the content from its top; the bounds' origin is the scrolled offset.
  const UIEdgeInsets inset = view.textContainerInset();
  const CGFloat padding = UITextView::lineFragmentPadding;
  const CGRect container{inset.left + padding, inset.top,
                         bounds.size.width - inset.left - inset.right - 2 * padding,
                         bounds.size.height};
  context.saveGState();
  context.clip(bounds);
  drawWrappedText(*text, font, color, view.textAlignment, container, context);
  context.restoreGState();
}

}  // namespace platform
