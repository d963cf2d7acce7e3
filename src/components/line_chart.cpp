/*
 * Draws a series of entries as a straight or curved line in a scroll view, with a masked gradient
 * below it and a value grid that stays put while the line scrolls. Setting entries only stores
 * them and asks for layout; the layout pass then sizes the layers, computes the points, removes
 * the earlier drawing and draws anew. The drawing methods read the layer frames and the stored
 * points, so they depend on that order. The points and the grid numbers share one value scale,
 * which keeps the line and the grid in agreement.
 */
#include "src/components/line_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/animation.h"
#include "platform/graphics/shape_layer.h"
#include "platform/graphics/text_layer.h"
#include "platform/ui/screen.h"
#include "src/base/dot_layer.h"
#include "src/components/curve_algorithm.h"

namespace app {

using platform::CAShapeLayer;
using platform::CATextLayer;
using platform::CGFloat;
using platform::CGPoint;
using platform::CGRect;
using platform::UIColor;

namespace {

// Colour components run from 0 to 1; dividing by 255.0 rather than 255 avoids integer division,
// which would give 0.
constexpr UIColor kGridLineColor{71 / 255.0, 138 / 255.0, 187 / 255.0, 1};
constexpr UIColor kValueTextColor{128 / 255.0, 173 / 255.0, 206 / 255.0, 1};
constexpr UIColor kGradientTop = UIColor::fromRGB(0x11566D);
constexpr UIColor kGradientBottom = UIColor::fromRGB(0x1C7993);
constexpr CGFloat kEntryLabelRise = 28;

std::shared_ptr<CATextLayer> textLayer(const CGRect& frame, std::string text, CGFloat fontSize,
                                       CGFloat contentsScale) {
  auto layer = std::make_shared<CATextLayer>();
  layer->frame = frame;
  layer->foregroundColor = kValueTextColor;
  layer->backgroundColor = UIColor::clear();
  layer->contentsScale = contentsScale;
  layer->font = platform::UIFont::systemFont(fontSize);
  // A text layer takes its size from this property and ignores the size inside the font object, so
  // both are set.
  layer->fontSize = fontSize;
  layer->string = std::move(text);
  return layer;
}

}  // namespace

LineChart::LineChart(CGRect frame) : UIView(frame) { setUpLayers(); }

// Until the next layout pass, dataPoints() still holds the positions of the previous entries.
void LineChart::setDataEntries(std::optional<std::vector<PointEntry>> entries) {
  dataEntries_ = std::move(entries);
  setNeedsLayout();
}

void LineChart::setUpLayers() {
  mainLayer_->addSublayer(dataLayer_);
  scrollView_->layer()->addSublayer(mainLayer_);
  gradientLayer_->colors = {kGradientTop, kGradientBottom};
  // The fill never leaves the plot, whatever its mask covers.
  gradientLayer_->masksToBounds = true;
  scrollView_->layer()->addSublayer(gradientLayer_);
  // The grid hangs on the view's own layer instead of the scroll view's, so it does not move with
  // the content.
  layer()->addSublayer(gridLayer_);
  setBackgroundColor(UIColor::white());
}

void LineChart::layoutSubviews() {
  const CGFloat width = bounds().size.width;
  const CGFloat height = bounds().size.height;
  // A view can take subviews only once it is shared, so the scroll view joins at the first pass.
  if (scrollView_->superview().get() != this) addSubview(scrollView_);
  scrollView_->setFrame({0, 0, width, height});
  // With no list set, the pass ends after sizing the scroll view; an empty list goes on with a
  // content width of 0.
  if (!dataEntries_) return;

  const CGFloat contentWidth = static_cast<CGFloat>(dataEntries_->size()) * lineGap;
  scrollView_->setContentSize({contentWidth, height});
  mainLayer_->frame = {0, 0, contentWidth, height};
  const CGFloat drawnHeight = height - topSpace - bottomSpace;
  dataLayer_->frame = {0, topSpace, contentWidth, drawnHeight};
  gradientLayer_->frame = dataLayer_->frame;
  // The points are scaled to the data layer's height, so its frame must be set before this call.
  dataPoints_ = pointsForEntries();
  gridLayer_->frame = {0, topSpace, width, drawnHeight};

  // The dots go after the removal, so a redraw does not pile new dots on the old ones.
  removeDrawnLayers();
  if (showDots) drawDots();
  drawGridLines();
  if (isCurved) {
    drawSmoothCurve();
  } else {
    drawStraightLine();
  }
  maskGradientUnderLine();
  drawEntryLabels();
}

LineChart::ValueScale LineChart::valueScale() const {
  if (!dataEntries_ || dataEntries_->empty()) return {0, 0};
  const auto [low, high] = std::minmax_element(dataEntries_->begin(), dataEntries_->end());
  // Equal values (a week without exercise) have no range to divide by: they lie on the bottom
  // line, their own value, under a scale of a few units, so no two grid values read alike.
  constexpr double kLevelSpan = 4;
  const double span = static_cast<double>(high->value - low->value);
  return {low->value, span == 0 ? kLevelSpan : span};
}

std::vector<CGPoint> LineChart::pointsForEntries() const {
  std::vector<CGPoint> points;
  if (!dataEntries_ || dataEntries_->empty()) return points;
  const auto [low, span] = valueScale();
  const double range = span * topHorizontalLine;
  const CGFloat height = dataLayer_->frame.size.height;
  points.reserve(dataEntries_->size());
  for (std::size_t i = 0; i < dataEntries_->size(); ++i) {
    // For values from 10 to 30 the range is 20 x 1.1 = 22, so 30 gets a share of about 0.91 and
    // stays a little below the top, while 10 gets 0 and lies on the bottom line.
    const double share = static_cast<double>((*dataEntries_)[i].value - low) / range;
    // The x positions are 40, 100, 160 and so on, and y is turned round because it grows
    // downwards.
    points.push_back({static_cast<CGFloat>(i) * lineGap + topSpace, height * (1 - share)});
  }
  return points;
}

platform::UIBezierPath LineChart::straightLinePath() const {
  platform::UIBezierPath path;
  if (!dataPoints_ || dataPoints_->empty()) return path;
  path.move(dataPoints_->front());
  for (std::size_t i = 1; i < dataPoints_->size(); ++i) path.addLine((*dataPoints_)[i]);
  return path;
}

void LineChart::addLineLayer(const platform::UIBezierPath& path) {
  auto line = std::make_shared<CAShapeLayer>();
  line->path = path.cgPath();
  line->strokeColor = UIColor::white();
  // A shape layer fills with black unless told otherwise, which would paint the area enclosed by
  // the line.
  line->fillColor = UIColor::clear();
  dataLayer_->addSublayer(line);
}

void LineChart::drawStraightLine() {
  if (!dataPoints_ || dataPoints_->empty()) return;
  addLineLayer(straightLinePath());
}

// Plain smoothing draws a climb onto a plateau above the plateau (eleven stand hours a day drawn
// near 11.7, out of the plot for a short plateau): each piece of the curve keeps between the
// values of its two entries instead.
void LineChart::drawSmoothCurve() {
  if (!dataPoints_ || dataPoints_->empty()) return;
  addLineLayer(CurveAlgorithm::shared().curvedPathWithoutOvershoot(*dataPoints_));
}

// Needs at least one point; maskGradientUnderLine checks that before calling.
platform::UIBezierPath LineChart::areaUnderLine() const {
  const CGFloat height = dataLayer_->frame.size.height;
  const CGPoint first = dataPoints_->front();
  const CGPoint last = dataPoints_->back();
  // A single entry has no area under it; it shows as a dot of the gradient, visible on the
  // white chart where a white point would not be.
  if (dataPoints_->size() == 1) {
    const CGFloat radius = outerRadius / 2;
    return platform::UIBezierPath::ovalIn({first.x - radius, first.y - radius, 2 * radius, 2 * radius});
  }
  platform::UIBezierPath path;
  path.move({first.x, height});
  path.addLine(first);
  // The straight path starts with its own move to the first point. The outline then runs along the
  // line, down at the last entry and back along the bottom, and filling closes the left edge.
  path.append(isCurved ? CurveAlgorithm::shared().curvedPathWithoutOvershoot(*dataPoints_) : straightLinePath());
  path.addLine({last.x, height});
  path.addLine({first.x, height});
  return path;
}

void LineChart::maskGradientUnderLine() {
  if (!dataPoints_ || dataPoints_->empty()) return;
  auto mask = std::make_shared<CAShapeLayer>();
  // The path is in data layer coordinates; it fits the gradient layer because layoutSubviews gives
  // both the same frame.
  mask->path = areaUnderLine().cgPath();
  // A mask works by opacity alone, so any opaque colour would show the gradient equally well.
  mask->fillColor = UIColor::white();
  mask->strokeColor = UIColor::clear();
  mask->lineWidth = 0;
  gradientLayer_->mask = mask;
}

void LineChart::drawEntryLabels() {
  if (!dataEntries_ || dataEntries_->empty()) return;
  const CGFloat top = mainLayer_->frame.size.height - kEntryLabelRise;
  // Asked once: a year of entries makes hundreds of labels.
  const CGFloat scale = platform::UIScreen::main().scale();
  for (std::size_t i = 0; i < dataEntries_->size(); ++i) {
    // Entry 0 gets a label from 10 to 70, centred on 40, which is the x of its point. In a chart
    // 300 high the plot ends at 260 and the labels take 272 to 288.
    auto label = textLayer({static_cast<CGFloat>(i) * lineGap + 10, top, lineGap, 16},
                           (*dataEntries_)[i].label, 11, scale);
    label->alignmentMode = platform::CATextLayerAlignmentMode::center;
    mainLayer_->addSublayer(label);
  }
}

void LineChart::drawGridLines() {
  if (!dataEntries_ || dataEntries_->empty()) return;
  // Fractions count from the top, so 0 is the highest value. Up to three entries get just the top
  // and bottom lines.
  const std::vector<CGFloat> fractions =
      dataEntries_->size() > 3 ? std::vector<CGFloat>{0, 0.25, 0.5, 0.75, 1} : std::vector<CGFloat>{0, 1};
  const auto [low, span] = valueScale();
  const CGFloat width = gridLayer_->frame.size.width;
  const CGFloat height = gridLayer_->frame.size.height;
  const CGFloat scale = platform::UIScreen::main().scale();
  for (const CGFloat f : fractions) {
    const CGFloat y = f * height;
    auto line = std::make_shared<CAShapeLayer>();
    platform::CGPath path;
    path.moveTo({0, y});
    path.addLineTo({width, y});
    line->path = path;
    line->fillColor = UIColor::clear();
    line->strokeColor = kGridLineColor;
    line->lineWidth = 0.5;
    if (f > 0 && f < 1) line->lineDashPattern = {4, 4};
    gridLayer_->addSublayer(line);

    // For values from 10 to 30 the five lines read 32, 26, 21, 15 and 10: the part above the
    // minimum is cut to a whole number, so a label can lie slightly under the exact value of its
    // line.
    const auto value = low + static_cast<std::int64_t>(std::trunc((1 - f) * span * topHorizontalLine));
    gridLayer_->addSublayer(textLayer({4, y, 50, 16}, std::to_string(value), 12, scale));
  }
}

void LineChart::removeDrawnLayers() {
  // The list is copied, since removing a layer changes the parent's own list during the loop.
  // Selecting by type spares the data layer, which is also a child of the main layer.
  const auto drawn = mainLayer_->sublayers();
  for (const auto& layer : drawn) {
    if (dynamic_cast<CATextLayer*>(layer.get()) || dynamic_cast<DotCALayer*>(layer.get())) {
      layer->removeFromSuperlayer();
    }
  }
  for (const auto* parent : {dataLayer_.get(), gridLayer_.get()}) {
    const auto sublayers = parent->sublayers();
    for (const auto& layer : sublayers) layer->removeFromSuperlayer();
  }
}

void LineChart::drawDots() {
  if (!dataPoints_) return;
  for (const CGPoint& p : *dataPoints_) {
    auto dot = std::make_shared<DotCALayer>();
    dot->dotInnerColor = UIColor::white();
    dot->innerRadius = innerRadius;
    dot->backgroundColor = UIColor::white();
    dot->cornerRadius = outerRadius / 2;
    dot->frame = {p.x - outerRadius / 2, p.y + 60 - 2 * outerRadius, outerRadius, outerRadius};
    // Dots are made anew in each layout pass, so the one-second fade plays again each time.
    if (animateDots) {
      auto fade = std::make_shared<platform::CABasicAnimation>("opacity");
      fade->fromValue = 0.0;
      fade->toValue = 1.0;
      fade->duration = 1.0;
      dot->add(fade, "opacity");
    }
    mainLayer_->addSublayer(dot);
  }
}

}  // namespace app
