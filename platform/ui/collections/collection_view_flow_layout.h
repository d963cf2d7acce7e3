#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/ui/tables/index_path.h"

namespace platform {

class UICollectionView;

// Places items in lines across the collection, line after line along the scroll direction, as
// the platform's flow layout does: a line takes items while they fit with the minimum spacing
// between them; full lines spread their items to both edges, the last line of a section keeps
// the minimum spacing from the leading edge; items are centred within their line's thickness.
// A section's header and footer span the collection across and have their reference size along.
// The collection's flow-layout delegate, where it answers, wins over these values. Changing a
// value lays the collection out again.
class UICollectionViewFlowLayout {
 public:
  enum class ScrollDirection { vertical, horizontal };

  CGSize itemSize() const { return itemSize_; }
  void setItemSize(CGSize size);
  CGFloat minimumLineSpacing() const { return lineSpacing_; }
  void setMinimumLineSpacing(CGFloat spacing);
  CGFloat minimumInteritemSpacing() const { return interitemSpacing_; }
  void setMinimumInteritemSpacing(CGFloat spacing);
  UIEdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(UIEdgeInsets inset);
  ScrollDirection scrollDirection() const { return direction_; }
  void setScrollDirection(ScrollDirection direction);
  CGSize headerReferenceSize() const { return headerSize_; }
  void setHeaderReferenceSize(CGSize size);
  CGSize footerReferenceSize() const { return footerSize_; }
  void setFooterReferenceSize(CGSize size);

  // Asks the collection to lay out again with fresh sizes from its delegate.
  void invalidateLayout();

  // From the last layout pass.
  CGSize collectionViewContentSize() const { return contentSize_; }
  std::optional<CGRect> frameForItem(IndexPath indexPath) const;
  // A section's header or footer; none where its reference size is zero.
  std::optional<CGRect> frameForSupplementaryView(const std::string& kind, int section) const;
  std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }

 private:
  friend class UICollectionView;
  struct Section {
    std::optional<CGRect> header, footer;
    std::vector<CGRect> items;
  };
  // Computes every frame for the collection's current item counts and bounds.
  void prepare(UICollectionView& collection, const std::vector<int>& itemCounts);

  CGSize itemSize_{50, 50};
  CGFloat lineSpacing_ = 10;
  CGFloat interitemSpacing_ = 10;
  UIEdgeInsets sectionInset_;
  ScrollDirection direction_ = ScrollDirection::vertical;
  CGSize headerSize_;
  CGSize footerSize_;
  std::weak_ptr<UICollectionView> collectionView_;
  std::vector<Section> sections_;
  CGSize contentSize_;
};

}  // namespace platform
