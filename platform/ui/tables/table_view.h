#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/nib.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tables/index_path.h"
#include "platform/ui/tables/reuse_pool.h"
#include "platform/ui/tables/visible_cells.h"
#include "platform/ui/tables/table_view_cell.h"

namespace platform {

class UITableView;

class UITableViewDataSource {
 public:
  virtual ~UITableViewDataSource() = default;
  virtual int numberOfSections(UITableView& /*table*/) { return 1; }
  virtual int numberOfRowsInSection(UITableView& table, int section) = 0;
  virtual std::shared_ptr<UITableViewCell> cellForRowAt(UITableView& table, IndexPath indexPath) = 0;
  virtual std::optional<std::string> titleForHeaderInSection(UITableView& /*table*/, int /*section*/) {
    return std::nullopt;
  }
  virtual std::optional<std::string> titleForFooterInSection(UITableView& /*table*/, int /*section*/) {
    return std::nullopt;
  }
};

class UITableViewDelegate : public virtual UIScrollViewDelegate {
 public:
  static constexpr CGFloat automaticDimension = -1;

  virtual CGFloat heightForRowAt(UITableView& /*table*/, IndexPath /*indexPath*/) { return automaticDimension; }
  virtual CGFloat heightForHeaderInSection(UITableView& /*table*/, int /*section*/) { return automaticDimension; }
  virtual CGFloat heightForFooterInSection(UITableView& /*table*/, int /*section*/) { return automaticDimension; }
  virtual std::shared_ptr<UIView> viewForHeaderInSection(UITableView& /*table*/, int /*section*/) { return nullptr; }
  virtual std::shared_ptr<UIView> viewForFooterInSection(UITableView& /*table*/, int /*section*/) { return nullptr; }
  virtual void willDisplay(UITableView& /*table*/, UITableViewCell& /*cell*/, IndexPath /*indexPath*/) {}
  virtual void didEndDisplaying(UITableView& /*table*/, UITableViewCell& /*cell*/, IndexPath /*indexPath*/) {}
  virtual void didSelectRowAt(UITableView& /*table*/, IndexPath /*indexPath*/) {}
  virtual void didDeselectRowAt(UITableView& /*table*/, IndexPath /*indexPath*/) {}
};

// Rows in sections. Only the rows inside the visible bounds have cells; cells that scroll out go
// to a reuse pool per identifier and come back, as they were, from `dequeueReusableCell`.
// Row changes (insert, delete, reload of rows or sections) re-ask the data source as
// `reloadData` does.
class UITableView : public UIScrollView {
 public:
  enum class Style { plain, grouped, insetGrouped };
  enum class ScrollPosition { none, top, middle, bottom };
  enum class SeparatorStyle { none, singleLine };
  static constexpr CGFloat automaticDimension = UITableViewDelegate::automaticDimension;

  explicit UITableView(CGRect frame = CGRect::zero(), Style style = Style::plain);

  Style style() const { return style_; }
  void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
  void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);
  std::shared_ptr<UITableViewDelegate> delegate() const { return delegate_.lock(); }

