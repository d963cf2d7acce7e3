#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace platform {

class UIScrollView;

class UIScrollViewDelegate {
 public:
  virtual ~UIScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(UIScrollView& /*scrollView*/) {}
  virtual void scrollViewWillBeginDragging(UIScrollView& /*scrollView*/) {}
  // As the finger lifts: where the content would come to rest, which the delegate may move.
  virtual void scrollViewWillEndDragging(UIScrollView& /*scrollView*/, CGPoint /*velocity*/,
                                         CGPoint& /*targetContentOffset*/) {}
  virtual void scrollViewDidEndDragging(UIScrollView& /*scrollView*/, bool /*decelerate*/) {}
  virtual void scrollViewWillBeginDecelerating(UIScrollView& /*scrollView*/) {}
  virtual void scrollViewDidEndDecelerating(UIScrollView& /*scrollView*/) {}
  virtual void scrollViewDidEndScrollingAnimation(UIScrollView& /*scrollView*/) {}
};

enum class UIScrollViewKeyboardDismissMode { none, onDrag, interactive };

// A view whose bounds origin is the content offset. It clips its content to its bounds, as the
// phone's does, so scrolled content never shows outside it. When the content gets shorter or the
// view taller, so that the offset would show past the end of the content, the offset comes back
// to the end, as the phone's does.
class UIScrollView : public UIView {
 public:
  UIScrollView() : UIScrollView(CGRect::zero()) {}
  explicit UIScrollView(CGRect frame) : UIView(frame) { setClipsToBounds(true); }

  CGSize contentSize() const { return contentSize_; }
  void setContentSize(CGSize size);
  CGPoint contentOffset() const { return bounds().origin; }
  // Tells the delegate it scrolled when the offset changes; an animated change also reports
  // the end of the scrolling animation.
  void setContentOffset(CGPoint offset, bool animated = false);
  UIEdgeInsets contentInset;
  bool isScrollEnabled = true;
  bool isPagingEnabled = false;
  bool bounces = true;
  bool showsVerticalScrollIndicator = true;
  bool showsHorizontalScrollIndicator = true;
  UIScrollViewKeyboardDismissMode keyboardDismissMode = UIScrollViewKeyboardDismissMode::none;
  void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { scrollDelegate_ = std::move(delegate); }
  std::shared_ptr<UIScrollViewDelegate> scrollDelegate() const { return scrollDelegate_.lock(); }
  // Brings a rectangle of the content into view, moving as little as needed.
  void scrollRectToVisible(const CGRect& rect, bool animated);

  // Scroll indicators are not drawn here; each flash is counted, so a screen's hint can be seen.
  void flashScrollIndicators() { ++indicatorFlashCount_; }
  int indicatorFlashCount() const { return indicatorFlashCount_; }

  void didResize() override;

  // A user's drag to `offset`: begin dragging, scroll, end dragging.
  void simulateScroll(CGPoint offset) { simulateDrag({offset}); }
  // A user's finger moving the content through `offsets` and lifting at the last, where it stops:
  // begin dragging, a scroll for each move, will end dragging with the last as the resting offset,
  // end dragging, and, when the delegate moved the resting offset, the deceleration to it.
  void simulateDrag(const std::vector<CGPoint>& offsets);
  // The offset kept inside the content and its insets.
  CGPoint clampedOffset(CGPoint offset) const;

 protected:
  // Subclasses that show content by offset (tables, collections) follow it here.
  virtual void contentOffsetDidChange() {}

 private:
  void keepOffsetWithinContent();

  CGSize contentSize_;
  int indicatorFlashCount_ = 0;
  std::weak_ptr<UIScrollViewDelegate> scrollDelegate_;
};

}  // namespace platform
