/*
 * Keeps a cell's subviews stacked as plain background, selected background, then content, all
 * sized to the cell's bounds. The setters store their value and end in `showBackgrounds`, which
 * brings the view hierarchy into line with the stored state, so they can be called in any order
 * and repeatedly. `layoutSubviews` first attaches the content view and then runs the same step.
 */
#include "platform/ui/collections/collection_view_cell.h"

namespace platform {

UICollectionViewCell::UICollectionViewCell(CGRect frame) : UICollectionReusableView(frame) {
  contentView_->setFrame(bounds());
  contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

void UICollectionViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
  // The old view leaves the hierarchy before its pointer is overwritten; afterwards nothing here
  // could find it to remove it.
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  showBackgrounds();
}

void UICollectionViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  showBackgrounds();
}

void UICollectionViewCell::setSelected(bool selected) {
  selected_ = selected;
  showBackgrounds();
}

void UICollectionViewCell::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  showBackgrounds();
}

// Inserts the content view above whichever backgrounds are already attached: with both attached
// the index is 2, with none it is 0. Once attached, it returns at once.
void UICollectionViewCell::ensureContentView() {
  if (contentView_->superview().get() == this) return;
  std::size_t above = 0;
  for (const auto* view : {backgroundView_.get(), selectedBackgroundView_.get()}) {
    if (view != nullptr && view->superview().get() == this) ++above;
  }
  insertSubview(contentView_, above);
}

void UICollectionViewCell::showBackgrounds() {
  // Backgrounds sit under the content view, the selected one above the plain one.
  const bool lit = selected_ || highlighted_;
  if (backgroundView_) {
    // Index 0 pushes up whatever is already attached, so a background set late still lands beneath
    // the rest.
    if (backgroundView_->superview().get() != this) insertSubview(backgroundView_, 0);
    backgroundView_->setFrame(bounds());
  }
  if (selectedBackgroundView_) {
    if (lit && selectedBackgroundView_->superview().get() != this) {
      insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    } else if (!lit && selectedBackgroundView_->superview().get() == this) {
      selectedBackgroundView_->removeFromSuperview();
    }
    selectedBackgroundView_->setFrame(bounds());
  }
}

void UICollectionViewCell::layoutSubviews() {
  ensureContentView();
  contentView_->setFrame(bounds());
  showBackgrounds();
}

}  // namespace platform
