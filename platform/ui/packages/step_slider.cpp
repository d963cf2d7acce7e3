/*
 * Builds a stepped slider from plain subviews: a thin track, a tappable stop per label and a round
 * thumb. New labels clamp the stored index and rebuild the stops, while a new index only marks the
 * layout stale. The layout pass then derives the thumb's place from that index. A tap on a stop
 * takes the same path as simulateSelect, which sends value-changed.
 */
#include "platform/ui/packages/step_slider.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {

constexpr CGFloat kThumbSize = 24;
constexpr CGFloat kTrackHeight = 4;
constexpr CGFloat kLabelHeight = 24;

}  // namespace

StepSlider::StepSlider(CGRect frame)
    : UIControl(frame), track_(std::make_shared<UIView>()), thumb_(std::make_shared<UIView>()) {
  track_->setBackgroundColor(UIColor::lightGray());
  track_->setUserInteractionEnabled(false);
  thumb_->setBackgroundColor(UIColor::white());
  // Half the side turns the square thumb into a circle: 24 / 2 = 12.
  thumb_->layer()->cornerRadius = kThumbSize / 2;
  thumb_->layer()->borderWidth = 1;
  thumb_->layer()->borderColor = UIColor::gray();
  // The thumb lies above the stops, so it must let touches through to the stop beneath it.
  thumb_->setUserInteractionEnabled(false);
}

void StepSlider::setLabels(std::vector<NSAttributedString> labels) {
  labels_ = std::move(labels);
  // size() - 1 is unsigned and would wrap on an empty list, hence the check. Going from five
  // labels to three turns index 4 into 2.
  if (!labels_.empty()) index_ = std::min(index_, labels_.size() - 1);
  rebuildStops();
}

void StepSlider::setIndex(std::size_t index, bool) {
  index_ = labels_.empty() ? 0 : std::min(index, labels_.size() - 1);
  setNeedsLayout();
}

void StepSlider::simulateSelect(std::size_t index) {
  if (!acceptsTouches() || labels_.empty()) return;
  const std::size_t before = index_;
  setIndex(index);
  // Laying out before the action goes out means its handlers find the thumb already in its new
  // place.
  layoutIfNeeded();
  // The clamped index is compared, not the requested one: with three stops and index 2, selecting
  // 9 sends nothing.
  if (index_ != before) sendActions(UIControlEventValueChanged);
}

// Each stop is a small control holding its label, so a tap on a number reaches that stop.
void StepSlider::rebuildStops() {
  for (const auto& stop : stops_) stop->removeFromSuperview();
  stops_.clear();
  // Added once, before the first stop, so the track stays beneath all of them.
  if (!track_->superview()) addSubview(track_);
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    auto stop = std::make_shared<UIControl>();
    auto label = std::make_shared<UILabel>();
    label->setAttributedText(labels_[i]);
    label->setTextAlignment(NSTextAlignment::center);
    label->setUserInteractionEnabled(false);
    stop->addSubview(label);
    stop->setAccessibilityIdentifier("step-" + std::to_string(i));
    // The slider owns its stops and they hold this handler, so a strong pointer here would form a
    // cycle.
    std::weak_ptr<StepSlider> weak = sharedAs<StepSlider>();
    stop->addTarget(
        this,
        [weak, i](UIControl&) {
          if (auto self = weak.lock()) self->simulateSelect(i);
        },
        UIControlEventTouchUpInside);
    addSubview(stop);
    stops_.push_back(stop);
  }
  // Adding the thumb again puts it above the stops just created.
  thumb_->removeFromSuperview();
  addSubview(thumb_);
  setNeedsLayout();
}

void StepSlider::layoutSubviews() {
  UIControl::layoutSubviews();
  if (trackColor) track_->setBackgroundColor(*trackColor);
  if (sliderCircleColor) thumb_->setBackgroundColor(*sliderCircleColor);
  const CGRect own = bounds();
  const std::size_t count = stops_.size();
  const CGFloat inset = kThumbSize / 2;
  const CGFloat trackY = kLabelHeight + kThumbSize / 2;
  const CGFloat span = std::max<CGFloat>(0, own.size.width - 2 * inset);
  track_->setFrame({inset, trackY - kTrackHeight / 2, span, kTrackHeight});
  // For a width of 324 and four stops, the span is 300 and the step 100, so the centres lie at 12,
  // 112, 212 and 312. A lone stop gets step 0, which avoids dividing by zero and puts it at the
  // left end.
  const CGFloat stepWidth = count > 1 ? span / static_cast<CGFloat>(count - 1) : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const CGFloat centre = inset + stepWidth * static_cast<CGFloat>(i);
    // A stop is never narrower than the thumb, so stops overlap when the step is below 24.
    const CGFloat width = std::max<CGFloat>(kThumbSize, stepWidth);
    stops_[i]->setFrame({centre - width / 2, 0, width, kLabelHeight + kThumbSize});
    if (auto label = stops_[i]->subviews().empty() ? nullptr : stops_[i]->subviews().front()) {
      label->setFrame({0, 0, width, kLabelHeight});
    }
  }
  thumb_->setHidden(count == 0);
  const CGFloat thumbCentre = inset + stepWidth * static_cast<CGFloat>(index_);
  thumb_->setFrame({thumbCentre - kThumbSize / 2, trackY - kThumbSize / 2, kThumbSize, kThumbSize});
}

}  // namespace platform
