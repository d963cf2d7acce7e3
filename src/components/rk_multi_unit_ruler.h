#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/measurement.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/view.h"
#include "src/components/rk_range.h"
#include "src/components/rk_range_pointer_view.h"
#include "src/components/rk_range_scroll_view.h"
#include "src/components/rk_range_text_view.h"
#include "src/components/rk_segment_unit.h"

namespace app {

// What the ruler shows: its segments (one per unit), each unit's range and colours.
class RKMultiUnitRulerDataSource {
 public:
  virtual ~RKMultiUnitRulerDataSource() = default;
  virtual std::shared_ptr<RKSegmentUnit> segmentUnit(int index) = 0;
  virtual RKRange<float> valueRange(const platform::Dimension& unit) = 0;
  // At least 1.
  virtual int segmentCount() const = 0;
  virtual std::shared_ptr<RKSegmentUnitControlStyle> controlStyle(const platform::Dimension& unit) = 0;
};

class RKMultiUnitRulerDelegate {
 public:
  virtual ~RKMultiUnitRulerDelegate() = default;
  // The new value in the selected unit, after the participant scrolled or typed.
  virtual void measurementDidChange(const platform::Measurement& measurement) = 0;
};

// A quantity chosen on a scrolling ruler in one of several units of one dimension. The value is
// held once, as a measurement, and each unit's views show it converted and snapped to that
// unit's finest tick. A segmented control above switches units; only the selected unit's segment
// view is visible. Set the direction and tint first, then the delegate, then the data source
// (which builds everything), then the measurement.
class RKMultiUnitRuler : public platform::UIView {
 public:
  RKMultiUnitRuler() : RKMultiUnitRuler(platform::CGRect::zero()) {}
  explicit RKMultiUnitRuler(platform::CGRect frame) : UIView(frame) {}

  std::shared_ptr<RKMultiUnitRulerDataSource> dataSource() const { return dataSource_.lock(); }
  // Rebuilds everything from the data source.
  void setDataSource(std::weak_ptr<RKMultiUnitRulerDataSource> dataSource);
  std::weak_ptr<RKMultiUnitRulerDelegate> delegate;
  // The views follow it at the next layout pass.
  std::optional<platform::Measurement> measurement;
  // Read by the next rebuild.
  RKLayerDirection direction = RKLayerDirection::horizontal;

  const std::shared_ptr<platform::UISegmentedControl>& segmentControl() const { return segmentControl_; }
  // One entry per data-source segment; null where the segment has no unit.
  const std::vector<std::shared_ptr<platform::UIView>>& segmentedViews() const { return segmentedViews_; }
  const std::vector<std::shared_ptr<RKRangePointerView>>& pointerViews() const { return pointerViews_; }
  const std::vector<std::shared_ptr<RKRangeScrollView>>& scrollViews() const { return scrollViews_; }
  const std::vector<std::shared_ptr<RKRangeTextView>>& textViews() const { return textViews_; }

  void reloadSegments();
  void layoutSubviews() override;

  // The control-event actions; each reads the selected segment's views.
  void segmentSelectionChanged();
  void scrollViewCurrentValueChanged();
  void textViewValueChanged();

  void updateScrollViews();
  void updateTextViews();

 private:
  void makeSegmentControl(RKMultiUnitRulerDataSource& source);
  void makeSegmentViews(RKMultiUnitRulerDataSource& source);
  std::shared_ptr<RKRangeScrollView> makeScrollView(platform::UIView& segmentView, const RKSegmentUnit& unit,
                                                    const RKSegmentUnitControlStyle& style,
                                                    RKRange<float> range);
  std::shared_ptr<RKRangeTextView> makeTextView(platform::UIView& segmentView, const RKSegmentUnit& unit,
                                                const RKSegmentUnitControlStyle& style);
  void applyTitleStyle(const RKSegmentUnitControlStyle& style);
  void layOutSegment(std::size_t index);
  int selectedIndex() const;
  // The measurement in segment `index`'s unit, when both are there.
  std::optional<float> convertedValue(RKMultiUnitRulerDataSource& source, int index) const;

  std::weak_ptr<RKMultiUnitRulerDataSource> dataSource_;
  std::shared_ptr<platform::UISegmentedControl> segmentControl_ =
      std::make_shared<platform::UISegmentedControl>();
  std::vector<std::shared_ptr<platform::UIView>> segmentedViews_;
  std::vector<std::shared_ptr<RKRangePointerView>> pointerViews_;
  std::vector<std::shared_ptr<RKRangeScrollView>> scrollViews_;
  std::vector<std::shared_ptr<RKRangeTextView>> textViews_;
  std::vector<std::shared_ptr<platform::UIView>> underlineViews_;
};

}  // namespace app
