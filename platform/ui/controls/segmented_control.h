#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/text/attributed_string.h"

namespace platform {

// A row of segments, at most one selected. Setting `selectedSegmentIndex` in code sends nothing;
// a user's choice of another segment selects it and sends value-changed once.
class UISegmentedControl : public UIControl {
 public:
  static constexpr int noSegment = -1;

  UISegmentedControl() = default;
  explicit UISegmentedControl(const std::vector<std::string>& titles);

  int numberOfSegments() const { return static_cast<int>(segments_.size()); }
  // Segments are inserted at `index` clamped to the count; the selected segment stays selected.
  void insertSegment(std::optional<std::string> title, int index, bool animated = false);
  void insertSegment(std::shared_ptr<UIImage> image, int index, bool animated = false);
  // Removing the selected segment leaves none selected.
  void removeSegment(int index, bool animated = false);
  void removeAllSegments();
  std::optional<std::string> titleForSegment(int index) const;
  void setTitle(std::optional<std::string> title, int index);
  std::shared_ptr<UIImage> imageForSegment(int index) const;
  void setImage(std::shared_ptr<UIImage> image, int index);
  bool isEnabledForSegment(int index) const;
  void setEnabled(bool enabled, int index);
  using UIControl::setEnabled;

  int selectedSegmentIndex() const { return selected_; }
  // An index outside the segments selects none.
  void setSelectedSegmentIndex(int index);
  std::optional<UIColor> selectedSegmentTintColor;
  // Title attributes per control state (normal, selected...); a state without its own uses the
  // normal state's.
  void setTitleTextAttributes(std::optional<NSTextAttributes> attributes, std::uint32_t state);
  std::optional<NSTextAttributes> titleTextAttributes(std::uint32_t state) const;
  // The attributes segment `index` is drawn with now.
  std::optional<NSTextAttributes> currentTitleTextAttributes(int index) const;

  // The look of the published scrolling segmented control, when set: segments of one fixed width
  // with at most `visibleSegments` of them in view and the others reached by scrolling sideways,
  // titles wrapped to `titleLines` lines (0 for no limit), a bar `indicatorHeight` high under the
  // selected segment instead of a plate, and no separators.
  struct ScrollingStyle {
    int visibleSegments = 3;
    int titleLines = 0;
    CGFloat indicatorHeight = 1;
    std::optional<UIColor> indicatorColor;
  };
  const std::optional<ScrollingStyle>& scrollingStyle() const { return scrollingStyle_; }
  void setScrollingStyle(std::optional<ScrollingStyle> style);
  // Segment `index` where it is drawn now, scrolled as the control is.
  CGRect segmentFrame(int index) const;
  // How far the segments are scrolled sideways; selecting one brings it into view.
  CGFloat scrollOffset() const { return scrollOffset_; }
  void setScrollOffset(CGFloat offset);

  // A user taps segment `index`; the already selected one or a disabled one does nothing.
  void simulateSelectSegment(int index);
  // The segment titles, in order, separated by " | ".
  std::optional<std::string> displayedText() const override;
  CGSize intrinsicContentSize() const override;

 private:
  struct Segment {
    std::optional<std::string> title;
    std::shared_ptr<UIImage> image;
    bool enabled = true;
  };
  bool contains(int index) const { return index >= 0 && index < numberOfSegments(); }
  CGFloat segmentWidth() const;
  void scrollToSelected();
  void insert(Segment segment, int index);

  std::vector<Segment> segments_;
  int selected_ = noSegment;
  std::map<std::uint32_t, NSTextAttributes> titleAttributes_;
  std::optional<ScrollingStyle> scrollingStyle_;
  CGFloat scrollOffset_ = 0;
};

}  // namespace platform
