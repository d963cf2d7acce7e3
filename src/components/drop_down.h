#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/ui/controllers/bar_items.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "platform/ui/image_view.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/nib.h"
#include "platform/ui/tables/table_view.h"
#include "src/components/drop_down_cell.h"

namespace app {

// What a touch outside the list does: a tap hides it; any touch hides it and passes on; nothing.
enum class DismissMode { onTap, automatic, manual };
enum class DropDownDirection { any, top, bottom };

// The kit's look, shared by every new drop-down.
namespace DropDownDefaults {
inline constexpr const char* reuseIdentifier = "DropDownCell";
inline constexpr platform::UIColor textColor = platform::UIColor::black();
platform::UIFont textFont();
inline constexpr platform::UIColor listBackgroundColor = platform::UIColor::white(0.94, 1);
inline constexpr platform::UIColor selectionBackgroundColor = platform::UIColor::white(0.89, 1);
inline constexpr platform::UIColor separatorColor = platform::UIColor::clear();
inline constexpr platform::CGFloat cornerRadius = 2;
inline constexpr platform::CGFloat rowHeight = 44;
// Kept from the keyboard, the window's bottom and the window's top.
inline constexpr platform::CGFloat heightPadding = 20;
inline constexpr platform::UIColor shadowColor = platform::UIColor::darkGray();
inline constexpr platform::CGSize shadowOffset{0, 0};
inline constexpr platform::CGFloat shadowRadius = 8;
inline constexpr float shadowOpacity = 0.4f;
inline constexpr double animationduration = 0.15;
inline const platform::CGAffineTransform downScaleTransform = platform::CGAffineTransform::scale(0.9, 0.9);
}  // namespace DropDownDefaults

// Where the list goes, in window coordinates, and whether one whole row fits.
struct DropDownLayout {
  platform::CGFloat x = 0, y = 0, width = 0, offscreenHeight = 0, visibleHeight = 0;
  bool canBeDisplayed = false;
};

// A list picker placed at an anchor view or bar button item, opening below it or above it,
// whichever fits, and keeping clear of the keyboard. It covers the key window while shown; at
// most one drop-down shows at a time. Make it with `make`.
class DropDown : public platform::UIView,
                 public platform::UITableViewDataSource,
                 public platform::UITableViewDelegate {
 public:
  using CGFloat = platform::CGFloat;
  using CGPoint = platform::CGPoint;
  using UIColor = platform::UIColor;
  using Indices = std::set<int>;

  static std::shared_ptr<DropDown> make();
  DropDown();

  static std::shared_ptr<DropDown> shownDropDown();
  static std::uint32_t defaultAnimationEntranceOptions;
  static std::uint32_t defaultAnimationExitOptions;
  static void startListeningToKeyboard();

  // The anchor is held weakly: a view, or a bar button item whose custom view is its place.
  void setAnchorView(const std::shared_ptr<platform::UIView>& anchor);
  void setAnchorItem(const std::shared_ptr<platform::UIBarButtonItem>& anchor);
  std::shared_ptr<platform::UIView> anchorPlainView() const;
  bool isAnchoredToBarButtonItem() const { return !anchorItem_.expired(); }

  DropDownDirection direction = DropDownDirection::any;
  CGPoint topOffset() const { return topOffset_; }
  void setTopOffset(CGPoint offset);
  CGPoint bottomOffset() const { return bottomOffset_; }
  void setBottomOffset(CGPoint offset);
  CGFloat offsetFromWindowBottom() const { return offsetFromWindowBottom_; }
  void setOffsetFromWindowBottom(CGFloat offset);
  std::optional<CGFloat> width() const { return width_; }
  void setWidth(std::optional<CGFloat> width);
  std::optional<CGFloat> arrowIndicationX() const { return arrowIndicationX_; }
  void setArrowIndicationX(std::optional<CGFloat> x);

  CGFloat cellHeight() const { return cellHeight_; }
  void setCellHeight(CGFloat height);
  UIColor tableViewBackgroundColor() const { return tableViewBackgroundColor_; }
  void setTableViewBackgroundColor(UIColor color);
  UIColor dimmedBackgroundColor() const { return dimmedBackgroundColor_; }
  void setDimmedBackgroundColor(UIColor color);
  UIColor selectionBackgroundColor = DropDownDefaults::selectionBackgroundColor;
  UIColor separatorColor() const { return separatorColor_; }
  void setSeparatorColor(UIColor color);
  CGFloat cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(CGFloat radius);
  UIColor shadowColor() const { return shadowColor_; }
  void setShadowColor(UIColor color);
  platform::CGSize shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(platform::CGSize offset);
  float shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(float opacity);
  CGFloat shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(CGFloat radius);
  double animationduration = DropDownDefaults::animationduration;
  std::uint32_t animationEntranceOptions = defaultAnimationEntranceOptions;
  std::uint32_t animationExitOptions = defaultAnimationExitOptions;
  const platform::CGAffineTransform& downScaleTransform() const { return downScaleTransform_; }
  void setDownScaleTransform(const platform::CGAffineTransform& transform);
  UIColor textColor() const { return textColor_; }
  void setTextColor(UIColor color);
  const platform::UIFont& textFont() const { return textFont_; }
  void setTextFont(platform::UIFont font);
  std::shared_ptr<platform::UINib> cellNib() const { return cellNib_; }
  void setCellNib(std::shared_ptr<platform::UINib> nib);

  const std::vector<std::string>& dataSource() const { return dataSource_; }
  // Clears every recorded selection.
  void setDataSource(std::vector<std::string> items);
  const std::vector<std::string>& localizationKeysDataSource() const { return localizationKeys_; }
  void setLocalizationKeysDataSource(std::vector<std::string> keys);
  Indices selectedRowIndices;

  std::function<std::string(int, const std::string&)> cellConfiguration() const { return cellConfiguration_; }
  void setCellConfiguration(std::function<std::string(int, const std::string&)> configuration);
  void setCustomCellConfiguration(std::function<void(int, const std::string&, DropDownCell&)> configuration);
  std::function<void(int, const std::string&)> selectionAction;
  // Its presence switches the list to multiple selection.
  std::function<void(const std::vector<int>&, const std::vector<std::string>&)> multiSelectionAction;
  std::function<void()> willShowAction;
  std::function<void()> cancelAction;
  DismissMode dismissMode() const { return dismissMode_; }
  void setDismissMode(DismissMode mode);

  // The view's background colour stands for the list's; the full-window background is
  // `dimmedBackgroundColor`.
  std::optional<UIColor> backgroundColor() const { return tableViewBackgroundColor_; }
  void setBackgroundColor(UIColor color) { setTableViewBackgroundColor(color); }

  // Shows the list, scaling in from `beforeTransform` (the down-scale by default); answers whether
  // it could be shown and how much of it is cut off.
  std::pair<bool, CGFloat> showInWindow(std::optional<platform::CGAffineTransform> beforeTransform = std::nullopt);
  std::pair<bool, CGFloat> show() { return showInWindow(); }
  void hide();

  void selectRow(int index);
  void selectRowAt(std::optional<int> index);
  void selectRows(std::optional<Indices> indices);
  void deselectRow(int index);
  void deselectRowAt(std::optional<int> index);
  void deselectRows(std::optional<Indices> indices);
  void clearSelection();
  std::optional<platform::IndexPath> indexPathForSelectedRow() const;
  std::optional<int> indexForSelectedRow() const;
  std::optional<std::string> selectedItem() const;

  DropDownLayout frameForPresentation();
  CGFloat widestRowWidth();
  // Recomputes the list's place; runs in every layout pass of the drop-down.
  void updateConstraints();
  void layoutSubviews() override;
  // The view a touch at `point` lands on; in automatic mode a touch outside the list hides it
  // and answers none, so the touch reaches what lies below.
  std::shared_ptr<platform::UIView> hitTest(CGPoint point) override;
  // A participant's touch at `point` (window coordinates) while the list is shown.
  void simulateTouch(CGPoint point);

  std::shared_ptr<platform::UITableView> tableView() const { return tableView_; }
  std::shared_ptr<platform::UIView> tableViewContainer() const { return tableViewContainer_; }
  std::shared_ptr<platform::UIView> dismissableView() const { return dismissableView_; }
  std::shared_ptr<platform::UIImageView> arrowIndication();

  // Table data source and delegate.
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void willDisplay(platform::UITableView& table, platform::UITableViewCell& cell,
                   platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

 private:
  void commonSetUp();
  void applyAppearance();
  void buildConstraints();
  void updateDismissRecognizer(DismissMode mode);
  void reloadRowsAndLayout();
  void requestConstraintUpdate() { setNeedsLayout(); }
  void configureRowCell(DropDownCell& cell, int index) const;
  void dismissableViewTapped();
  void keyboardUpdate() { requestConstraintUpdate(); }
  DropDownLayout frameBelowAnchor(const platform::UIWindow& window);
  DropDownLayout frameAboveAnchor(const platform::UIWindow& window);
  std::optional<platform::CGRect> anchorWindowFrame() const;
  CGFloat listHeight() const;
  bool holds(int index) const { return index >= 0 && index < static_cast<int>(dataSource_.size()); }
  std::pair<std::vector<int>, std::vector<std::string>> selectedLists() const;

  std::shared_ptr<platform::UIView> dismissableView_ = std::make_shared<platform::UIView>();
  std::shared_ptr<platform::UIView> tableViewContainer_ = std::make_shared<platform::UIView>();
  std::shared_ptr<platform::UITableView> tableView_ = std::make_shared<platform::UITableView>();
  std::shared_ptr<DropDownCell> templateCell_;
  std::shared_ptr<platform::UIImageView> arrowIndication_;
  std::weak_ptr<platform::UIView> anchorView_;
  std::weak_ptr<platform::UIBarButtonItem> anchorItem_;
  CGPoint topOffset_;
  CGPoint bottomOffset_;
  CGFloat offsetFromWindowBottom_ = 0;
  std::optional<CGFloat> width_;
  std::optional<CGFloat> arrowIndicationX_;
  std::shared_ptr<platform::NSLayoutConstraint> heightConstraint_, widthConstraint_, xConstraint_, yConstraint_;
  CGFloat cellHeight_ = DropDownDefaults::rowHeight;
  UIColor tableViewBackgroundColor_ = DropDownDefaults::listBackgroundColor;
  UIColor dimmedBackgroundColor_ = UIColor::clear();
  UIColor separatorColor_ = DropDownDefaults::separatorColor;
  CGFloat cornerRadius_ = DropDownDefaults::cornerRadius;
  UIColor shadowColor_ = DropDownDefaults::shadowColor;
  platform::CGSize shadowOffset_ = DropDownDefaults::shadowOffset;
  float shadowOpacity_ = DropDownDefaults::shadowOpacity;
  CGFloat shadowRadius_ = DropDownDefaults::shadowRadius;
  platform::CGAffineTransform downScaleTransform_ = DropDownDefaults::downScaleTransform;
  UIColor textColor_ = DropDownDefaults::textColor;
  platform::UIFont textFont_ = DropDownDefaults::textFont();
  std::shared_ptr<platform::UINib> cellNib_;
  std::vector<std::string> dataSource_;
  std::vector<std::string> localizationKeys_;
  std::function<std::string(int, const std::string&)> cellConfiguration_;
  std::function<void(int, const std::string&, DropDownCell&)> customCellConfiguration_;
  DismissMode dismissMode_ = DismissMode::onTap;
  bool didSetupConstraints_ = false;
  bool inConstraintUpdate_ = false;
  std::vector<platform::NotificationCenter::Token> keyboardObservers_;
};

}  // namespace app
