#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/affine_transform.h"
#include "platform/graphics/cg_image.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/path.h"

namespace platform {

class CAAnimation;
class CGContext;

enum class CALayerContentsGravity { resize, resizeAspect, resizeAspectFill, center };

// A layer: its look as properties, drawn by `render`. Each view owns one and mirrors its frame,
// background, alpha and hidden flag into it. Subclasses draw their own content in `draw`.
class CALayer : public std::enable_shared_from_this<CALayer> {
 public:
  virtual ~CALayer() = default;

  std::optional<std::string> name;
  CGRect frame;
  CGFloat cornerRadius = 0;
  CGFloat borderWidth = 0;
  std::optional<UIColor> borderColor = UIColor::black();
  std::optional<UIColor> backgroundColor;
  std::optional<UIColor> shadowColor = UIColor::black();
  float shadowOpacity = 0;
  CGSize shadowOffset{0, -3};
  CGFloat shadowRadius = 3;
  std::optional<CGPath> shadowPath;
  bool masksToBounds = false;
  float opacity = 1;
  bool isHidden = false;
  CGAffineTransform affineTransform;
  // Only the alpha of what the mask draws counts; its frame is in this layer's bounds.
  std::shared_ptr<CALayer> mask;
  // A bitmap drawn into the bounds as the gravity says.
  std::shared_ptr<const CGImage> contents;
  CALayerContentsGravity contentsGravity = CALayerContentsGravity::resize;
  CGFloat contentsScale = 1;

  CGRect bounds() const { return {0, 0, frame.size.width, frame.size.height}; }
  const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
  std::shared_ptr<CALayer> superlayer() const { return superlayer_.lock(); }
  void addSublayer(const std::shared_ptr<CALayer>& layer);
  void insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index);
  void removeFromSuperlayer();

  // Layout and display run when the layer is next rendered, once per request.
  void setNeedsLayout() { needsLayout_ = true; }
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  virtual void layoutSublayers() {}
  void setNeedsDisplay() { needsDisplay_ = true; }
  bool needsDisplay() const { return needsDisplay_; }
  void displayIfNeeded();
  virtual void display() {}

  // The layer's own drawing, in its bounds, above its background and contents.
  virtual void draw(CGContext& /*context*/) {}
  // Draws this layer and its sublayers into the context, whose space is this layer's superlayer's.
  void render(CGContext& context);

  // Animations are recorded under their key (a new one replaces the old) and finish on the main
  // loop after their duration; a finished one is removed unless it asks to stay.
  void add(const std::shared_ptr<CAAnimation>& animation, const std::string& key);
  std::shared_ptr<CAAnimation> animation(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  void removeAnimation(const std::string& key);
  void removeAllAnimations();

 private:
  void finishAnimation(const std::string& key, const std::shared_ptr<CAAnimation>& animation);

  std::vector<std::shared_ptr<CALayer>> sublayers_;
  std::weak_ptr<CALayer> superlayer_;
  std::vector<std::pair<std::string, std::shared_ptr<CAAnimation>>> animations_;
  bool needsLayout_ = true;
  bool needsDisplay_ = false;
  CGSize laidOutSize_;
};

}  // namespace platform
