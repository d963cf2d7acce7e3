#pragma once

#include <vector>

#include "platform/graphics/layer.h"

namespace platform {

// An axial gradient over its bounds. Points are in the unit square of the bounds; without
// locations the colours are spread evenly.
class CAGradientLayer : public CALayer {
 public:
  std::vector<UIColor> colors;
  std::vector<CGFloat> locations;
  CGPoint startPoint{0.5, 0};
  CGPoint endPoint{0.5, 1};

  void draw(CGContext& context) override;
};

}  // namespace platform
