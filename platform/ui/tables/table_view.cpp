/*
 * Shows rows in sections while holding cells for just the rows that meet the visible bounds.
 * reloadData caches the data source's counts, computeGeometry turns them into the tops and heights
 * in frames_, and tile compares those with the bounds to recycle cells and ask for new ones. That
 * order matters, because rectForRow indexes frames_ after checking against rowCounts_ alone. Rows
 * of automatic height start from an estimate; when one first shows, fitRow measures its cell and
 * shifts what lies below, and tile then runs again. Scrolling and layout at an unchanged width
 * need tile alone, while a new width also needs computeGeometry.
 */
#include "platform/ui/tables/table_view.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"

namespace platform {

namespace {
// The last resort for an unmeasured row of automatic height, used when estimatedRowHeight is zero
// or less.
constexpr CGFloat kDefaultRowHeight = 44;
constexpr CGFloat kTitleHeaderHeight = 28;
}  // namespace

UITableView::UITableView(CGRect frame, Style style) : UIScrollView(frame), style_(style) {}

// The scroll view part gets the same delegate, so scroll events reach it too. UIScrollViewDelegate
// is a virtual base, from which a static cast cannot lead back down, so delegate_ keeps the
// table's own type. An empty or expired pointer clears the scroll view's delegate as well.
void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
  delegate_ = delegate;
  if (auto d = delegate.lock()) {
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(std::static_pointer_cast<UIScrollViewDelegate>(d)));
  } else {
    UIScrollView::setDelegate({});
  }
}

void UITableView::registerCell(const std::string& identifier,
                               std::function<std::shared_ptr<UITableViewCell>(const std::string&)> factory) {
  cells_.registerFactory(identifier, std::move(factory));
}

void UITableView::registerNib(const std::shared_ptr<UINib>& nib, const std::string& identifier) {
  if (nib == nullptr) return;
  // The lambda holds the nib for as long as the registration lasts and instantiates it again
  // whenever the pool has no queued cell. The identifier is set here because instantiate is not
  // given one.
  cells_.registerFactory(identifier, [nib](const std::string& id) -> std::shared_ptr<UITableViewCell> {
    auto cell = nib->instantiate<UITableViewCell>();
    if (cell == nullptr) {
      Log::error("Nib " + nib->name() + " does not hold a table cell");
      return nullptr;
    }
    cell->reuseIdentifier_ = id;
    return cell;
  });
}

void UITableView::registerHeaderFooter(
    const std::string& identifier,
    std::function<std::shared_ptr<UITableViewHeaderFooterView>(const std::string&)> factory) {
  headerFooters_.registerFactory(identifier, std::move(factory));
}

// An identifier is filled in when the factory left it out, since recycle pools a cell under its
// own identifier and lets go of one that has none. prepareForReuse runs just for cells from the
// pool, not for new ones.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCell(const std::string& identifier) {
  bool reused = false;
  auto cell = cells_.dequeue(identifier, reused);
  if (cell == nullptr) return nullptr;
  if (!cell->reuseIdentifier_) cell->reuseIdentifier_ = identifier;
  cell->ensureContentView();
  if (reused) cell->prepareForReuse();
  return cell;
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCell(const std::string& identifier, IndexPath) {
  auto cell = dequeueReusableCell(identifier);
  if (cell == nullptr) Log::error("No cell registered for reuse identifier " + identifier);
  return cell;
}

std::shared_ptr<UITableViewHeaderFooterView> UITableView::dequeueReusableHeaderFooterView(
    const std::string& identifier) {
  bool reused = false;
  auto view = headerFooters_.dequeue(identifier, reused);
  if (view == nullptr) return nullptr;
  if (!view->reuseIdentifier_) view->reuseIdentifier_ = identifier;
  view->ensureContentView();
  if (reused) view->prepareForReuse();
  return view;
}

