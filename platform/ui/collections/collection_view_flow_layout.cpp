/*
 * Turns item counts, sizes and spacings into frames for a collection's items, headers and footers.
 * The setters store a value and invalidate the collection; `prepare` later walks the sections with
 * one running position and fills `sections_` and `contentSize_`. The frame queries only read those
 * results, so between a setter call and the next `prepare` they still answer with the earlier
 * frames.
 */
#include "platform/ui/collections/collection_view_flow_layout.h"

#include <algorithm>

#include "platform/ui/collections/collection_view.h"

namespace platform {

// As in the other setters, the value is stored before invalidating, and an unchanged value
// invalidates too.
void UICollectionViewFlowLayout::setItemSize(CGSize size) {
  itemSize_ = size;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumLineSpacing(CGFloat spacing) {
  lineSpacing_ = spacing;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumInteritemSpacing(CGFloat spacing) {
  interitemSpacing_ = spacing;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setSectionInset(UIEdgeInsets inset) {
  sectionInset_ = inset;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setScrollDirection(ScrollDirection direction) {
  direction_ = direction;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setHeaderReferenceSize(CGSize size) {
  headerSize_ = size;
  invalidateLayout();
}

void UICollectionViewFlowLayout::setFooterReferenceSize(CGSize size) {
  footerSize_ = size;
  invalidateLayout();
}

void UICollectionViewFlowLayout::invalidateLayout() {
  // The collection is held weakly; without one the new value simply waits for the next `prepare`.
  if (auto collection = collectionView_.lock()) collection->layoutInvalidated();
}

std::optional<CGRect> UICollectionViewFlowLayout::frameForItem(IndexPath indexPath) const {
  // Both bounds are checked before the casts to `size_t`, where a negative index would become a
  // huge one. An index past the last prepared counts gives none.
  if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections_.size())) return std::nullopt;
  const auto& items = sections_[static_cast<std::size_t>(indexPath.section)].items;
  if (indexPath.item() < 0 || indexPath.item() >= static_cast<int>(items.size())) return std::nullopt;
  return items[static_cast<std::size_t>(indexPath.item())];
}

std::optional<CGRect> UICollectionViewFlowLayout::frameForSupplementaryView(const std::string& kind,
                                                                             int section) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return std::nullopt;
  const Section& s = sections_[static_cast<std::size_t>(section)];
  // This may itself be empty, when the section was prepared with no header length.
  if (kind == UICollectionView::elementKindSectionHeader) return s.header;
  if (kind == UICollectionView::elementKindSectionFooter) return s.footer;
  return std::nullopt;
}

// Works in scroll-relative axes so that one algorithm serves both directions. `position` is the
// running offset along the scroll direction, and each header, inset, line and footer moves it on
// in that order, so the steps can't be swapped.
void UICollectionViewFlowLayout::prepare(UICollectionView& collection, const std::vector<int>& itemCounts) {
  // A delegate that doesn't implement the flow-layout interface casts to null, and then the
  // layout's own values apply throughout.
  auto flow = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(collection.delegate());
  const bool vertical = direction_ == ScrollDirection::vertical;
  // Positions are worked out as (along the scroll direction, across it), then turned into frames.
  auto along = [&](CGSize s) { return vertical ? s.height : s.width; };
  auto across = [&](CGSize s) { return vertical ? s.width : s.height; };
  auto frame = [&](CGFloat a, CGFloat c, CGFloat length, CGFloat breadth) {
    return vertical ? CGRect{c, a, breadth, length} : CGRect{a, c, length, breadth};
  };
  const UIEdgeInsets contentInset = collection.contentInset;
  const CGSize visible = collection.bounds().size;
  // The extent across the scroll direction that is left once the content insets are taken off;
  // headers and footers span all of it.
  const CGFloat breadth = vertical ? visible.width - contentInset.left - contentInset.right
                                   : visible.height - contentInset.top - contentInset.bottom;

  // Drops every earlier frame, so sections or items that no longer exist can't be found by the
  // queries.
  sections_.assign(itemCounts.size(), Section{});
  CGFloat position = 0;
  for (std::size_t s = 0; s < itemCounts.size(); ++s) {
    const int section = static_cast<int>(s);
    Section& out = sections_[s];
    // The delegate's answer where it gives one, else the layout's own value.
    auto ask = [&](auto question, auto own) { return (flow ? question(*flow) : std::nullopt).value_or(own); };
    using Flow = UICollectionViewDelegateFlowLayout;
    const UIEdgeInsets inset =
        ask([&](Flow& d) { return d.insetForSectionAt(collection, *this, section); }, sectionInset_);
    const CGFloat lineSpacing =
        ask([&](Flow& d) { return d.minimumLineSpacingForSectionAt(collection, *this, section); }, lineSpacing_);
    const CGFloat itemSpacing = ask(
        [&](Flow& d) { return d.minimumInteritemSpacingForSectionAt(collection, *this, section); }, interitemSpacing_);
    const CGSize header =
        ask([&](Flow& d) { return d.referenceSizeForHeaderInSection(collection, *this, section); }, headerSize_);
    const CGSize footer =
        ask([&](Flow& d) { return d.referenceSizeForFooterInSection(collection, *this, section); }, footerSize_);

    if (along(header) > 0) out.header = frame(position, 0, along(header), breadth);
    position += along(header);
    position += vertical ? inset.top : inset.left;
    const CGFloat leading = vertical ? inset.left : inset.top;
    // The width a line may fill, after the section's own insets; the content insets are already
    // out of `breadth`.
    const CGFloat room = breadth - leading - (vertical ? inset.right : inset.bottom);

    std::vector<CGSize> sizes;
    for (int item = 0; item < itemCounts[s]; ++item) {
      // All sizes are gathered first because filling a line looks ahead to the next item and needs
      // to know whether the section ends there.
      sizes.push_back(ask([&](Flow& d) { return d.sizeForItemAt(collection, *this, {section, item}); }, itemSize_));
    }
    out.items.resize(sizes.size());
    std::size_t first = 0;
    while (first < sizes.size()) {
      // Take items while they fit; a line always takes at least one.
      std::size_t end = first + 1;
      CGFloat used = across(sizes[first]);
      // With room 320, spacing 10 and items 100 wide, `used` goes 100, 210, 320 and a fourth item
      // starts the next line. An item wider than the room gets a line to itself and overflows it.
      while (end < sizes.size() && used + itemSpacing + across(sizes[end]) <= room) {
        used += itemSpacing + across(sizes[end]);
        ++end;
      }
      const std::size_t count = end - first;
      CGFloat thickness = 0;
      for (std::size_t i = first; i < end; ++i) thickness = std::max(thickness, along(sizes[i]));
      const bool last = end == sizes.size();
      // Leftover room is shared among the gaps. With room 320, spacing 10 and three items 90 wide,
      // `used` is 290, so the gap is 10 + 30 / 2 = 25 and the last item ends at 320. The count
      // test avoids dividing by zero on a one-item line.
      const CGFloat gap =
          !last && count > 1 ? itemSpacing + (room - used) / static_cast<CGFloat>(count - 1) : itemSpacing;
      CGFloat c = leading;
      for (std::size_t i = first; i < end; ++i) {
        const CGFloat length = along(sizes[i]);
        // Centres the item in its line: a length of 40 in a thickness of 60 starts 10 further
        // along.
        out.items[i] = frame(position + (thickness - length) / 2, c, length, across(sizes[i]));
        c += across(sizes[i]) + gap;
      }
      position += thickness;
      // Line spacing goes between lines only; after the last one the section inset follows
      // directly.
      if (!last) position += lineSpacing;
      first = end;
    }
    // Reached for an empty section too, so its header, insets and footer still take up space.
    position += vertical ? inset.bottom : inset.right;
    if (along(footer) > 0) out.footer = frame(position, 0, along(footer), breadth);
    position += along(footer);
  }
  contentSize_ = vertical ? CGSize{breadth, position} : CGSize{position, breadth};
}

}  // namespace platform
