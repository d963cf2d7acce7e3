/*
 * Shows items and section headers and footers inside a scroll view, keeping cells for the items
 * that meet the visible bounds. `reloadData` caches the data source's counts, `computeGeometry`
 * has the layout place everything and rebuilds the supplementary views, and `tile` then adds and
 * recycles cells. Invalidation sets a flag and leaves the work to `layoutSubviews`, which picks
 * how much of that chain to run. Views that leave go back to pools by reuse identifier, from which
 * the data source can dequeue them.
 */
#include "platform/ui/collections/collection_view.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"

namespace platform {

namespace {
// One pool serves every kind of supplementary view: its keys carry the kind.
std::string supplementaryKey(const std::string& kind, const std::string& identifier) {
  // For example, kind "header" with identifier "a" gives "header/a", so equal identifiers of
  // different kinds do not share views.
  return kind + "/" + identifier;
}
}  // namespace

// A null layout becomes a plain flow layout and the setter ignores null, so `layout_` can be used
// without a check.
UICollectionView::UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewFlowLayout> layout)
    : UIScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<UICollectionViewFlowLayout>()) {}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewFlowLayout> layout, bool) {
  if (layout == nullptr) return;
  layout_ = std::move(layout);
  layoutInvalidated();
}

void UICollectionView::setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate) {
  delegate_ = delegate;
  if (auto d = delegate.lock()) {
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(std::static_pointer_cast<UIScrollViewDelegate>(d)));
  } else {
    UIScrollView::setDelegate({});
  }
  layoutInvalidated();
}

void UICollectionView::registerCell(const std::string& identifier,
                                    std::function<std::shared_ptr<UICollectionViewCell>(const std::string&)> factory) {
  cells_.registerFactory(identifier, std::move(factory));
}

void UICollectionView::registerNib(const std::shared_ptr<UINib>& nib, const std::string& identifier) {
  if (nib == nullptr) return;
  cells_.registerFactory(identifier, [nib](const std::string&) -> std::shared_ptr<UICollectionViewCell> {
    auto cell = nib->instantiate<UICollectionViewCell>();
    if (cell == nullptr) Log::error("Nib " + nib->name() + " does not hold a collection cell");
    return cell;
  });
}

void UICollectionView::registerSupplementaryView(
    const std::string& kind, const std::string& identifier,
    std::function<std::shared_ptr<UICollectionReusableView>(const std::string&)> factory) {
  // The pool works with the combined key, so this wrapper hands the caller's factory the plain
  // identifier it registered.
  supplementaries_.registerFactory(supplementaryKey(kind, identifier),
                                   [identifier, factory = std::move(factory)](const std::string&) {
                                     return factory(identifier);
                                   });
}