  // Registration of cells and of header-footer views.
  void registerCell(const std::string& identifier,
                    std::function<std::shared_ptr<UITableViewCell>(const std::string&)> factory);
  template <class Cell>
  void registerClass(const std::string& identifier) {
    registerCell(identifier, [](const std::string& id) {
      return std::make_shared<Cell>(UITableViewCell::Style::defaultStyle, id);
    });
  }
  void registerNib(const std::shared_ptr<UINib>& nib, const std::string& identifier);
  void registerHeaderFooter(const std::string& identifier,
                            std::function<std::shared_ptr<UITableViewHeaderFooterView>(const std::string&)> factory);
  // None when nothing is queued or registered under the identifier.
  std::shared_ptr<UITableViewCell> dequeueReusableCell(const std::string& identifier);
  // As above; a missing registration is logged, since the platform would stop here.
  std::shared_ptr<UITableViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);
  template <class Cell>
  std::shared_ptr<Cell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath) {
    return std::dynamic_pointer_cast<Cell>(dequeueReusableCell(identifier, indexPath));
  }
  std::shared_ptr<UITableViewHeaderFooterView> dequeueReusableHeaderFooterView(const std::string& identifier);

  void reloadData();
  void reloadRows(const std::vector<IndexPath>&) { reloadData(); }
  void reloadSections(const std::set<int>&) { reloadData(); }
  void insertRows(const std::vector<IndexPath>&) { reloadData(); }
  void deleteRows(const std::vector<IndexPath>&) { reloadData(); }
  void beginUpdates() {}
  void endUpdates() { reloadData(); }
  void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion);

  int numberOfSections() const { return static_cast<int>(rowCounts_.size()); }
  int numberOfRows(int section) const;
  CGRect rectForRow(IndexPath indexPath) const;
  // The visible cell of the row, if it has one.
  std::shared_ptr<UITableViewCell> cellForRow(IndexPath indexPath) const;
  std::optional<IndexPath> indexPathFor(const UITableViewCell& cell) const;
  std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  std::shared_ptr<UIView> headerView(int section) const;
  std::shared_ptr<UIView> footerView(int section) const;
  void scrollToRow(IndexPath indexPath, ScrollPosition position, bool animated);

  // Selection in code tells the delegate nothing; a user's tap does.
  void selectRow(std::optional<IndexPath> indexPath, bool animated, ScrollPosition position);
  void deselectRow(IndexPath indexPath, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }
  bool allowsSelection = true;
  bool allowsMultipleSelection = false;
  void simulateTapRow(IndexPath indexPath);

  CGFloat rowHeight = automaticDimension;
  CGFloat estimatedRowHeight = 44;
  CGFloat sectionHeaderHeight = automaticDimension;
  CGFloat sectionFooterHeight = automaticDimension;
  SeparatorStyle separatorStyle = SeparatorStyle::singleLine;
  std::optional<UIColor> separatorColor;
  bool isEditing = false;
  std::shared_ptr<UIView> backgroundView;
  std::shared_ptr<UIView> tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<UIView> view);
  std::shared_ptr<UIView> tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<UIView> view);

  void layoutSubviews() override;

 protected:
  void contentOffsetDidChange() override { tile(); }

 private:
  struct SectionFrame {
    CGFloat headerTop = 0, headerHeight = 0;
    std::vector<CGFloat> rowTops, rowHeights;
    std::vector<bool> rowFits;
    CGFloat footerTop = 0, footerHeight = 0;
  };
  // Recomputes every row's place from the delegate's heights, and the content size.
  void computeGeometry();
  // Gives the rows inside the visible bounds a cell and sends the others to the pools; rows of
  // automatic height take their cell's fitted height the first time they show.
  void tile();
  bool fitRow(IndexPath indexPath, UITableViewCell& cell);
  void placeSupplementaryViews();
  void recycle(IndexPath indexPath);
  std::shared_ptr<UIView> makeHeaderOrFooter(int section, bool header);
  void placeTableEnds();

  Style style_;
  std::weak_ptr<UITableViewDataSource> dataSource_;
  std::weak_ptr<UITableViewDelegate> delegate_;
  ReusePool<UITableViewCell> cells_;
  ReusePool<UITableViewHeaderFooterView> headerFooters_;
  std::vector<int> rowCounts_;
  std::vector<SectionFrame> frames_;
  VisibleCells<UITableViewCell> visible_;
  std::map<int, std::shared_ptr<UIView>> headers_, footers_;
  std::set<IndexPath> selected_;
  std::map<IndexPath, CGFloat> fitted_;
  std::shared_ptr<UIView> tableHeaderView_, tableFooterView_;
  bool loaded_ = false;
  CGFloat laidOutWidth_ = -1;
};

}  // namespace platform
