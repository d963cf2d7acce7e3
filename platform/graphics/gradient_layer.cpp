/*
 * Paints the layer's gradient clipped to its bounds, inside a saved graphics state so that the
 * clip does not outlast the call.
 */
#include "platform/graphics/gradient_layer.h"

#include "platform/graphics/context.h"

namespace platform {

void CAGradientLayer::draw(CGContext& context) {
  if (colors.empty()) return;
  const CGRect box = bounds();
  auto inBounds = [&](CGPoint unit) {
    return CGPoint{box.origin.x + unit.x * box.size.width, box.origin.y + unit.y * box.size.height};
  };
  context.saveGState();
  context.clip(box);
  // Locations that do not match the colours one for one are dropped as a whole.
  context.drawLinearGradient(colors, locations.size() == colors.size() ? locations : std::vector<CGFloat>{},
                             inBounds(startPoint), inBounds(endPoint));
  context.restoreGState();
}

}  // namespace platform
