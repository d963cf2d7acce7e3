#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/control.h"
#include "platform/ui/scroll_view.h"
#include "src/components/rk_range.h"
#include "src/components/rk_range_layer.h"
#include "src/components/rk_range_marker.h"

namespace app {

// The scrolling ruler: a scroll view over one range layer. The value under the centre is
// `currentValue`; a participant's scrolling snaps it to the finest tick step and announces each
// change with value-changed.
class RKRangeScrollView : public platform::UIControl, public platform::UIScrollViewDelegate {
 public:
  // The most points a range layer may be long, whatever the range.
  static constexpr platform::CGFloat maximumLayerLength = 7000;

  using UIControl::UIControl;

  // Holds the centring only while it equals the range layer's start offset.
  platform::CGFloat sideOffset = 30;
  RKLayerDirection direction = RKLayerDirection::horizontal;
  // Handed to the range layer at every layout.
  std::optional<RKColorOverrides> colorOverrides;
  // True while `scrollToCurrentValue` moves the content, so the scroll callbacks ignore it.
  bool automaticallyUpdatingScroll = false;
  float currentValue = 0;

  const RKRange<float>& range() const { return range_; }
  // Both rebuild the inner scroll view and the range layer once marker types are set.
  void setRange(RKRange<float> range);
  const std::optional<std::vector<std::shared_ptr<RKRangeMarkerType>>>& markerTypes() const {
    return markerTypes_;
  }
  void setMarkerTypes(std::optional<std::vector<std::shared_ptr<RKRangeMarkerType>>> types);

  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<RKRangeLayer>& rangeLayer() const { return rangeLayer_; }

  void layoutSubviews() override;
  void awakeFromNib() override;
  // The value under the centre, as a reader hears it: "12", "2.5".
  std::optional<std::string> accessibilityValue() const override;

  platform::CGPoint offsetForValue(float value) const;
  float valueForOffset(platform::CGPoint offset) const;
  platform::CGFloat pointsPerUnit() const;
  platform::CGSize rangeLayerSize() const;
  // A 0.2-second animated move that puts `currentValue` under the centre; announces nothing.
  void scrollToCurrentValue();

  // Scroll view delegate. The platform asks will-end-dragging with the target offset the
  // deceleration would rest at; the ruler moves it onto a tick.
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  void scrollViewWillEndDragging(platform::UIScrollView& scrollView, platform::CGPoint velocity,
                                 platform::CGPoint& targetContentOffset) override;
  void scrollViewDidEndDecelerating(platform::UIScrollView& scrollView) override;
  // The ruler never moves on a tap on the status bar.
  bool scrollViewShouldScrollToTop(platform::UIScrollView& /*scrollView*/) const { return false; }

 private:
  void setUpScrollView();
  void setUpRangeLayer();
  float snap(float value) const;
  float low() const { return range_.low(); }

  RKRange<float> range_{0, 0};
  std::optional<std::vector<std::shared_ptr<RKRangeMarkerType>>> markerTypes_;
  std::shared_ptr<platform::UIScrollView> scrollView_ = std::make_shared<platform::UIScrollView>();
  std::shared_ptr<RKRangeLayer> rangeLayer_ = std::make_shared<RKRangeLayer>();
};

// The step values are snapped to: the smallest scale among the tick styles (the largest finite
// float when there are none), and `value` rounded to it, halves away from zero.
float snapStep(const std::vector<std::shared_ptr<RKRangeMarkerType>>& types);
float snapToStep(float value, float step);

}  // namespace app
