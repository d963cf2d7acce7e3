#pragma once

#include "platform/ui/view.h"

namespace platform {

class UIActivityIndicatorView : public UIView {
 public:
  enum class Style { medium, large };

  explicit UIActivityIndicatorView(Style style = Style::medium);

  Style style;
  std::optional<UIColor> color;
  // When set, the indicator is hidden whenever it is not animating.
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  CGSize intrinsicContentSize() const override;

 private:
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
};

}  // namespace platform
