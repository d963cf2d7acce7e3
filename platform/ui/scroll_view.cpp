#include "platform/ui/scroll_view.h"

#include <algorithm>

namespace platform {

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
  if (offset == contentOffset()) return;
  auto keep = sharedAs<UIScrollView>();
  setBounds({offset, bounds().size});
  contentOffsetDidChange();
  if (auto observer = scrollDelegate()) {
    observer->scrollViewDidScroll(*this);
    if (animated) observer->scrollViewDidEndScrollingAnimation(*this);
  }
}

void UIScrollView::setContentSize(CGSize size) {
  contentSize_ = size;
  keepOffsetWithinContent();
}

void UIScrollView::didResize() { keepOffsetWithinContent(); }

void UIScrollView::keepOffsetWithinContent() {
  const CGRect shown = bounds();
  const CGFloat lastX = std::max(-contentInset.left, contentSize_.width + contentInset.right - shown.width());
  const CGFloat lastY = std::max(-contentInset.top, contentSize_.height + contentInset.bottom - shown.height());
  const CGPoint offset{std::min(shown.origin.x, lastX), std::min(shown.origin.y, lastY)};
  if (offset != shown.origin) setContentOffset(offset);
}

void UIScrollView::scrollRectToVisible(const CGRect& rect, bool animated) {
  CGPoint offset = contentOffset();
  const CGRect visible = bounds();
  if (rect.maxY() > visible.maxY()) offset.y = rect.maxY() - visible.height();
  if (rect.minY() < offset.y) offset.y = rect.minY();
  if (rect.maxX() > visible.maxX()) offset.x = rect.maxX() - visible.width();
  if (rect.minX() < offset.x) offset.x = rect.minX();
  setContentOffset(offset, animated);
}

CGPoint UIScrollView::clampedOffset(CGPoint offset) const {
  const CGSize shown = bounds().size;
  const CGFloat firstX = -contentInset.left, firstY = -contentInset.top;
  const CGFloat lastX = std::max(firstX, contentSize_.width + contentInset.right - shown.width);
  const CGFloat lastY = std::max(firstY, contentSize_.height + contentInset.bottom - shown.height);
  return {std::clamp(offset.x, firstX, lastX), std::clamp(offset.y, firstY, lastY)};
}

void UIScrollView::simulateDrag(const std::vector<CGPoint>& offsets) {
  if (!isScrollEnabled || !isUserInteractionEnabled() || offsets.empty()) return;
  auto keep = sharedAs<UIScrollView>();
  if (auto observer = scrollDelegate()) observer->scrollViewWillBeginDragging(*this);
  if (keyboardDismissMode != UIScrollViewKeyboardDismissMode::none) endEditing(true);
  for (const CGPoint offset : offsets) setContentOffset(offset);
  // The finger stops before it lifts, so the content would rest where it is.
  CGPoint resting = contentOffset();
  if (auto observer = scrollDelegate()) observer->scrollViewWillEndDragging(*this, {0, 0}, resting);
  const bool decelerates = resting != contentOffset();
  if (auto observer = scrollDelegate()) observer->scrollViewDidEndDragging(*this, decelerates);
  if (!decelerates) return;
  if (auto observer = scrollDelegate()) observer->scrollViewWillBeginDecelerating(*this);
  setContentOffset(resting);
  if (auto observer = scrollDelegate()) observer->scrollViewDidEndDecelerating(*this);
}

}  // namespace platform
