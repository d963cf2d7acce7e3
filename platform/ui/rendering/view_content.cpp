#include "platform/ui/rendering/view_content.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/utf8.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_layout.h"

namespace platform {

namespace {

constexpr const char* kEllipsis = "\u2026";

// Cuts a line from its end and adds an ellipsis until it fits the width.
std::string truncatedToFit(const std::string& line, const UIFont& font, CGFloat width) {
  if (width <= 0 || font.widthOf(line) <= width) return line;
  std::u32string scalars = decodeUtf8(line);
  while (!scalars.empty()) {
    scalars.pop_back();
    std::string candidate = encodeUtf8(scalars) + kEllipsis;
    if (font.widthOf(candidate) <= width) return candidate;
  }
  return kEllipsis;
}

CGFloat alignedX(NSTextAlignment alignment, const CGRect& box, CGFloat width) {
  switch (alignment) {
    case NSTextAlignment::center: return box.midX() - width / 2;
    case NSTextAlignment::right: return box.maxX() - width;
    default: return box.minX();
  }
}

// Lines centred vertically in the box, as labels and fields place their text.
void drawLines(const std::vector<std::string>& lines, const UIFont& font, const UIColor& color,
               NSTextAlignment alignment, const CGRect& box, CGContext& context) {
  const CGFloat height = font.lineHeight() * static_cast<CGFloat>(lines.size());
  CGFloat top = box.midY() - height / 2;
  for (const std::string& line : lines) {
    context.showText(line, {alignedX(alignment, box, font.widthOf(line)), top}, font, color);
    top += font.lineHeight();
  }
}

}  // namespace

void drawLabel(const UILabel& label, CGContext& context, const CGRect& bounds) {
  const auto& text = label.text();
  if (!text || text->empty()) return;
  UIFont font = label.font();
  UIColor color = label.textColor();
  // An attributed text draws in the look of its first run.
  if (const auto& attributed = label.attributedText(); attributed && !attributed->runs().empty()) {
    const NSTextAttributes& first = attributed->runs().front().attributes;
    if (first.font) font = *first.font;
    if (first.foregroundColor) color = *first.foregroundColor;
  }
  const int maxLines = label.numberOfLines();
  std::vector<std::string> lines =
      wrapText(*text, font, maxLines == 1 ? 0 : bounds.size.width, maxLines);
  if (maxLines == 0) {
    // As many lines as fit the height.
    const auto fitting = static_cast<std::size_t>(std::max(1.0, bounds.size.height / font.lineHeight()));
    if (lines.size() > fitting) lines.resize(fitting);
  }
  for (std::string& line : lines) line = truncatedToFit(line, font, bounds.size.width);
  drawLines(lines, font, color, label.textAlignment(), bounds, context);
}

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
    drawLines({truncatedToFit(*shown, font, box.size.width)}, font, color, field.textAlignment, box, context);
  }
  if (const auto caret = field.caretRect()) {
    context.setFillColor(field.tintColor());
    context.fill(*caret);
  }
}

void drawImageView(const UIImageView& view, CGContext& context, const CGRect& bounds) {
  auto image = view.isHighlighted && view.highlightedImage ? view.highlightedImage : view.image();
  if (image == nullptr || image->cgImage() == nullptr) return;
  const CGSize natural = image->size();
  if (natural.width <= 0 || natural.height <= 0) return;
  CGRect target = bounds;
  const CGFloat sx = bounds.size.width / natural.width, sy = bounds.size.height / natural.height;
  auto centred = [&](CGSize size) {
    return CGRect{bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height};
  };
  switch (view.contentMode()) {
    case UIViewContentMode::scaleToFill:
    case UIViewContentMode::redraw:
      break;
    case UIViewContentMode::scaleAspectFit:
      target = centred({natural.width * std::min(sx, sy), natural.height * std::min(sx, sy)});
      break;
    case UIViewContentMode::scaleAspectFill:
      target = centred({natural.width * std::max(sx, sy), natural.height * std::max(sx, sy)});
      break;
    case UIViewContentMode::center:
      target = centred(natural);
      break;
    case UIViewContentMode::top:
      target = {bounds.midX() - natural.width / 2, bounds.minY(), natural.width, natural.height};
      break;
    case UIViewContentMode::bottom:
      target = {bounds.midX() - natural.width / 2, bounds.maxY() - natural.height, natural.width, natural.height};
      break;
    case UIViewContentMode::left:
      target = {bounds.minX(), bounds.midY() - natural.height / 2, natural.width, natural.height};
      break;
    case UIViewContentMode::right:
      target = {bounds.maxX() - natural.width, bounds.midY() - natural.height / 2, natural.width, natural.height};
      break;
    case UIViewContentMode::topLeft:
      target = {bounds.minX(), bounds.minY(), natural.width, natural.height};
      break;
    case UIViewContentMode::topRight:
      target = {bounds.maxX() - natural.width, bounds.minY(), natural.width, natural.height};
      break;
    case UIViewContentMode::bottomLeft:
      target = {bounds.minX(), bounds.maxY() - natural.height, natural.width, natural.height};
      break;
    case UIViewContentMode::bottomRight:
      target = {bounds.maxX() - natural.width, bounds.maxY() - natural.height, natural.width, natural.height};
      break;
  }
  context.draw(*image->cgImage(), target, image->imageOrientation());
}

}  // namespace platform