void UICollectionView::registerSupplementaryNib(const std::shared_ptr<UINib>& nib, const std::string& kind,
                                                const std::string& identifier) {
  if (nib == nullptr) return;
  registerSupplementaryView(kind, identifier, [nib](const std::string&) -> std::shared_ptr<UICollectionReusableView> {
    auto view = nib->instantiate<UICollectionReusableView>();
    if (view == nullptr) Log::error("Nib " + nib->name() + " does not hold a collection view");
    return view;
  });
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCell(const std::string& identifier,
                                                                            IndexPath) {
  bool reused = false;
  auto cell = cells_.dequeue(identifier, reused);
  if (cell == nullptr) {
    Log::error("No collection cell registered for reuse identifier " + identifier);
    return nullptr;
  }
  // Recorded so that `recycle` knows which pool takes the cell back.
  cell->reuseIdentifier_ = identifier;
  cell->ensureContentView();
  // Only a pooled cell carries old content. It is reset after the content view is ensured, so an
  // override can rely on that view.
  if (reused) cell->prepareForReuse();
  return cell;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryView(
    const std::string& kind, const std::string& identifier, IndexPath) {
  bool reused = false;
  auto view = supplementaries_.dequeue(supplementaryKey(kind, identifier), reused);
  if (view == nullptr) {
    Log::error("No " + kind + " view registered for reuse identifier " + identifier);
    return nullptr;
  }
  view->reuseIdentifier_ = identifier;
  if (reused) view->prepareForReuse();
  return view;
}

// Cells are recycled before the counts and selection are cleared, then the geometry is computed
// from fresh counts before tiling reads it. The selection is dropped without deselect calls to the
// delegate.
void UICollectionView::reloadData() {
  VELM_ASSERT_MAIN_THREAD();
  loaded_ = true;
  auto keep = sharedAs<UICollectionView>();
  for (const auto& indexPath : visible_.indexPaths()) recycle(indexPath);
  selected_.clear();
  itemCounts_.clear();
  if (auto source = dataSource_.lock()) {
    const int sections = std::max(0, source->numberOfSections(*this));
    for (int s = 0; s < sections; ++s) itemCounts_.push_back(std::max(0, source->numberOfItemsInSection(*this, s)));
  }
  computeGeometry();
  tile();
}

// No change is applied singly: the whole view reloads, which also clears the selection. The
// completion is posted to the main run loop and gets true.
void UICollectionView::performBatchUpdates(const std::function<void()>& updates,
                                           std::function<void(bool)> completion) {
  if (updates) updates();
  reloadData();
  if (completion) RunLoop::main().post([completion = std::move(completion)] { completion(true); });
}

// Answers from the counts cached by the last reload, so it stays in step with the laid-out
// geometry even if the data source has changed since.
int UICollectionView::numberOfItems(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return itemCounts_[static_cast<std::size_t>(section)];
}

bool UICollectionView::contains(IndexPath indexPath) const {
  return indexPath.item() >= 0 && indexPath.item() < numberOfItems(indexPath.section);
}

std::optional<CGRect> UICollectionView::frameForItem(IndexPath indexPath) const {
  return contains(indexPath) ? layout_->frameForItem(indexPath) : std::nullopt;
}

void UICollectionView::layoutInvalidated() {
  layoutValid_ = false;
  setNeedsLayout();
}

void UICollectionView::computeGeometry() {
  auto keep = sharedAs<UICollectionView>();
  layout_->collectionView_ = keep;
  // Old headers and footers are pooled first so that the data source can dequeue them again in the
  // loop below.
  for (const auto& [key, view] : supplementaryViews_) {
    view->removeFromSuperview();
    if (view->reuseIdentifier_) supplementaries_.enqueue(supplementaryKey(key.first, *view->reuseIdentifier_), view);
  }
  supplementaryViews_.clear();
  layout_->prepare(*this, itemCounts_);
  layoutValid_ = true;
  laidOutSize_ = bounds().size;
  setContentSize(layout_->collectionViewContentSize());
  auto source = dataSource_.lock();
  if (source == nullptr) return;
  for (int s = 0; s < numberOfSections(); ++s) {
    for (const auto* kind : {&elementKindSectionHeader, &elementKindSectionFooter}) {
      const auto frame = layout_->frameForSupplementaryView(*kind, s);
      // The frame is asked for first, so the data source is not asked for a header or footer that
      // the layout does not place.
      if (!frame) continue;
      auto view = source->viewForSupplementaryElement(*this, *kind, {s, 0});
      if (view == nullptr) continue;
      view->setFrame(*frame);
      addSubview(view);
      supplementaryViews_[{*kind, s}] = view;
    }
  }
}

void UICollectionView::recycle(IndexPath indexPath) {
  // Taken out first, so a delegate that looks up this index path no longer finds the cell; it is
  // pooled only after the delegate has seen it leave.
  auto cell = visible_.take(indexPath);
  if (!cell) return;
  cell->removeFromSuperview();
  if (auto observer = delegate_.lock()) observer->didEndDisplaying(*this, *cell, indexPath);
  if (cell->reuseIdentifier_) cells_.enqueue(*cell->reuseIdentifier_, cell);
}

// Matches the visible cells to the current bounds: those outside are recycled first, which lets
// the second pass reuse them for items that came into view. The second pass walks every item, so
// its cost grows with the item count and not with what is shown.
void UICollectionView::tile() {
  if (!loaded_) return;
  const CGRect shown = bounds();
  if (backgroundView_) backgroundView_->setFrame(shown);
  for (const auto& indexPath : visible_.indexPaths()) {
    const auto frame = frameForItem(indexPath);
    if (!frame || !frame->intersects(shown)) recycle(indexPath);
  }
  auto source = dataSource_.lock();
  if (source == nullptr) return;
  for (int s = 0; s < numberOfSections(); ++s) {
    for (int i = 0; i < numberOfItems(s); ++i) {
      const IndexPath ip{s, i};
      const auto frame = frameForItem(ip);
      if (!frame || !frame->intersects(shown)) continue;
      if (auto shownCell = visible_.at(ip)) {
        shownCell->setFrame(*frame);
        continue;
      }
      auto cell = source->cellForItemAt(*this, ip);
      if (cell == nullptr) {
        Log::error("The collection's data source gave no cell");
        continue;
      }
      cell->ensureContentView();
      cell->setFrame(*frame);
      // Selection lives in `selected_`, not in the cells, so a reused cell takes the state of its
      // new item.
      cell->setSelected(selected_.contains(ip));
      visible_.show(ip, cell);
      // Low indices keep cells beneath the headers and footers, and index 1 leaves the background
      // view at the bottom.
      insertSubview(cell, backgroundView_ ? 1 : 0);
      if (auto observer = delegate_.lock()) observer->willDisplay(*this, *cell, ip);
    }
  }
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItem(IndexPath indexPath) const {
  return visible_.at(indexPath);
}

std::optional<IndexPath> UICollectionView::indexPathFor(const UICollectionViewCell& cell) const {
  return visible_.indexPathOf(cell);
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() const {
  return visible_.cells();
}

std::vector<IndexPath> UICollectionView::indexPathsForVisibleItems() const {
  return visible_.indexPaths();
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryView(const std::string& kind,
                                                                              IndexPath indexPath) const {
  auto found = supplementaryViews_.find({kind, indexPath.section});
  return found == supplementaryViews_.end() ? nullptr : found->second;
}

void UICollectionView::scrollToItem(IndexPath indexPath, ScrollPosition position, bool animated) {
  const auto frame = frameForItem(indexPath);
  if (!frame) return;
  const CGSize visible = bounds().size;
  CGPoint offset = contentOffset();
  switch (position) {
    case ScrollPosition::top: offset.y = frame->minY(); break;
    case ScrollPosition::centeredVertically: offset.y = frame->midY() - visible.height / 2; break;
    case ScrollPosition::bottom: offset.y = frame->maxY() - visible.height; break;
    case ScrollPosition::left: offset.x = frame->minX(); break;
    case ScrollPosition::centeredHorizontally: offset.x = frame->midX() - visible.width / 2; break;
    case ScrollPosition::right: offset.x = frame->maxX() - visible.width; break;
    // Moves only as far as needed. With 100 points shown from offset 50, an item spanning 180 to
    // 220 ends past 150, so the offset becomes 220 - 100 = 120.
    case ScrollPosition::none:
      if (frame->minY() < offset.y) offset.y = frame->minY();
      if (frame->maxY() > offset.y + visible.height) offset.y = frame->maxY() - visible.height;
      if (frame->minX() < offset.x) offset.x = frame->minX();
      if (frame->maxX() > offset.x + visible.width) offset.x = frame->maxX() - visible.width;
      break;
  }
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires: content
  // 300 wide in a view 500 wide gives 0, not -200.
  offset.x = std::clamp(offset.x, 0.0, std::max(0.0, contentSize().width - visible.width));
  offset.y = std::clamp(offset.y, 0.0, std::max(0.0, contentSize().height - visible.height));
  setContentOffset(offset, animated);
}

// Selection made by code: the delegate is not told of it, unlike in `simulateSelectItem`. In
// single-selection mode a missing index path clears the selection.
void UICollectionView::selectItem(std::optional<IndexPath> indexPath, bool animated, ScrollPosition position) {
  if (!allowsMultipleSelection) {
    // Iterates a copy because `deselectItem` erases from `selected_`.
    for (const IndexPath& old : std::set<IndexPath>(selected_)) {
      if (indexPath != old) deselectItem(old, animated);
    }
  }
  if (!indexPath || !contains(*indexPath)) return;
  selected_.insert(*indexPath);
  if (auto cell = cellForItem(*indexPath)) cell->setSelected(true);
  if (position != ScrollPosition::none) scrollToItem(*indexPath, position, animated);
}

void UICollectionView::deselectItem(IndexPath indexPath, bool) {
  selected_.erase(indexPath);
  if (auto cell = cellForItem(indexPath)) cell->setSelected(false);
}

// Acts as a person's tap would, with delegate calls. With multiple selection a tap on a selected
// item turns it off; otherwise the delegate may veto before anything changes, so a refusal leaves
// the old selection in place.
void UICollectionView::simulateSelectItem(IndexPath indexPath) {
  if (!allowsSelection || !isUserInteractionEnabled() || isHiddenInTree() || !contains(indexPath)) return;
  auto keep = sharedAs<UICollectionView>();
  auto observer = delegate_.lock();
  if (allowsMultipleSelection && selected_.contains(indexPath)) {
    deselectItem(indexPath, false);
    if (observer) observer->didDeselectItemAt(*this, indexPath);
    return;
  }
  if (observer && !observer->shouldSelectItemAt(*this, indexPath)) return;
  if (!allowsMultipleSelection) {
    for (const IndexPath& old : std::set<IndexPath>(selected_)) {
      if (old == indexPath) continue;
      deselectItem(old, false);
      if (observer) observer->didDeselectItemAt(*this, old);
    }
  }
  selected_.insert(indexPath);
  if (auto cell = cellForItem(indexPath)) cell->setSelected(true);
  if (observer) observer->didSelectItemAt(*this, indexPath);
}

void UICollectionView::setBackgroundView(std::shared_ptr<UIView> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) {
    // Placed beneath the cells already on screen; `tile` later resizes it and inserts new cells
    // above it.
    backgroundView_->setFrame(bounds());
    insertSubview(backgroundView_, 0);
  }
}

// The first pass loads the data. After that a resize or invalidation recomputes the geometry,
// while a mere scroll only tiles, which leaves the headers and footers untouched.
void UICollectionView::layoutSubviews() {
  if (!loaded_) {
    reloadData();
  } else if (!layoutValid_ || bounds().size != laidOutSize_) {
    computeGeometry();
    tile();
  } else {
    tile();
  }
}

}  // namespace platform