// Starts over from the data source: selection and measured heights are dropped, since their index
// paths may now mean other rows. The old cells are recycled first, while the old counts still
// stand, so didEndDisplaying sees the paths they were shown under. Without a data source the table
// ends up with no sections.
void UITableView::reloadData() {
  VELM_ASSERT_MAIN_THREAD();
  loaded_ = true;
  // The callbacks below may release the last outside reference to the table; this one keeps it
  // alive until the end.
  auto keep = sharedAs<UITableView>();
  for (const auto& indexPath : visible_.indexPaths()) recycle(indexPath);
  selected_.clear();
  fitted_.clear();
  rowCounts_.clear();
  if (auto source = dataSource_.lock()) {
    const int sections = std::max(0, source->numberOfSections(*this));
    // Negative counts become zero, because they later serve as vector sizes and loop limits.
    for (int s = 0; s < sections; ++s) rowCounts_.push_back(std::max(0, source->numberOfRowsInSection(*this, s)));
  }
  computeGeometry();
  tile();
}

void UITableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
  if (updates) updates();
  reloadData();
  // The completion is posted to the main run loop rather than called here, and gets true whatever
  // the updates did.
  if (completion) RunLoop::main().post([completion = std::move(completion)] { completion(true); });
}

// Answers from the counts cached by the last reload, not from the data source, so it agrees with
// frames_. A section out of range has no rows.
int UITableView::numberOfRows(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return rowCounts_[static_cast<std::size_t>(section)];
}

// A view from the delegate wins over a title from the data source; with neither, the section gets
// no view. The title view is given its size before textLabel is called, since the label takes its
// first frame from the bounds at that moment.
std::shared_ptr<UIView> UITableView::makeHeaderOrFooter(int section, bool header) {
  auto source = dataSource_.lock();
  auto observer = delegate_.lock();
  if (observer) {
    auto view = header ? observer->viewForHeaderInSection(*this, section) : observer->viewForFooterInSection(*this, section);
    if (view) return view;
  }
  auto title = source ? (header ? source->titleForHeaderInSection(*this, section)
                                : source->titleForFooterInSection(*this, section))
                      : std::nullopt;
  if (!title) return nullptr;
  auto view = std::make_shared<UITableViewHeaderFooterView>();
  view->setFrame({0, 0, bounds().width(), kTitleHeaderHeight});
  view->ensureContentView();
  view->textLabel()->setText(title);
  return view;
}

// Stacks everything from the top with a running y. With no table header, a titled section of three
// unmeasured rows at the default estimate gets headerTop 0, row tops 28, 72 and 116, and footerTop
// 160. The old headers and footers go to the pool before the delegate is asked for new ones, so it
// can dequeue those same views.
void UITableView::computeGeometry() {
  for (auto* views : {&headers_, &footers_}) {
    for (const auto& [section, view] : *views) {
      view->removeFromSuperview();
      if (auto reusable = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(view); reusable && reusable->reuseIdentifier()) {
        headerFooters_.enqueue(*reusable->reuseIdentifier(), reusable);
      }
    }
    views->clear();
  }
  auto observer = delegate_.lock();
  // Fitted heights hold for one width only, as text wraps differently at another.
  if (laidOutWidth_ != bounds().width()) fitted_.clear();
  laidOutWidth_ = bounds().width();
  CGFloat y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
  frames_.assign(rowCounts_.size(), SectionFrame{});
  // The height comes from the delegate, else from the table's property, else from the view itself,
  // else it is 0. The view is made and stored even when the delegate gave a height, because
  // placeSupplementaryViews places what the maps hold.
  auto supplementaryHeight = [&](int section, bool header) -> CGFloat {
    CGFloat height = observer ? (header ? observer->heightForHeaderInSection(*this, section)
                                        : observer->heightForFooterInSection(*this, section))
                              : automaticDimension;
    auto view = makeHeaderOrFooter(section, header);
    if (view) (header ? headers_ : footers_)[section] = view;
    if (height == automaticDimension) height = header ? sectionHeaderHeight : sectionFooterHeight;
    if (height == automaticDimension) height = view ? view->frame().height() : 0;
    return height;
  };
  for (int s = 0; s < numberOfSections(); ++s) {
    SectionFrame& f = frames_[static_cast<std::size_t>(s)];
    f.headerTop = y;
    f.headerHeight = supplementaryHeight(s, true);
    y += f.headerHeight;
    for (int r = 0; r < rowCounts_[static_cast<std::size_t>(s)]; ++r) {
      CGFloat height = observer ? observer->heightForRowAt(*this, {s, r}) : automaticDimension;
      if (height == automaticDimension) height = rowHeight;
      // Marks rows for which neither the delegate nor rowHeight gave a height. Just these may be
      // measured by fitRow; a height measured earlier at this width is used again, so the row does
      // not jump back to its estimate.
      const bool fits = height == automaticDimension;
      if (fits) {
        auto known = fitted_.find({s, r});
        height = known != fitted_.end() ? known->second
                                        : (estimatedRowHeight > 0 ? estimatedRowHeight : kDefaultRowHeight);
      }
      f.rowTops.push_back(y);
      f.rowHeights.push_back(height);
      f.rowFits.push_back(fits);
      y += height;
    }
    f.footerTop = y;
    f.footerHeight = supplementaryHeight(s, false);
    y += f.footerHeight;
  }
  placeTableEnds();
  if (tableFooterView_) y += tableFooterView_->frame().height();
  setContentSize({bounds().width(), y});
  placeSupplementaryViews();
}

