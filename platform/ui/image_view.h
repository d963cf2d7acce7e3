#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/view.h"

namespace platform {

class UIImageView : public UIView {
 public:
  UIImageView() : UIImageView(CGRect::zero()) {}
  explicit UIImageView(CGRect frame) : UIView(frame) { setUserInteractionEnabled(false); }
  explicit UIImageView(std::shared_ptr<UIImage> image);

  std::shared_ptr<UIImage> image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image);
  std::shared_ptr<UIImage> highlightedImage;
  bool isHighlighted = false;
  std::vector<std::shared_ptr<UIImage>> animationImages;
  TimeInterval animationDuration = 0;
  // 0 repeats for ever.
  int animationRepeatCount = 0;
  void startAnimating() { animating_ = true; }
  void stopAnimating() { animating_ = false; }
  bool isAnimating() const { return animating_; }

  CGSize intrinsicContentSize() const override;

 private:
  std::shared_ptr<UIImage> image_;
  bool animating_ = false;
};

// The view's size in pixels of the main screen, which a picture decoded for it needs to cover;
// none before it has a size.
std::optional<CGSize> shownPixelSize(const UIView& view);

}  // namespace platform
