#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/timer.h"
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
  // counts the label up to it on the main run loop. The value the ring already counts to, as a
  // reload that tells nothing new gives it, leaves the ring as it is: its count-up is not started
  // over. A new value ends the count-up to the old one.
  void setProgress(double progress, bool animated, double startValue);
  // The value at once, with its count-up's last text and colour: for a ring that shows again what
  // it has counted up to before.
  void showProgress(double progress);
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
  // The label and the arc's colour at `count` seconds of the count-up to `value`.
  void showCount(double value, double count);

  std::shared_ptr<platform::UILabel> label_ = std::make_shared<platform::UILabel>();
  std::shared_ptr<platform::CAShapeLayer> foregroundLayer_ = std::make_shared<platform::CAShapeLayer>();
  std::shared_ptr<platform::CAShapeLayer> backgroundLayer_ = std::make_shared<platform::CAShapeLayer>();
  bool layoutDone_ = false;
  std::optional<double> countsTo_;
  std::weak_ptr<platform::Timer> countUp_;
};

}  // namespace app