// Stretches the table's header and footer to the full width but keeps their own heights. The
// footer's top is read from the last section's frame, so this must run after frames_ is filled or
// shifted.
void UITableView::placeTableEnds() {
  if (tableHeaderView_) {
    tableHeaderView_->setFrame({0, 0, bounds().width(), tableHeaderView_->frame().height()});
    if (tableHeaderView_->superview().get() != this) addSubview(tableHeaderView_);
  }
  if (tableFooterView_) {
    const CGFloat top = frames_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().height() : 0)
                                        : frames_.back().footerTop + frames_.back().footerHeight;
    tableFooterView_->setFrame({0, top, bounds().width(), tableFooterView_->frame().height()});
    if (tableFooterView_->superview().get() != this) addSubview(tableFooterView_);
  }
}

void UITableView::placeSupplementaryViews() {
  for (const auto& [section, view] : headers_) {
    const SectionFrame& f = frames_[static_cast<std::size_t>(section)];
    view->setFrame({0, f.headerTop, bounds().width(), f.headerHeight});
    addSubview(view);
  }
  for (const auto& [section, view] : footers_) {
    const SectionFrame& f = frames_[static_cast<std::size_t>(section)];
    view->setFrame({0, f.footerTop, bounds().width(), f.footerHeight});
    addSubview(view);
  }
}

// Answers the zero rect for a row that does not exist. Callers test for an empty rect to reject
// such paths, which also rejects rows of zero height.
CGRect UITableView::rectForRow(IndexPath ip) const {
  if (ip.section < 0 || ip.section >= numberOfSections() || ip.row < 0 || ip.row >= numberOfRows(ip.section)) {
    return CGRect::zero();
  }
  const SectionFrame& f = frames_[static_cast<std::size_t>(ip.section)];
  return {0, f.rowTops[static_cast<std::size_t>(ip.row)], bounds().width(), f.rowHeights[static_cast<std::size_t>(ip.row)]};
}

// The cell leaves visible_ before the delegate hears of it and enters the pool after that, so a
// dequeue inside didEndDisplaying cannot hand out the same cell.
void UITableView::recycle(IndexPath indexPath) {
  auto cell = visible_.take(indexPath);
  if (!cell) return;
  cell->removeFromSuperview();
  if (auto observer = delegate_.lock()) observer->didEndDisplaying(*this, *cell, indexPath);
  if (cell->reuseIdentifier()) cells_.enqueue(*cell->reuseIdentifier(), cell);
}

