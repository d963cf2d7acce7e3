#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/gradient_layer.h"
#include "platform/graphics/layer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"
#include "src/components/point_entry.h"

namespace app {

// A line over a fixed grid of value lines, one entry every 60 points in a horizontally scrolling
// area, with the entry labels under it, a gradient under the line and optional dots. It draws in
// its layout pass.
class LineChart : public platform::UIView {
 public:
  static constexpr platform::CGFloat lineGap = 60;
  static constexpr platform::CGFloat topSpace = 40;
  static constexpr platform::CGFloat bottomSpace = 40;
  // The top grid line stands for minimum + 1.1 x (maximum - minimum).
  static constexpr double topHorizontalLine = 1.1;

  LineChart() : LineChart(platform::CGRect::zero()) {}
  explicit LineChart(platform::CGRect frame);

  // These take effect in the next layout pass.
  bool isCurved = false;
  bool animateDots = false;
  bool showDots = false;
  platform::CGFloat innerRadius = 8;
  platform::CGFloat outerRadius = 12;

  const std::optional<std::vector<PointEntry>>& dataEntries() const { return dataEntries_; }
  // Redraws in the next layout pass.
  void setDataEntries(std::optional<std::vector<PointEntry>> entries);

  const std::shared_ptr<platform::CALayer>& dataLayer() const { return dataLayer_; }
  const std::shared_ptr<platform::CAGradientLayer>& gradientLayer() const { return gradientLayer_; }
  const std::shared_ptr<platform::CALayer>& mainLayer() const { return mainLayer_; }
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<platform::CALayer>& gridLayer() const { return gridLayer_; }
  // The entries' positions in the data layer, from the last layout pass.
  const std::optional<std::vector<platform::CGPoint>>& dataPoints() const { return dataPoints_; }

  void layoutSubviews() override;

 private:
  void setUpLayers();
  // The smallest value and the span above it that the plot's height stands for (before the
  // stretch of `topHorizontalLine`).
  struct ValueScale {
    std::int64_t low;
    double span;
  };
  ValueScale valueScale() const;
  std::vector<platform::CGPoint> pointsForEntries() const;
  void drawStraightLine();
  platform::UIBezierPath straightLinePath() const;
  void drawSmoothCurve();
  void addLineLayer(const platform::UIBezierPath& path);
  // What the gradient shows through: the area under the line, or a dot for a single entry.
  platform::UIBezierPath areaUnderLine() const;
  void maskGradientUnderLine();
  void drawEntryLabels();
  void drawGridLines();
  void removeDrawnLayers();
  void drawDots();

  std::optional<std::vector<PointEntry>> dataEntries_;
  std::shared_ptr<platform::CALayer> dataLayer_ = std::make_shared<platform::CALayer>();
  std::shared_ptr<platform::CAGradientLayer> gradientLayer_ =
      std::make_shared<platform::CAGradientLayer>();
  std::shared_ptr<platform::CALayer> mainLayer_ = std::make_shared<platform::CALayer>();
  std::shared_ptr<platform::UIScrollView> scrollView_ = std::make_shared<platform::UIScrollView>();
  std::shared_ptr<platform::CALayer> gridLayer_ = std::make_shared<platform::CALayer>();
  std::optional<std::vector<platform::CGPoint>> dataPoints_;
};

}  // namespace app
