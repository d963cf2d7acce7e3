#include "platform/ui/rendering/view_tree_renderer.h"

#include "platform/graphics/image_context.h"
#include "platform/graphics/layer.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/rendering/view_content.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/view.h"

namespace platform {

ViewTreeRenderer::ViewTreeRenderer(UIView& root) { index(root); }

void ViewTreeRenderer::index(UIView& view) {
  views_[view.layer().get()] = &view;
  for (const auto& sub : view.subviews()) index(*sub);
}

CGRect ViewTreeRenderer::boundsOf(const CALayer& layer) const {
  auto found = views_.find(&layer);
  return found == views_.end() ? LayerRenderer::boundsOf(layer) : found->second->bounds();
}

void ViewTreeRenderer::drawContent(CALayer& layer, CGContext& context, const CGRect& bounds) {
  auto found = views_.find(&layer);
  if (found == views_.end()) return;
  UIView& view = *found->second;
  if (auto* label = dynamic_cast<UILabel*>(&view)) {
    drawLabel(*label, context, bounds);
  } else if (auto* field = dynamic_cast<UITextField*>(&view)) {
    drawTextField(*field, context, bounds);
  } else if (auto* imageView = dynamic_cast<UIImageView*>(&view)) {
    drawImageView(*imageView, context, bounds);
  }
  context.saveGState();
  UIGraphicsPushContext(context);
  view.draw(bounds);
  UIGraphicsPopContext();
  context.restoreGState();
}

}  // namespace platform
