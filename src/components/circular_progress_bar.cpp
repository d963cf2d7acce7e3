/*
 * Draws the ring with two shape layers and moves its label with a repeating timer. A rebuild puts
 * the layers in place with an empty arc and forgets the last value. A new value is then clamped,
 * sets the arc's end and starts a count-up, whose ticks rewrite the text; the arc's colour is read
 * back from that text. Each new value stops the count-up before it.
 */
#include "src/components/circular_progress_bar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/graphics/animation.h"
#include "platform/graphics/bezier_path.h"
#include "src/base/palette.h"

namespace app {

using platform::CGFloat;
using platform::CGPoint;
using platform::UIColor;

namespace {

constexpr double kArcAnimationDuration = 2.0;

// A value not a number or not finite counts as nothing done.
double clampedRingValue(double progress) {
  // The finite test has to come first: NaN fails both comparisons and would be returned as it is.
  // Infinity gives 0, not 1.
  return !std::isfinite(progress) || progress <= 0 ? 0 : progress > 1 ? 1 : progress;
}

// The count at the count-up's last tick, added up as the ticks add it.
double countUpLastCount() {
  // Adding 0.05 repeatedly need not land exactly on 2, and the percentage is cut to a whole
  // number, so the end is summed the same way rather than taken as 2.
  double count = 0;
  while (count < CircularProgressBar::countUpDuration) count += CircularProgressBar::countUpInterval;
  return count;
}

// The percentage a label text shows; 0 when it is not a whole number.
int shownPercent(std::string text) {
  std::erase(text, '%');
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return number;
}

}  // namespace

CircularProgressBar::CircularProgressBar(platform::CGRect frame) : UIView(frame), lineFinishColor(appGreen()) {}

CGPoint CircularProgressBar::ringCenter() const {
  // The view's centre is in its parent's coordinates, but the paths need the view's own.
  if (auto parent = superview()) return parent->convert(center(), this);
  return bounds().center();
}

CGFloat CircularProgressBar::radius() const {
  const platform::CGRect own = frame();
  // Leaves room for the stroke: an 80-point view with line width 4 has radius 38, and the
  // 3.2-point stroke ends at 39.6, inside the 40.
  return (std::min(own.width(), own.height()) - lineWidth) * 0.5;
}

CGFloat CircularProgressBar::strokeWidth() const { return lineWidth + lineWidth * (-20) / 100; }

void CircularProgressBar::awakeFromNib() {
  UIView::awakeFromNib();
  rebuildLayers("0");
}

void CircularProgressBar::layoutSubviews() {
  if (layoutDone_) return;
  rebuildLayers(label_->text());
  layoutDone_ = true;
}

void CircularProgressBar::rebuildLayers(std::optional<std::string> labelText) {
  label_->removeFromSuperview();
  const auto layers = layer()->sublayers();
  for (const auto& sublayer : layers) sublayer->removeFromSuperlayer();
  drawBackgroundLayer();
  drawForegroundLayer();
  addSubview(label_);
  label_->setText(std::move(labelText));
  // The new arc starts empty, so the next value is drawn whatever it is.
  countsTo_.reset();
}

void CircularProgressBar::drawBackgroundLayer() {
  const auto path = platform::UIBezierPath::arc(ringCenter(), radius(), 0, 2 * std::numbers::pi, true);
  backgroundLayer_->frame = bounds();
  backgroundLayer_->path = path.cgPath();
  backgroundLayer_->strokeColor = UIColor::lightGray();
  backgroundLayer_->lineWidth = strokeWidth();
  backgroundLayer_->fillColor = UIColor::clear();
  layer()->addSublayer(backgroundLayer_);
}

void CircularProgressBar::drawForegroundLayer() {
  // A full circle from the top, of which `strokeEnd` shows a share: 0.25 ends at 3 o'clock.
  const auto path = platform::UIBezierPath::arc(ringCenter(), radius(), -std::numbers::pi / 2,
                                                3 * std::numbers::pi / 2, true);
  foregroundLayer_->frame = bounds();
  foregroundLayer_->lineCap = platform::CGLineCap::round;
  foregroundLayer_->path = path.cgPath();
  foregroundLayer_->lineWidth = strokeWidth();
  foregroundLayer_->fillColor = UIColor::clear();
  foregroundLayer_->strokeColor = UIColor::red();
  foregroundLayer_->strokeEnd = 0;
  layer()->addSublayer(foregroundLayer_);
}

void CircularProgressBar::centreLabel() { label_->setCenter(ringCenter()); }

void CircularProgressBar::configLabel() {
  label_->setFont(platform::UIFont::systemFont(labelSize));
  label_->sizeToFit();
  label_->sizeToFit();
  centreLabel();
}

void CircularProgressBar::setForegroundLayerColorForSafePercent() {
  if (!label_->text()) return;
  // Judged by the percentage on show, not the target: on the way to 0.8 with the default limit of
  // 50, the arc turns green after about 1.25 seconds.
  foregroundLayer_->strokeColor = shownPercent(*label_->text()) < safePercent ? UIColor::red() : appGreen();
}

// The factor 0.5 turns 2 seconds into a full share, so it has to change with `countUpDuration`. A
// value of 0.75 one second in gives 37.5, shown as 37%.
void CircularProgressBar::showCount(double value, double count) {
  // The count-up casts the value to an integer.
  const auto shown = static_cast<long long>(value * (count * 0.5 * 100));
  label_->setText(std::to_string(shown) + "%");
  setForegroundLayerColorForSafePercent();
  label_->sizeToFit();
  centreLabel();
}

void CircularProgressBar::showProgress(double progress) {
  const double value = clampedRingValue(progress);
  countsTo_ = value;
  if (auto earlier = countUp_.lock()) earlier->invalidate();
  foregroundLayer_->strokeEnd = value;
  showCount(value, countUpLastCount());
}

void CircularProgressBar::setProgress(double progress, bool animated, double startValue) {
  const double value = clampedRingValue(progress);
  if (countsTo_ == value) return;
  countsTo_ = value;
  if (auto earlier = countUp_.lock()) earlier->invalidate();
  // Set to the final value even when animated: the animation only changes what is drawn meanwhile,
  // and the arc shows this value once it ends.
  foregroundLayer_->strokeEnd = value;
  if (animated) {
    auto animation = std::make_shared<platform::CABasicAnimation>("strokeEnd");
    animation->fromValue = startValue;
    animation->toValue = value;
    animation->duration = kArcAnimationDuration;
    foregroundLayer_->add(animation, "foregroundAnimation");
  }
  // A ring that is gone stops its count-up.
  std::weak_ptr<CircularProgressBar> weak = sharedAs<CircularProgressBar>();
  auto elapsed = std::make_shared<double>(0.0);
  auto timer = platform::Timer::scheduledTimer(countUpInterval, true, [weak, elapsed, value](platform::Timer& timer) {
    auto self = weak.lock();
    // Tested before the step is added, so the final count is shown on one tick and the timer stops
    // on the next.
    if (!self || *elapsed >= countUpDuration) {
      timer.invalidate();
      return;
    }
    *elapsed += countUpInterval;
    self->showCount(value, *elapsed);
  });
  // The count-up animates the label, so a host that waits for the screen to settle waits for it
  // while the label is shown.
  platform::AnimationsUnderWay::note(timer, label_->layer());
  countUp_ = timer;
  timer->fire();
}

}  // namespace app
