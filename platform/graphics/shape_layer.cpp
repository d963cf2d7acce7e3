/*
 * Draws the layer's path as a fill and then a stroke on top, each skipped when its colour is
 * missing or fully transparent. Trimming affects the stroke alone; the fill uses the entire path.
 */
#include "platform/graphics/shape_layer.h"

#include "platform/graphics/path_trim.h"

namespace platform {

void CAShapeLayer::draw(CGContext& context) {
  if (!path || path->isEmpty()) return;
  if (fillColor && fillColor->alphaComponent() > 0) {
    context.setFillColor(*fillColor);
    context.beginPath();
    context.addPath(*path);
    context.fillPath(fillRule);
  }
  if (!strokeColor || strokeColor->alphaComponent() <= 0 || lineWidth <= 0) return;
  // An untrimmed stroke keeps the original curves and closed corners, which trimmedPath would turn
  // into open runs of short lines.
  const bool whole = strokeStart <= 0 && strokeEnd >= 1;
  const CGPath stroked = whole ? *path : trimmedPath(*path, strokeStart, strokeEnd);
  if (stroked.isEmpty()) return;
  context.saveGState();
  context.setStrokeColor(*strokeColor);
  context.setLineWidth(lineWidth);
  context.setLineCap(lineCap);
  context.setLineJoin(lineJoin);
  context.setMiterLimit(miterLimit);
  context.setLineDash(lineDashPhase, lineDashPattern);
  context.beginPath();
  context.addPath(stroked);
  context.strokePath();
  context.restoreGState();
}

}  // namespace platform
