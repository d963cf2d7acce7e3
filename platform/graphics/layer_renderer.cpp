/*
 * Draws a layer and, by recursion, its sublayers and mask. Each layer is laid out and displayed
 * first, then its own space is mapped into its superlayer's, and shadow, clip and body follow. The
 * body goes straight to the context where it can; opacity, a mask that is no simple clip, or a
 * shadow without a path sends it through a transparency layer. Each saved graphics state is
 * restored on every way out, so siblings start from the same context.
 */
#include "platform/graphics/layer_renderer.h"

#include <algorithm>

#include "platform/graphics/context.h"
#include "platform/graphics/layer.h"
#include "platform/graphics/shape_layer.h"

namespace platform {

namespace {

CGRect contentsRect(const CALayer& layer, const CGImage& image, const CGRect& bounds) {
  // The natural size is in points. A 200 x 100 image at scale 2 is 100 x 50; in bounds of 60 x 60
  // the ratios are 0.6 and 1.2, so resizeAspect gives 60 x 30 and resizeAspectFill 120 x 60, both
  // centred.
  const CGSize natural{image.width() / layer.contentsScale, image.height() / layer.contentsScale};
  CGSize size = bounds.size;
  switch (layer.contentsGravity) {
    case CALayerContentsGravity::resize:
      return bounds;
    case CALayerContentsGravity::resizeAspect:
    case CALayerContentsGravity::resizeAspectFill: {
      const CGFloat sx = bounds.size.width / natural.width, sy = bounds.size.height / natural.height;
      const CGFloat s = layer.contentsGravity == CALayerContentsGravity::resizeAspect ? std::min(sx, sy)
                                                                                     : std::max(sx, sy);
      size = {natural.width * s, natural.height * s};
      break;
    }
    case CALayerContentsGravity::center:
      size = natural;
      break;
  }
  return {bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height};
}

// A mask that only covers a path, fully opaque inside and nothing outside, shows the layer just
// where a clip to that path would: the layer can then be drawn straight through the clip instead
// of being composited through two intermediate pictures.
const CAShapeLayer* clippingMask(const CALayer& mask) {
  const auto* shape = dynamic_cast<const CAShapeLayer*>(&mask);
  // A mask at half opacity must weaken the layer, which a clip cannot do, so anything short of
  // fully opaque is turned away.
  if (shape == nullptr || !shape->path || shape->isHidden || shape->opacity < 1) return nullptr;
  if (!shape->fillColor || shape->fillColor->alphaComponent() < 1) return nullptr;
  // Strokes, backgrounds and borders that cannot show, being transparent or without width, do not
  // rule out the clip.
  const bool stroked = shape->strokeColor && shape->strokeColor->alphaComponent() > 0 && shape->lineWidth > 0;
  const bool background = shape->backgroundColor && shape->backgroundColor->alphaComponent() > 0;
  const bool border = shape->borderWidth > 0 && shape->borderColor && shape->borderColor->alphaComponent() > 0;
  if (stroked || background || border || shape->contents || shape->mask || !shape->sublayers().empty() ||
      shape->shadowOpacity > 0) {
    return nullptr;
  }
  return shape;
}

}  // namespace

CGAffineTransform LayerRenderer::toSuperlayer(const CALayer& layer) const {
  // A bounds origin other than zero shifts the content. With a 100 x 50 size, a frame at (10, 20)
  // and an identity transform, an origin of (0, 30) brings the point (0, 30) to (10, 20).
  const CGRect bounds = boundsOf(layer);
  // The frame is the transformed bounds around the layer's centre.
  return CGAffineTransform::translation(-bounds.size.width / 2 - bounds.origin.x,
                                        -bounds.size.height / 2 - bounds.origin.y)
      .concatenating(layer.affineTransform)
      .concatenating(CGAffineTransform::translation(layer.frame.midX(), layer.frame.midY()));
}

CGRect LayerRenderer::boundsOf(const CALayer& layer) const { return layer.bounds(); }

void LayerRenderer::render(CALayer& layer, CGContext& context) {
  if (layer.isHidden || layer.opacity <= 0) return;
  // Layout comes before the bounds and sublayers are read, since it may change them.
  layer.layoutIfNeeded();
  layer.displayIfNeeded();
  const CGRect bounds = boundsOf(layer);

  context.saveGState();
  context.concatenate(toSuperlayer(layer));

  const bool shadowed = layer.shadowOpacity > 0 && layer.shadowColor &&
                        layer.shadowColor->alphaComponent() > 0;
  if (shadowed) {
    // The two strengths multiply: a colour alpha of 0.5 at shadow opacity 0.4 gives 0.2.
    context.setShadow(layer.shadowOffset, layer.shadowRadius,
                      layer.shadowColor->withAlphaComponent(layer.shadowColor->alphaComponent() *
                                                            layer.shadowOpacity));
    if (layer.shadowPath) {
      context.drawShadow(*layer.shadowPath);
      // The path has cast the shadow already; left on, it would be cast again by the body.
      context.setShadow({}, 0, std::nullopt);
    }
  }
  // A shadow falls outside the mask's outline, where a clip could cut it, so shadowed layers do
  // without the shortcut.
  const CAShapeLayer* clip = layer.mask && !shadowed ? clippingMask(*layer.mask) : nullptr;
  if (clip != nullptr) {
    context.beginPath();
    // The path is in the mask's own space and has to be brought into this layer's.
    context.addPath(clip->path->applying(toSuperlayer(*clip)));
    context.clip(clip->fillRule);
  }
  // These effects must act on the finished picture. Applied piece by piece, opacity would let
  // overlapping sublayers show through one another, and each piece would cast a shadow of its own.
  const bool grouped =
      layer.opacity < 1 || (layer.mask != nullptr && clip == nullptr) || (shadowed && !layer.shadowPath);
  if (!grouped) {
    drawBody(layer, context, bounds);
    context.restoreGState();
    return;
  }
  context.setAlpha(layer.opacity);
  context.beginTransparencyLayer();
  drawBody(layer, context, bounds);
  if (layer.mask != nullptr && clip == nullptr) {
    // The mask goes through the same `render`, so its own sublayers, opacity and mask count too.
    context.endTransparencyLayer([&] { render(*layer.mask, context); });
  } else {
    context.endTransparencyLayer();
  }
  context.restoreGState();
}

void LayerRenderer::drawBody(CALayer& layer, CGContext& context, const CGRect& bounds) {
  const CGPath outline = CGPath::roundedRect(bounds, layer.cornerRadius);
  // With `masksToBounds` the clip holds for sublayers and border as well, until the restore at the
  // end.
  context.saveGState();
  if (layer.masksToBounds) {
    context.beginPath();
    context.addPath(outline);
    context.clip();
  }
  if (layer.backgroundColor && layer.backgroundColor->alphaComponent() > 0) {
    context.setFillColor(*layer.backgroundColor);
    context.beginPath();
    context.addPath(outline);
    context.fillPath();
  }
  if (layer.contents != nullptr) {
    context.saveGState();
    // resizeAspectFill and center can reach past the bounds, so contents are cut there even when
    // the layer does not mask. Rounded corners cut them only with `masksToBounds`.
    context.clip(bounds);
    context.draw(*layer.contents, contentsRect(layer, *layer.contents, bounds));
    context.restoreGState();
  }
  layer.draw(context);
  drawContent(layer, context, bounds);
  // Walks a copy, because a sublayer's layout or display may change this list while it is being
  // drawn.
  for (const auto& sublayer : std::vector(layer.sublayers())) render(*sublayer, context);
  // Drawn last, the border lies over the sublayers. A stroke straddles its path, so width 4 and
  // radius 10 give an inset of 2 and a path radius of 8, which puts the outer edge back at 10.
  if (layer.borderWidth > 0 && layer.borderColor && layer.borderColor->alphaComponent() > 0) {
    // The border lies inside the bounds.
    const CGFloat inset = layer.borderWidth / 2;
    context.setStrokeColor(*layer.borderColor);
    context.setLineWidth(layer.borderWidth);
    // The layer's own `draw` shares this graphics state and may have left a dash set.
    context.setLineDash(0, {});
    context.beginPath();
    context.addPath(CGPath::roundedRect(bounds.insetBy(inset, inset), std::max(0.0, layer.cornerRadius - inset)));
    context.strokePath();
  }
  context.restoreGState();
}

}  // namespace platform
