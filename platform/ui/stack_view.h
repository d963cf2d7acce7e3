#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace platform {

// Lays its arranged subviews out in a row or a column with real frames. A view's length along
// the axis is its intrinsic size, or its frame's where it has none; hidden arranged views take
// no space and no spacing.
class UIStackView : public UIView {
 public:
  enum class Axis { horizontal, vertical };
  enum class Distribution { fill, fillEqually, fillProportionally, equalSpacing, equalCentering };
  // top is leading and bottom is trailing, as on the platform.
  enum class Alignment { fill, leading, top = leading, center, trailing, bottom = trailing };

  UIStackView() : UIStackView(CGRect::zero()) {}
  explicit UIStackView(CGRect frame) : UIView(frame) {}

  Axis axis() const { return axis_; }
  void setAxis(Axis axis);
  Distribution distribution() const { return distribution_; }
  void setDistribution(Distribution distribution);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment alignment);
  CGFloat spacing() const { return spacing_; }
  void setSpacing(CGFloat spacing);
  // Lays out inside the layout margins instead of the bounds.
  bool isLayoutMarginsRelativeArrangement() const { return marginsRelative_; }
  void setLayoutMarginsRelativeArrangement(bool relative);

  // The arranged views still in this stack; one taken out of the stack (removeFromSuperview)
  // leaves the arrangement too.
  std::vector<std::shared_ptr<UIView>> arrangedSubviews() const;
  // Adds the view as a subview too.
  void addArrangedSubview(const std::shared_ptr<UIView>& view);
  void insertArrangedSubview(const std::shared_ptr<UIView>& view, std::size_t index);
  // Stops arranging the view but keeps it as a subview, as the platform does.
  void removeArrangedSubview(const UIView& view);

  void layoutSubviews() override;
  // The arranged views' sizes with the spacing along the axis, the largest across it.
  CGSize intrinsicContentSize() const override;

 private:
  std::vector<std::shared_ptr<UIView>> visibleArrangedSubviews() const;
  void changed();

  Axis axis_ = Axis::horizontal;
  Distribution distribution_ = Distribution::fill;
  Alignment alignment_ = Alignment::fill;
  CGFloat spacing_ = 0;
  bool marginsRelative_ = false;
  std::vector<std::weak_ptr<UIView>> arranged_;
};

}  // namespace platform
