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

void UIScrollView::simulateScroll(CGPoint offset) {
  if (!isScrollEnabled || !isUserInteractionEnabled()) return;
  auto keep = sharedAs<UIScrollView>();
  if (auto observer = scrollDelegate()) observer->scrollViewWillBeginDragging(*this);
  if (keyboardDismissMode != UIScrollViewKeyboardDismissMode::none) endEditing(true);
  setContentOffset(offset);
  if (auto observer = scrollDelegate()) observer->scrollViewDidEndDragging(*this, false);
}

}  // namespace platform