// Measures a row once and answers whether anything moved. If an estimate of 44 becomes 60, the
// delta of 16 is added to the later rows and the footer of this section and to the whole of each
// later section; this section's headerTop stays. The height is stored before the delta is checked,
// so a row whose estimate was exact is not measured again either.
bool UITableView::fitRow(IndexPath ip, UITableViewCell& cell) {
  SectionFrame& f = frames_[static_cast<std::size_t>(ip.section)];
  const auto row = static_cast<std::size_t>(ip.row);
  if (!f.rowFits[row] || fitted_.contains(ip)) return false;
  const CGFloat height = cell.fittedHeight(bounds().width());
  fitted_[ip] = height;
  const CGFloat delta = height - f.rowHeights[row];
  if (delta == 0) return false;
  // Everything below the row moves by the change.
  f.rowHeights[row] = height;
  for (std::size_t s = static_cast<std::size_t>(ip.section); s < frames_.size(); ++s) {
    SectionFrame& g = frames_[s];
    if (s != static_cast<std::size_t>(ip.section)) g.headerTop += delta;
    for (std::size_t r = s == static_cast<std::size_t>(ip.section) ? row + 1 : 0; r < g.rowTops.size(); ++r) {
      g.rowTops[r] += delta;
    }
    g.footerTop += delta;
  }
  return true;
}

void UITableView::tile() {
  if (!loaded_) return;
  bool moved = false;
  const CGRect shown = bounds();
  for (const auto& indexPath : visible_.indexPaths()) {
    if (!rectForRow(indexPath).intersects(shown)) recycle(indexPath);
  }
  auto source = dataSource_.lock();
  if (source == nullptr) return;
  for (int s = 0; s < numberOfSections(); ++s) {
    for (int r = 0; r < numberOfRows(s); ++r) {
      const IndexPath ip{s, r};
      const CGRect rect = rectForRow(ip);
      // Ends this section's rows only; the outer loop goes on, and later sections that start below
      // the bounds stop at their first row.
      if (rect.minY() >= shown.maxY()) break;
      if (!rect.intersects(shown) || visible_.contains(ip)) continue;
      auto cell = source->cellForRowAt(*this, ip);
      if (cell == nullptr) {
        Log::error("The table's data source gave no cell");
        continue;
      }
      cell->ensureContentView();
      // Measuring resizes the cell, so its frame is set afterwards, from a fresh rectForRow that
      // includes the fitted height. Later rows in this pass also see the shifted tops.
      if (fitRow(ip, *cell)) moved = true;
      cell->setFrame(rectForRow(ip));
      // A reused cell may still carry the selection state of its former row.
      cell->setSelected(selected_.contains(ip), false);
      // Recorded before willDisplay, so the delegate can already find the cell through cellForRow.
      visible_.show(ip, cell);
      insertSubview(cell, 0);
      if (auto observer = delegate_.lock()) observer->willDisplay(*this, *cell, ip);
    }
  }
  if (!moved) return;
  // Rows took their fitted heights: place the cells, the ends and the content size again, then
  // fill whatever came into view.
  const CGFloat bottom = frames_.empty() ? 0 : frames_.back().footerTop + frames_.back().footerHeight;
  placeTableEnds();
  setContentSize({bounds().width(), bottom + (tableFooterView_ ? tableFooterView_->frame().height() : 0)});
  placeSupplementaryViews();
  for (const auto& indexPath : visible_.indexPaths()) {
    if (auto cell = visible_.at(indexPath)) cell->setFrame(rectForRow(indexPath));
  }
  // The repeat comes to an end because fitRow answers true at most once for a row until fitted_ is
  // cleared.
  tile();
}

std::shared_ptr<UITableViewCell> UITableView::cellForRow(IndexPath indexPath) const {
  return visible_.at(indexPath);
}

