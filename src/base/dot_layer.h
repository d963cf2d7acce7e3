#pragma once

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/layer.h"

namespace app {

// Marks a chart point or a ruler value: a filled dot in the centre of the layer. In a square
// layer it is a circle of diameter `innerRadius`.
class DotCALayer : public platform::CALayer {
 public:
  // The dot's diameter in points, despite the name.
  platform::CGFloat innerRadius = 8.0;
  platform::UIColor dotInnerColor = platform::UIColor::black();

  void layoutSublayers() override;
};

}  // namespace app
