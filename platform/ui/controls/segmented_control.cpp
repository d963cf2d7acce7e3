#include "platform/ui/controls/segmented_control.h"

#include <algorithm>

#include "platform/graphics/font.h"

namespace platform {

namespace {
constexpr CGFloat kSegmentPadding = 16;
constexpr CGFloat kHeight = 32;
constexpr CGFloat kFontSize = 13;
}  // namespace

UISegmentedControl::UISegmentedControl(const std::vector<std::string>& titles) {
  for (const auto& title : titles) segments_.push_back({title, nullptr, true});
  setBounds({CGPoint::zero(), intrinsicContentSize()});
}

void UISegmentedControl::insert(Segment segment, int index) {
  index = std::clamp(index, 0, numberOfSegments());
  segments_.insert(segments_.begin() + index, std::move(segment));
  if (selected_ != noSegment && index <= selected_) ++selected_;
  invalidateIntrinsicContentSize();
}

void UISegmentedControl::insertSegment(std::optional<std::string> title, int index, bool) {
  insert({std::move(title), nullptr, true}, index);
}

void UISegmentedControl::insertSegment(std::shared_ptr<UIImage> image, int index, bool) {
  insert({std::nullopt, std::move(image), true}, index);
}

void UISegmentedControl::removeSegment(int index, bool) {
  if (!contains(index)) return;
  segments_.erase(segments_.begin() + index);
  if (index == selected_) {
    selected_ = noSegment;
  } else if (index < selected_) {
    --selected_;
  }
  invalidateIntrinsicContentSize();
}

void UISegmentedControl::removeAllSegments() {
  segments_.clear();
  selected_ = noSegment;
  invalidateIntrinsicContentSize();
}

std::optional<std::string> UISegmentedControl::titleForSegment(int index) const {
  return contains(index) ? segments_[static_cast<std::size_t>(index)].title : std::nullopt;
}

void UISegmentedControl::setTitle(std::optional<std::string> title, int index) {
  if (!contains(index)) return;
  segments_[static_cast<std::size_t>(index)].title = std::move(title);
  invalidateIntrinsicContentSize();
}

std::shared_ptr<UIImage> UISegmentedControl::imageForSegment(int index) const {
  return contains(index) ? segments_[static_cast<std::size_t>(index)].image : nullptr;
}

void UISegmentedControl::setImage(std::shared_ptr<UIImage> image, int index) {
  if (contains(index)) segments_[static_cast<std::size_t>(index)].image = std::move(image);
}

bool UISegmentedControl::isEnabledForSegment(int index) const {
  return contains(index) && segments_[static_cast<std::size_t>(index)].enabled;
}

void UISegmentedControl::setEnabled(bool enabled, int index) {
  if (contains(index)) segments_[static_cast<std::size_t>(index)].enabled = enabled;
}

void UISegmentedControl::setSelectedSegmentIndex(int index) {
  selected_ = contains(index) ? index : noSegment;
  scrollToSelected();
}

void UISegmentedControl::setScrollingStyle(std::optional<ScrollingStyle> style) {
  scrollingStyle_ = style;
  scrollOffset_ = 0;
  scrollToSelected();
  setNeedsDisplay();
}

CGFloat UISegmentedControl::segmentWidth() const {
  const int count = numberOfSegments();
  if (count == 0) return 0;
  const int shown = scrollingStyle_ && scrollingStyle_->visibleSegments > 0
                        ? std::min(count, scrollingStyle_->visibleSegments)
                        : count;
  return bounds().width() / shown;
}

CGRect UISegmentedControl::segmentFrame(int index) const {
  if (!contains(index)) return CGRect::zero();
  const CGFloat width = segmentWidth();
  return {bounds().minX() + width * index - scrollOffset_, bounds().minY(), width, bounds().height()};
}

void UISegmentedControl::setScrollOffset(CGFloat offset) {
  const CGFloat widest = std::max(0.0, segmentWidth() * numberOfSegments() - bounds().width());
  scrollOffset_ = scrollingStyle_ ? std::clamp(offset, 0.0, widest) : 0;
  setNeedsDisplay();
}

void UISegmentedControl::scrollToSelected() {
  if (!scrollingStyle_ || !contains(selected_)) return;
  const CGFloat width = segmentWidth();
  const CGFloat left = width * selected_;
  if (left < scrollOffset_) {
    setScrollOffset(left);
  } else if (left + width > scrollOffset_ + bounds().width()) {
    setScrollOffset(left + width - bounds().width());
  }
}

void UISegmentedControl::setTitleTextAttributes(std::optional<NSTextAttributes> attributes,
                                                std::uint32_t state) {
  if (attributes) {
    titleAttributes_[state] = std::move(*attributes);
  } else {
    titleAttributes_.erase(state);
  }
  invalidateIntrinsicContentSize();
}

std::optional<NSTextAttributes> UISegmentedControl::titleTextAttributes(std::uint32_t state) const {
  auto found = titleAttributes_.find(state);
  return found == titleAttributes_.end() ? std::nullopt : std::optional<NSTextAttributes>(found->second);
}

std::optional<NSTextAttributes> UISegmentedControl::currentTitleTextAttributes(int index) const {
  if (!contains(index)) return std::nullopt;
  std::uint32_t segmentState = state() & ~UIControlStateSelected;
  if (index == selected_) segmentState |= UIControlStateSelected;
  if (!isEnabledForSegment(index)) segmentState |= UIControlStateDisabled;
  if (auto own = titleTextAttributes(segmentState)) return own;
  if ((segmentState & UIControlStateSelected) != 0) {
    if (auto selected = titleTextAttributes(UIControlStateSelected)) return selected;
  }
  return titleTextAttributes(UIControlStateNormal);
}

void UISegmentedControl::simulateSelectSegment(int index) {
  if (!acceptsTouches() || !isEnabledForSegment(index) || index == selected_) return;
  selected_ = index;
  scrollToSelected();
  sendActions(UIControlEventValueChanged);
}

std::optional<std::string> UISegmentedControl::displayedText() const {
  if (segments_.empty()) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (i > 0) text += " | ";
    text += segments_[i].title.value_or("");
  }
  return text;
}

CGSize UISegmentedControl::intrinsicContentSize() const {
  if (scrollingStyle_) return {noIntrinsicMetric, noIntrinsicMetric};
  // Every segment is as wide as the widest one, as the platform draws them.
  CGFloat widest = 0;
  for (int i = 0; i < numberOfSegments(); ++i) {
    const Segment& segment = segments_[static_cast<std::size_t>(i)];
    CGFloat width = segment.image ? segment.image->size().width : 0;
    if (segment.title) {
      const auto attributes = currentTitleTextAttributes(i);
      const UIFont font = attributes && attributes->font ? *attributes->font : UIFont::systemFont(kFontSize);
      width = std::max(width, font.widthOf(*segment.title));
    }
    widest = std::max(widest, width + kSegmentPadding);
  }
  return {widest * numberOfSegments(), kHeight};
}

}  // namespace platform
