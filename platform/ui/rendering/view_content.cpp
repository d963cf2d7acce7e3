#include "platform/ui/rendering/view_content.h"

#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/text/text_field.h"

namespace platform {

void drawTextField(const UITextField& field, CGContext& context, const CGRect& bounds) {
  if (field.borderStyle == UITextBorderStyle::roundedRect) {
    context.setFillColor(UIColor::white());
    context.setStrokeColor(UIColor::systemGray4());
    context.setLineWidth(1);
    context.beginPath();
    context.addPath(CGPath::roundedRect(bounds.insetBy(0.5, 0.5), 5));
    context.fillPath();
    context.beginPath();
    context.addPath(CGPath::roundedRect(bounds.insetBy(0.5, 0.5), 5));
    context.strokePath();
  } else if (field.borderStyle == UITextBorderStyle::line || field.borderStyle == UITextBorderStyle::bezel) {
    context.setStrokeColor(UIColor::black());
    context.setLineWidth(1);
    context.stroke(bounds.insetBy(0.5, 0.5));
  }
  const auto shown = field.displayedText();
  if (shown && !shown->empty()) {
    const bool placeholder = !field.text() || field.text()->empty();
    UIFont font = field.font();
    UIColor color = field.textColor;
    CGRect box = field.isEditing() ? field.editingRect(bounds) : field.textRect(bounds);
    if (placeholder) {
      box = field.placeholderRect(bounds);
      color = UIColor::placeholderText();
      // The placeholder draws in the look of its first run.
      if (const auto& attributed = field.attributedPlaceholder(); attributed && !attributed->runs().empty()) {
        const NSTextAttributes& first = attributed->runs().front().attributes;
        if (first.font) font = *first.font;
        color = first.foregroundColor.value_or(color);
      }
    }
    if (field.isEditing() && !placeholder) {
      // The whole text, scrolled to the caret and cut at the box's edges, as a phone edits it.
      context.saveGState();
      context.clip(box);
      drawLines({*shown}, font, color, NSTextAlignment::left,
                CGRect{field.editingTextX(), box.minY(), font.widthOf(*shown), box.size.height}, context);
      context.restoreGState();
    } else {
      drawLines({truncatedToFit(*shown, font, box.size.width)}, font, color, field.textAlignment, box, context);
    }
  }
  if (const auto caret = field.caretRect()) {
    context.setFillColor(field.tintColor());
    context.fill(*caret);
  }
}

}  // namespace platform
