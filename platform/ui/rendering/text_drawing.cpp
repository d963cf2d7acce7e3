#include "platform/ui/rendering/text_drawing.h"

#include <algorithm>

#include "platform/graphics/text_layout.h"

namespace platform {

CGFloat alignedX(NSTextAlignment alignment, const CGRect& box, CGFloat width) {
  switch (alignment) {
    case NSTextAlignment::center: return box.midX() - width / 2;
    case NSTextAlignment::right: return box.maxX() - width;
    default: return box.minX();
  }
}

void drawLines(const std::vector<std::string>& lines, const UIFont& font, const UIColor& color,
               NSTextAlignment alignment, const CGRect& box, CGContext& context) {
  const CGFloat height = font.lineHeight() * static_cast<CGFloat>(lines.size());
  CGFloat top = box.midY() - height / 2;
  for (const std::string& line : lines) {
    context.showText(line, {alignedX(alignment, box, font.widthOf(line)), top}, font, color);
    top += font.lineHeight();
  }
}

CGFloat drawWrappedText(const std::string& text, const UIFont& font, const UIColor& color,
                        NSTextAlignment alignment, const CGRect& box, CGContext& context) {
  CGFloat top = box.minY();
  for (const std::string& wrapped : wrapText(text, font, box.size.width, 0)) {
    const std::string line = truncatedToFit(wrapped, font, box.size.width);
    context.showText(line, {alignedX(alignment, box, font.widthOf(line)), top}, font, color);
    top += font.lineHeight();
  }
  return top - box.minY();
}

CGFloat drawTextLayout(const AttributedTextLayout& layout, const CGRect& box, TextPlacement placement,
                       CGContext& context) {
  const CGFloat height = layout.size().height;
  CGFloat top = placement == TextPlacement::centred ? box.midY() - height / 2 : box.minY();
  for (const TextLine& line : layout.lines) {
    CGFloat x = alignedX(layout.alignment, box, line.width);
    const CGFloat baseline = top + line.ascent;
    for (const TextFragment& fragment : line.fragments) {
      context.showText(fragment.text, {x, baseline - fragment.font.ascender()}, fragment.font, fragment.color);
      if (fragment.underlined) {
        const CGFloat thickness = std::max<CGFloat>(1, fragment.font.pointSize() / 16);
        context.setFillColor(fragment.color);
        context.fill(CGRect{x, baseline + thickness * 1.5, fragment.width, thickness});
      }
      x += fragment.width;
    }
    top += line.height;
  }
  return height;
}

}  // namespace platform
