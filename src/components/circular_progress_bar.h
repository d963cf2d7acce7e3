#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/shape_layer.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace app {

// A completion ring: a light-grey track, an arc from 12 o'clock clockwise over the completed
// share, and a percentage label that counts up to the value over two seconds. The arc is red
// while the shown percentage is below `safePercent` and green from it on.
class CircularProgressBar : public platform::UIView {
 public:
  static constexpr double countUpInterval = 0.05;
  static constexpr double countUpDuration = 2.0;

  CircularProgressBar() : CircularProgressBar(platform::CGRect::zero()) {}
  explicit CircularProgressBar(platform::CGRect frame);

  // Both strokes are drawn at 80 % of it.
  platform::CGFloat lineWidth = 4.0;
  // The label's system font size, applied by `configLabel`.
  platform::CGFloat labelSize = 4.0;
  int safePercent = 50;
  // Kept for hosts; the drawing uses fixed timings and colours.
  double wholeCircleAnimationDuration = 2.0;
  platform::UIColor lineBackgroundColor = platform::UIColor::gray();
  platform::UIColor lineColor = platform::UIColor::red();
  platform::UIColor lineFinishColor;

  const std::shared_ptr<platform::UILabel>& label() const { return label_; }
  const std::shared_ptr<platform::CAShapeLayer>& foregroundLayer() const { return foregroundLayer_; }
  const std::shared_ptr<platform::CAShapeLayer>& backgroundLayer() const { return backgroundLayer_; }
  bool layoutDone() const { return layoutDone_; }

  // Clamps the progress to 0...1, sets the arc (animated from `startValue` when asked) and
  // counts the label up to it on the main run loop.
  void setProgress(double progress, bool animated, double startValue);
  // The label in the system font at `labelSize`, sized to fit and centred on the ring.
  void configLabel();
  void setForegroundLayerColorForSafePercent();

  void awakeFromNib() override;
  // Rebuilds the layers once, at the first layout.
  void layoutSubviews() override;

 private:
  platform::CGPoint ringCenter() const;
  platform::CGFloat radius() const;
  platform::CGFloat strokeWidth() const;
  void rebuildLayers(std::optional<std::string> labelText);
  void drawBackgroundLayer();
  void drawForegroundLayer();
  void centreLabel();

  std::shared_ptr<platform::UILabel> label_ = std::make_shared<platform::UILabel>();
  std::shared_ptr<platform::CAShapeLayer> foregroundLayer_ = std::make_shared<platform::CAShapeLayer>();
  std::shared_ptr<platform::CAShapeLayer> backgroundLayer_ = std::make_shared<platform::CAShapeLayer>();
  bool layoutDone_ = false;
};

}  // namespace app