std::optional<IndexPath> UITableView::indexPathFor(const UITableViewCell& cell) const {
  return visible_.indexPathOf(cell);
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const {
  return visible_.cells();
}

std::vector<IndexPath> UITableView::indexPathsForVisibleRows() const {
  return visible_.indexPaths();
}

std::shared_ptr<UIView> UITableView::headerView(int section) const {
  auto found = headers_.find(section);
  return found == headers_.end() ? nullptr : found->second;
}

std::shared_ptr<UIView> UITableView::footerView(int section) const {
  auto found = footers_.find(section);
  return found == footers_.end() ? nullptr : found->second;
}

void UITableView::scrollToRow(IndexPath indexPath, ScrollPosition position, bool animated) {
  const CGRect rect = rectForRow(indexPath);
  if (rect.isEmpty()) return;
  const CGFloat visible = bounds().height();
  CGFloat y = contentOffset().y;
  switch (position) {
    case ScrollPosition::top: y = rect.minY(); break;
    case ScrollPosition::middle: y = rect.midY() - visible / 2; break;
    case ScrollPosition::bottom: y = rect.maxY() - visible; break;
    case ScrollPosition::none:
      // Scrolls as little as possible, and not at all for a row in full view. For a row taller
      // than the bounds the second test wins, so its bottom edge is shown.
      if (rect.minY() < y) y = rect.minY();
      if (rect.maxY() > y + visible) y = rect.maxY() - visible;
      break;
  }
  // Keeps the offset within the content: with 1000 of content and 400 visible, centring a row at
  // 900 to 944 asks for 722 and gets 600. The inner max keeps the upper limit from falling below
  // 0, which std::clamp requires.
  y = std::clamp(y, 0.0, std::max(0.0, contentSize().height - visible));
  setContentOffset({contentOffset().x, y}, animated);
}

void UITableView::selectRow(std::optional<IndexPath> indexPath, bool animated, ScrollPosition position) {
  if (!allowsMultipleSelection) {
    // Loops over a copy, because deselectRow erases from selected_. An empty indexPath differs
    // from every old one, so in single selection it clears the selection.
    for (const IndexPath& old : std::set<IndexPath>(selected_)) {
      if (indexPath != old) deselectRow(old, animated);
    }
  }
  if (!indexPath || rectForRow(*indexPath).isEmpty()) return;
  selected_.insert(*indexPath);
  if (auto cell = cellForRow(*indexPath)) cell->setSelected(true, animated);
  // Here none means no scrolling, while scrollToRow itself takes it as the smallest scroll that
  // shows the row.
  if (position != ScrollPosition::none) scrollToRow(*indexPath, position, animated);
}

void UITableView::deselectRow(IndexPath indexPath, bool animated) {
  selected_.erase(indexPath);
  if (auto cell = cellForRow(indexPath)) cell->setSelected(false, animated);
}

std::optional<IndexPath> UITableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  // The set is ordered by section, then row, so with several rows selected this is the topmost,
  // not the latest.
  return *selected_.begin();
}

// In multiple selection a tap on a selected row deselects it. In single selection the old row's
// didDeselectRowAt comes before the new row's didSelectRowAt, and tapping the selected row again
// reports didSelectRowAt again.
void UITableView::simulateTapRow(IndexPath indexPath) {
  if (!allowsSelection || !isUserInteractionEnabled() || isHiddenInTree() || rectForRow(indexPath).isEmpty()) return;
  auto keep = sharedAs<UITableView>();
  auto observer = delegate_.lock();
  if (allowsMultipleSelection && selected_.contains(indexPath)) {
    deselectRow(indexPath, false);
    if (observer) observer->didDeselectRowAt(*this, indexPath);
    return;
  }
  if (!allowsMultipleSelection) {
    for (const IndexPath& old : std::set<IndexPath>(selected_)) {
      if (old == indexPath) continue;
      deselectRow(old, false);
      if (observer) observer->didDeselectRowAt(*this, old);
    }
  }
  selected_.insert(indexPath);
  if (auto cell = cellForRow(indexPath)) cell->setSelected(true, false);
  if (observer) observer->didSelectRowAt(*this, indexPath);
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  // A full reload moves the sections to make room for the new height, and also clears the
  // selection. Before the first load the view is just stored.
  if (loaded_) reloadData();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(view);
  if (loaded_) reloadData();
}

// The first layout pass loads the data if nobody has called reloadData yet.
void UITableView::layoutSubviews() {
  if (!loaded_) {
    reloadData();
  } else if (bounds().width() != laidOutWidth_) {
    computeGeometry();
    tile();
  } else {
    tile();
  }
}

}  // namespace platform
