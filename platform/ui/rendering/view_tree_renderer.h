#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/graphics/layer_renderer.h"

namespace platform {

class UIAlertController;
class UIView;
class UIViewController;

// Renders a view tree through its layers, adding what views draw beyond their layers: texts,
// images, the standard controls, the bars and, for a window, the alerts presented in it, then
// each view's own `draw(rect)`.
class ViewTreeRenderer : public LayerRenderer {
 public:
  explicit ViewTreeRenderer(UIView& root);

 protected:
  CGRect boundsOf(const CALayer& layer) const override;
  void drawContent(CALayer& layer, CGContext& context, const CGRect& bounds) override;

 private:
  void index(UIView& view);
  void indexAlerts(const std::shared_ptr<UIViewController>& controller,
                   std::unordered_set<const UIViewController*>& seen);

  std::unordered_map<const CALayer*, UIView*> views_;
  std::unordered_map<const UIView*, const UIAlertController*> alerts_;
};

}  // namespace platform
