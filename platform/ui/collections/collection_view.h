#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/collections/collection_view_cell.h"
#include "platform/ui/collections/collection_view_flow_layout.h"
#include "platform/ui/nib.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tables/index_path.h"
#include "platform/ui/tables/reuse_pool.h"
#include "platform/ui/tables/visible_cells.h"

namespace platform {

class UICollectionView;

class UICollectionViewDataSource {
 public:
  virtual ~UICollectionViewDataSource() = default;
  virtual int numberOfSections(UICollectionView& /*collection*/) { return 1; }
  virtual int numberOfItemsInSection(UICollectionView& collection, int section) = 0;
  virtual std::shared_ptr<UICollectionViewCell> cellForItemAt(UICollectionView& collection, IndexPath indexPath) = 0;
  // A section header or footer (`UICollectionView::elementKindSectionHeader`...), asked for the
  // sections whose reference size is not zero.
  virtual std::shared_ptr<UICollectionReusableView> viewForSupplementaryElement(UICollectionView& /*collection*/,
                                                                               const std::string& /*kind*/,
                                                                               IndexPath /*indexPath*/) {
    return nullptr;
  }
};

class UICollectionViewDelegate : public virtual UIScrollViewDelegate {
 public:
  virtual bool shouldSelectItemAt(UICollectionView& /*collection*/, IndexPath /*indexPath*/) { return true; }
  virtual void didSelectItemAt(UICollectionView& /*collection*/, IndexPath /*indexPath*/) {}
  virtual void didDeselectItemAt(UICollectionView& /*collection*/, IndexPath /*indexPath*/) {}
  virtual void willDisplay(UICollectionView& /*collection*/, UICollectionViewCell& /*cell*/, IndexPath /*indexPath*/) {}
  virtual void didEndDisplaying(UICollectionView& /*collection*/, UICollectionViewCell& /*cell*/,
                                IndexPath /*indexPath*/) {}
};

// What a delegate may answer in place of the flow layout's own values; none keeps the layout's.
class UICollectionViewDelegateFlowLayout : public virtual UICollectionViewDelegate {
 public:
  using Layout = UICollectionViewFlowLayout;
  virtual std::optional<CGSize> sizeForItemAt(UICollectionView& /*collection*/, Layout& /*layout*/,
                                              IndexPath /*indexPath*/) {
    return std::nullopt;
  }
  virtual std::optional<UIEdgeInsets> insetForSectionAt(UICollectionView& /*collection*/, Layout& /*layout*/,
                                                        int /*section*/) {
    return std::nullopt;
  }
  virtual std::optional<CGFloat> minimumLineSpacingForSectionAt(UICollectionView& /*collection*/,
                                                                Layout& /*layout*/, int /*section*/) {
    return std::nullopt;
  }
  virtual std::optional<CGFloat> minimumInteritemSpacingForSectionAt(UICollectionView& /*collection*/,
                                                                     Layout& /*layout*/, int /*section*/) {
    return std::nullopt;
  }
  virtual std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView& /*collection*/,
                                                                Layout& /*layout*/, int /*section*/) {
    return std::nullopt;
  }
  virtual std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView& /*collection*/,
                                                                Layout& /*layout*/, int /*section*/) {
    return std::nullopt;
  }
};

// Items in sections, placed by a flow layout. Only the items inside the visible bounds have
// cells; cells that scroll out go to a reuse pool per identifier and come back, as they were,
// from `dequeueReusableCell`. Item changes (insert, delete, reload of items or sections) re-ask
// the data source as `reloadData` does.
class UICollectionView : public UIScrollView {
 public:
  enum class ScrollPosition { none, top, centeredVertically, bottom, left, centeredHorizontally, right };
  static inline const std::string elementKindSectionHeader = "UICollectionElementKindSectionHeader";
  static inline const std::string elementKindSectionFooter = "UICollectionElementKindSectionFooter";

  UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewFlowLayout> layout);

  std::shared_ptr<UICollectionViewFlowLayout> collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<UICollectionViewFlowLayout> layout, bool animated = false);
  void setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
  void setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate);
  std::shared_ptr<UICollectionViewDelegate> delegate() const { return delegate_.lock(); }

  // Registration of cells and of supplementary views.
  void registerCell(const std::string& identifier,
                    std::function<std::shared_ptr<UICollectionViewCell>(const std::string&)> factory);
  template <class Cell>
  void registerClass(const std::string& identifier) {
    registerCell(identifier, [](const std::string&) { return std::make_shared<Cell>(); });
  }
  void registerNib(const std::shared_ptr<UINib>& nib, const std::string& identifier);
  void registerSupplementaryView(
      const std::string& kind, const std::string& identifier,
      std::function<std::shared_ptr<UICollectionReusableView>(const std::string&)> factory);
  template <class View>
  void registerSupplementaryClass(const std::string& kind, const std::string& identifier) {
    registerSupplementaryView(kind, identifier, [](const std::string&) { return std::make_shared<View>(); });
  }
  void registerSupplementaryNib(const std::shared_ptr<UINib>& nib, const std::string& kind,
                                const std::string& identifier);
  // A queued cell, else a new one from the registration; none (logged) when neither exists.
  std::shared_ptr<UICollectionViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);
  template <class Cell>
  std::shared_ptr<Cell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath) {
    return std::dynamic_pointer_cast<Cell>(dequeueReusableCell(identifier, indexPath));
  }
  std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& identifier,
                                                                             IndexPath indexPath);
  template <class View>
  std::shared_ptr<View> dequeueReusableSupplementaryView(const std::string& kind, const std::string& identifier,
                                                         IndexPath indexPath) {
    return std::dynamic_pointer_cast<View>(dequeueReusableSupplementaryView(kind, identifier, indexPath));
  }

  void reloadData();
  void reloadItems(const std::vector<IndexPath>&) { reloadData(); }
  void reloadSections(const std::set<int>&) { reloadData(); }
  void insertItems(const std::vector<IndexPath>&) { reloadData(); }
  void deleteItems(const std::vector<IndexPath>&) { reloadData(); }
  void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion);

  int numberOfSections() const { return static_cast<int>(itemCounts_.size()); }
  int numberOfItems(int section) const;
  std::optional<CGRect> frameForItem(IndexPath indexPath) const;
  // The visible cell of the item, if it has one.
  std::shared_ptr<UICollectionViewCell> cellForItem(IndexPath indexPath) const;
  std::optional<IndexPath> indexPathFor(const UICollectionViewCell& cell) const;
  std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells() const;
  // In section and item order.
  std::vector<IndexPath> indexPathsForVisibleItems() const;
  std::shared_ptr<UICollectionReusableView> supplementaryView(const std::string& kind, IndexPath indexPath) const;
  void scrollToItem(IndexPath indexPath, ScrollPosition position, bool animated);

  // Selection in code tells the delegate nothing; a user's tap does.
  void selectItem(std::optional<IndexPath> indexPath, bool animated, ScrollPosition position);
  void deselectItem(IndexPath indexPath, bool animated);
  std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
  bool allowsSelection = true;
  bool allowsMultipleSelection = false;
  void simulateSelectItem(IndexPath indexPath);

  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<UIView> view);

  void layoutSubviews() override;

 protected:
  void contentOffsetDidChange() override { tile(); }

 private:
  friend class UICollectionViewFlowLayout;
  using SupplementaryKey = std::pair<std::string, int>;
  // The layout changed: compute frames again on the next layout pass.
  void layoutInvalidated();
  // Recomputes every frame and the content size, and asks for the headers and footers.
  void computeGeometry();
  // Gives the items inside the visible bounds a cell and sends the others to the pools.
  void tile();
  void recycle(IndexPath indexPath);
  bool contains(IndexPath indexPath) const;

  std::shared_ptr<UICollectionViewFlowLayout> layout_;
  std::weak_ptr<UICollectionViewDataSource> dataSource_;
  std::weak_ptr<UICollectionViewDelegate> delegate_;
  ReusePool<UICollectionViewCell> cells_;
  // Keyed by kind and identifier together.
  ReusePool<UICollectionReusableView> supplementaries_;
  std::vector<int> itemCounts_;
  VisibleCells<UICollectionViewCell> visible_;
  std::map<SupplementaryKey, std::shared_ptr<UICollectionReusableView>> supplementaryViews_;
  std::set<IndexPath> selected_;
  std::shared_ptr<UIView> backgroundView_;
  bool loaded_ = false;
  bool layoutValid_ = false;
  CGSize laidOutSize_;
};

}  // namespace platform
