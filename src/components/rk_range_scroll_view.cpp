#include "src/components/rk_range_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/graphics/transaction.h"

namespace app {

using platform::CGFloat;
using platform::CGPoint;
using platform::CGSize;

float snapStep(const std::vector<std::shared_ptr<RKRangeMarkerType>>& types) {
  float step = std::numeric_limits<float>::max();
  for (const auto& type : types) step = std::min(step, type->scale);
  return step;
}

float snapToStep(float value, float step) { return step * std::round(value / step); }

void RKRangeScrollView::setRange(RKRange<float> range) {
  range_ = range;
  setUpScrollView();
}

void RKRangeScrollView::setMarkerTypes(std::optional<std::vector<std::shared_ptr<RKRangeMarkerType>>> types) {
  markerTypes_ = std::move(types);
  setUpScrollView();
}

std::optional<std::string> RKRangeScrollView::accessibilityValue() const {
  char text[32];
  std::snprintf(text, sizeof text, "%g", currentValue);
  return text;
}

void RKRangeScrollView::awakeFromNib() {
  UIControl::awakeFromNib();
  setUpScrollView();
}

void RKRangeScrollView::setUpScrollView() {
  if (!markerTypes_) return;
  const auto old = subviews();
  for (const auto& view : old) view->removeFromSuperview();
  scrollView_ = std::make_shared<platform::UIScrollView>(bounds());
  scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  scrollView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                   platform::UIViewAutoresizingFlexibleHeight);
  scrollView_->setDelegate(sharedAs<RKRangeScrollView>());
  scrollView_->bounces = false;
  scrollView_->showsHorizontalScrollIndicator = false;
  scrollView_->showsVerticalScrollIndicator = false;
  setUpRangeLayer();
  addSubview(scrollView_);
}

void RKRangeScrollView::setUpRangeLayer() {
  if (!markerTypes_) return;
  rangeLayer_ = std::make_shared<RKRangeLayer>();
  rangeLayer_->setRange(range_);
  rangeLayer_->markerTypes = *markerTypes_;
  scrollView_->layer()->addSublayer(rangeLayer_);
}

void RKRangeScrollView::layoutSubviews() {
  rangeLayer_->direction = direction;
  rangeLayer_->colorOverrides = colorOverrides;
  const platform::CGRect visible = scrollView_->frame();
  if (direction == RKLayerDirection::horizontal) {
    const CGFloat side = visible.size.width / 2 - sideOffset;
    scrollView_->contentInset = {0, side, 0, side};
  } else {
    const CGFloat side = visible.size.height / 2 - sideOffset;
    scrollView_->contentInset = {side, 0, side, 0};
  }
  platform::CATransaction::begin();
  platform::CATransaction::setDisableActions(true);
  rangeLayer_->setFrame({{0, 0}, rangeLayerSize()});
  platform::CATransaction::commit();
  const platform::CGRect own = frame();
  const CGSize layerSize = rangeLayer_->frame.size;
  scrollView_->setContentSize(direction == RKLayerDirection::horizontal
                                  ? CGSize{layerSize.width, own.size.height}
                                  : CGSize{own.size.width, layerSize.height});
  scrollView_->setContentOffset(offsetForValue(currentValue));
}

CGSize RKRangeScrollView::rangeLayerSize() const {
  float maxScale = std::numeric_limits<float>::min();
  if (markerTypes_ && !markerTypes_->empty()) {
    maxScale = (*std::max_element(markerTypes_->begin(), markerTypes_->end(), [](const auto& a, const auto& b) {
                 return a->scale < b->scale;
               }))->scale;
  }
  const float length = range_.length;
  const float divisor = length < 5 * maxScale ? 1 : 5 * maxScale;
  const bool horizontal = direction == RKLayerDirection::horizontal;
  const CGFloat along = std::min<CGFloat>(
      (horizontal ? bounds().size.width : bounds().size.height) / divisor * length, maximumLayerLength);
  const CGFloat across = horizontal ? frame().size.height : frame().size.width;
  return horizontal ? CGSize{along, across} : CGSize{across, along};
}

CGFloat RKRangeScrollView::pointsPerUnit() const {
  const CGSize size = rangeLayer_->frame.size;
  const CGFloat along = direction == RKLayerDirection::horizontal ? size.width : size.height;
  return along / std::fabs(range_.length);
}

CGPoint RKRangeScrollView::offsetForValue(float value) const {
  const CGPoint current = scrollView_->contentOffset();
  const CGFloat distance = pointsPerUnit() * (value - low());
  if (direction == RKLayerDirection::horizontal) {
    return {distance - scrollView_->contentInset.left, current.y};
  }
  return {current.x, rangeLayer_->frame.size.height - distance - scrollView_->contentInset.top - 2 * sideOffset};
}

float RKRangeScrollView::valueForOffset(CGPoint offset) const {
  if (direction == RKLayerDirection::horizontal) {
    return static_cast<float>(low() + (scrollView_->contentInset.left + offset.x) / pointsPerUnit());
  }
  return static_cast<float>(
      low() + (rangeLayer_->frame.size.height - (2 * sideOffset + offset.y + scrollView_->contentInset.top)) /
                  pointsPerUnit());
}

float RKRangeScrollView::snap(float value) const {
  return snapToStep(value, snapStep(markerTypes_.value_or(std::vector<std::shared_ptr<RKRangeMarkerType>>{})));
}

void RKRangeScrollView::scrollToCurrentValue() {
  std::weak_ptr<RKRangeScrollView> weak = sharedAs<RKRangeScrollView>();
  UIView::animate(
      0.2,
      [this] {
        automaticallyUpdatingScroll = true;
        scrollView_->setContentOffset(offsetForValue(currentValue), false);
      },
      [weak](bool) {
        if (auto self = weak.lock()) self->automaticallyUpdatingScroll = false;
      });
}

void RKRangeScrollView::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  if (automaticallyUpdatingScroll) return;
  const float previous = currentValue;
  currentValue = snap(valueForOffset(scrollView.contentOffset()));
  if (currentValue != previous) sendActions(platform::UIControlEventValueChanged);
}

void RKRangeScrollView::scrollViewWillEndDragging(platform::UIScrollView& /*scrollView*/, CGPoint /*velocity*/,
                                                  CGPoint& targetContentOffset) {
  const CGPoint settled = offsetForValue(snap(valueForOffset(targetContentOffset)));
  if (direction == RKLayerDirection::horizontal) {
    targetContentOffset.x = settled.x;
  } else {
    targetContentOffset.y = settled.y;
  }
}

void RKRangeScrollView::scrollViewDidEndDecelerating(platform::UIScrollView& scrollView) {
  if (automaticallyUpdatingScroll) return;
  currentValue = snap(valueForOffset(scrollView.contentOffset()));
  sendActions(platform::UIControlEventValueChanged);
}

}  // namespace app
