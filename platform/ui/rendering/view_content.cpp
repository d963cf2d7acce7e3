#include "platform/ui/rendering/view_content.h"

#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/text/text_field.h"

namespace platform {

namespace {

// Text inside a rounded-rect field keeps this far from its sides.
constexpr CGFloat kRoundedFieldPadding = 7;

}  // namespace

void drawTextField(const UITextField& field, CGContext& context, const CGRect& bounds) {
  CGRect box = bounds;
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
    box = bounds.insetBy(kRoundedFieldPadding, 0);
  } else if (field.borderStyle == UITextBorderStyle::line || field.borderStyle == UITextBorderStyle::bezel) {
    context.setStrokeColor(UIColor::black());
    context.setLineWidth(1);
    context.stroke(bounds.insetBy(0.5, 0.5));
    box = bounds.insetBy(kRoundedFieldPadding, 0);
  }
  const auto shown = field.displayedText();
  if (!shown || shown->empty()) return;
  const bool placeholder = !field.text() || field.text()->empty();
  UIColor color = field.textColor;
  if (placeholder) {
    color = UIColor::placeholderText();
    if (const auto& attributed = field.attributedPlaceholder(); attributed && !attributed->runs().empty()) {
      color = attributed->runs().front().attributes.foregroundColor.value_or(color);
    }
  }
  drawLines({truncatedToFit(*shown, field.font(), box.size.width)}, field.font(), color,
            field.textAlignment, box, context);
}

}  // namespace platform
