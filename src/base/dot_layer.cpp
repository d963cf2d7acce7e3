#include "src/base/dot_layer.h"

#include <memory>

namespace app {

void DotCALayer::layoutSublayers() {
  platform::CALayer::layoutSublayers();
  // The horizontal inset is used vertically too, so the dot is round only in a square layer.
  const platform::CGFloat inset = (bounds().size.width - innerRadius) * 0.5;
  auto dot = std::make_shared<platform::CALayer>();
  dot->frame = bounds().insetBy(inset, inset);
  dot->backgroundColor = dotInnerColor;
  dot->cornerRadius = innerRadius * 0.5;
  addSublayer(dot);
}

}  // namespace app
