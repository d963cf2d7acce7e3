#pragma once

#include "platform/graphics/affine_transform.h"
#include "platform/graphics/geometry.h"

namespace platform {

class CALayer;
class CGContext;

// Draws a layer tree: shadow, background, contents, the layer's own drawing, sublayers and
// border, clipped to rounded bounds when it masks, through its mask (a clip where the mask is an
// opaque filled path), at its opacity. Hosts that keep more than layers (views) add their own
// drawing through the hooks.
class LayerRenderer {
 public:
  virtual ~LayerRenderer() = default;

  // Draws into the context, whose space is the layer's superlayer's.
  void render(CALayer& layer, CGContext& context);

 protected:
  // The layer's bounds: where its own space starts (a scrolled offset) and its untransformed size.
  virtual CGRect boundsOf(const CALayer& layer) const;
  // Drawn in the layer's bounds above its own drawing and below its sublayers.
  virtual void drawContent(CALayer& /*layer*/, CGContext& /*context*/, const CGRect& /*bounds*/) {}

 private:
  // From the layer's own space into its superlayer's.
  CGAffineTransform toSuperlayer(const CALayer& layer) const;
  void drawBody(CALayer& layer, CGContext& context, const CGRect& bounds);
};

}  // namespace platform
