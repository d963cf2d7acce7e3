/*
 * Wraps the string to lines and draws them downwards from the top of the bounds, placing each line
 * by its own measured width.
 */
#include "platform/graphics/text_layer.h"

#include "platform/graphics/context.h"
#include "platform/graphics/text_layout.h"

namespace platform {

void CATextLayer::draw(CGContext& context) {
  if (!string || string->empty() || !foregroundColor) return;
  const UIFont face = (font ? *font : UIFont::systemFont(fontSize)).withSize(fontSize);
  const CGRect box = bounds();
  CGFloat top = box.origin.y;
  // A width of 0 turns wrapping off, leaving the breaks at newlines.
  for (const std::string& line : wrapText(*string, face, isWrapped ? box.size.width : 0, 0)) {
    const CGFloat width = face.widthOf(line);
    CGFloat x = box.origin.x;
    // In a box 100 wide, a line of 60 moves by 20 here and by 40 when right-aligned; the other
    // modes stay at the left edge.
    if (alignmentMode == CATextLayerAlignmentMode::center) x += (box.size.width - width) / 2;
    if (alignmentMode == CATextLayerAlignmentMode::right) x += box.size.width - width;
    context.showText(line, {x, top}, face, *foregroundColor);
    top += face.lineHeight();
  }
}

}  // namespace platform
