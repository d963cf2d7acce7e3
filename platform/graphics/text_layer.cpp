#include "platform/graphics/text_layer.h"

#include <string_view>

#include "platform/graphics/context.h"

namespace platform {

void CATextLayer::draw(CGContext& context) {
  if (!string || string->empty() || !foregroundColor) return;
  const UIFont face = (font ? *font : UIFont::systemFont(fontSize)).withSize(fontSize);
  const CGRect box = bounds();
  CGFloat top = box.origin.y;
  std::string_view rest = *string;
  while (true) {
    const std::size_t newline = rest.find('\n');
    const std::string_view line = rest.substr(0, newline);
    const CGFloat width = face.widthOf(line);
    CGFloat x = box.origin.x;
    if (alignmentMode == CATextLayerAlignmentMode::center) x += (box.size.width - width) / 2;
    if (alignmentMode == CATextLayerAlignmentMode::right) x += box.size.width - width;
    context.showText(line, {x, top}, face, *foregroundColor);
    if (newline == std::string_view::npos) break;
    rest.remove_prefix(newline + 1);
    top += face.lineHeight();
  }
}

}  // namespace platform
