#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/graphics/layer.h"
#include "platform/graphics/path.h"

namespace platform {

// Fills and strokes a path in its bounds; strokeStart and strokeEnd draw part of the stroke.
class CAShapeLayer : public CALayer {
 public:
  std::optional<CGPath> path;
  std::optional<UIColor> fillColor = UIColor::black();
  std::optional<UIColor> strokeColor;
  CGPathFillRule fillRule = CGPathFillRule::winding;
  CGFloat lineWidth = 1;
  CGLineCap lineCap = CGLineCap::butt;
  CGLineJoin lineJoin = CGLineJoin::miter;
  CGFloat miterLimit = 10;
  std::vector<CGFloat> lineDashPattern;
  CGFloat lineDashPhase = 0;
  CGFloat strokeStart = 0;
  CGFloat strokeEnd = 1;

  void draw(CGContext& context) override;
};

}  // namespace platform
