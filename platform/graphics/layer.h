#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/affine_transform.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/path.h"

namespace platform {

// A layer's look as properties; each view owns one and mirrors its frame, background, alpha and
// hidden flag into it. Drawing comes with the renderer.
class CALayer : public std::enable_shared_from_this<CALayer> {
 public:
  virtual ~CALayer() = default;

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
  std::shared_ptr<CALayer> mask;
  // Set by shape layers and the renderer's layers that draw a path.
  std::optional<CGPath> path;

  CGRect bounds() const { return {0, 0, frame.size.width, frame.size.height}; }
  const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
  std::shared_ptr<CALayer> superlayer() const { return superlayer_.lock(); }
  void addSublayer(const std::shared_ptr<CALayer>& layer);
  void insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index);
  void removeFromSuperlayer();

 private:
  std::vector<std::shared_ptr<CALayer>> sublayers_;
  std::weak_ptr<CALayer> superlayer_;
};

}  // namespace platform
