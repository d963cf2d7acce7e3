#pragma once

#include <optional>

#include "platform/ui/view.h"

namespace platform {

// A bar that fills from the leading edge; the progress always lies between 0 and 1.
class UIProgressView : public UIView {
 public:
  enum class Style { defaultStyle, bar };

  explicit UIProgressView(Style style = Style::defaultStyle);

  float progress() const { return progress_; }
  void setProgress(float progress, bool animated = false);
  Style progressViewStyle;
  std::optional<UIColor> progressTintColor;
  std::optional<UIColor> trackTintColor;

  CGSize intrinsicContentSize() const override { return {noIntrinsicMetric, 4}; }

 private:
  float progress_ = 0;
};

}  // namespace platform
