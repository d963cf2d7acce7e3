#pragma once

#include <unordered_map>

#include "platform/graphics/layer_renderer.h"

namespace platform {

class UIView;

// Renders a view tree through its layers, adding what views draw beyond their layers: label and
// text-field text, image views' images and each view's own `draw(rect)`.
class ViewTreeRenderer : public LayerRenderer {
 public:
  explicit ViewTreeRenderer(UIView& root);

 protected:
  CGRect boundsOf(const CALayer& layer) const override;
  void drawContent(CALayer& layer, CGContext& context, const CGRect& bounds) override;

 private:
  void index(UIView& view);

  std::unordered_map<const CALayer*, UIView*> views_;
};

}  // namespace platform
