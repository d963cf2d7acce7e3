#include "src/components/drop_down.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image_context.h"
#include "platform/graphics/path.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "src/base/key_window.h"
#include "src/base/styling_layout.h"
#include "src/components/keyboard_listener.h"

namespace app {

using platform::CGFloat;
using platform::CGPoint;
using platform::CGRect;
using platform::IndexPath;
using platform::UIColor;

platform::UIFont DropDownDefaults::textFont() { return platform::UIFont::systemFont(15); }

namespace {

std::weak_ptr<DropDown>& shownSlot() {
  static std::weak_ptr<DropDown> shown;
  return shown;
}

}  // namespace

std::uint32_t DropDown::defaultAnimationEntranceOptions =
    platform::UIViewAnimationOptionAllowUserInteraction | platform::UIViewAnimationOptionCurveEaseOut;
std::uint32_t DropDown::defaultAnimationExitOptions =
    platform::UIViewAnimationOptionAllowUserInteraction | platform::UIViewAnimationOptionCurveEaseIn;

std::shared_ptr<DropDown> DropDown::make() {
  auto dropDown = std::make_shared<DropDown>();
  dropDown->commonSetUp();
  return dropDown;
}

DropDown::DropDown() : cellNib_(platform::UINib::named(DropDownDefaults::reuseIdentifier)) {}

std::shared_ptr<DropDown> DropDown::shownDropDown() { return shownSlot().lock(); }

void DropDown::startListeningToKeyboard() { KeyboardListener::shared().startListening(); }

void DropDown::commonSetUp() {
  if (cellNib_) tableView_->registerNib(cellNib_, DropDownDefaults::reuseIdentifier);
  auto self = std::static_pointer_cast<DropDown>(shared_from_this());
  platform::RunLoop::main().post([self] {
    self->layoutIfNeeded();
    self->applyAppearance();
  });
  tableView_->rowHeight = cellHeight_;
  setAlpha(0);
  setHidden(true);
  updateDismissRecognizer(DismissMode::onTap);
  dismissMode_ = DismissMode::onTap;
  tableView_->setDelegate(self);
  tableView_->setDataSource(self);
  startListeningToKeyboard();
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<DropDown> weak = self;
  for (const char* name : {keyboardWillShowNotification, keyboardWillHideNotification}) {
    keyboardObservers_.push_back(center.addObserver(name, nullptr, [weak](const platform::Notification&) {
      if (auto alive = weak.lock()) alive->keyboardUpdate();
    }));
  }
  setAccessibilityIdentifier("drop_down");
}

void DropDown::applyAppearance() {
  UIView::setBackgroundColor(dimmedBackgroundColor_);
  auto layer = tableViewContainer_->layer();
  layer->masksToBounds = false;
  layer->cornerRadius = cornerRadius_;
  layer->shadowColor = shadowColor_;
  layer->shadowOffset = shadowOffset_;
  layer->shadowOpacity = shadowOpacity_;
  layer->shadowRadius = shadowRadius_;
  tableView_->setBackgroundColor(tableViewBackgroundColor_);
  tableView_->separatorColor = separatorColor_;
  tableView_->layer()->cornerRadius = cornerRadius_;
  tableView_->layer()->masksToBounds = true;
}

void DropDown::updateDismissRecognizer(DismissMode mode) {
  if (mode == DismissMode::onTap) {
    std::weak_ptr<DropDown> weak = std::static_pointer_cast<DropDown>(shared_from_this());
    dismissableView_->addGestureRecognizer(
        std::make_shared<platform::UITapGestureRecognizer>([weak](platform::UIGestureRecognizer&) {
          if (auto self = weak.lock()) self->dismissableViewTapped();
        }));
  } else if (!dismissableView_->gestureRecognizers().empty()) {
    dismissableView_->removeGestureRecognizer(*dismissableView_->gestureRecognizers().front());
  }
}

void DropDown::dismissableViewTapped() {
  hide();
  if (cancelAction) cancelAction();
}

void DropDown::reloadRowsAndLayout() {
  tableView_->reloadData();
  requestConstraintUpdate();
}

// Properties.

void DropDown::setAnchorView(const std::shared_ptr<platform::UIView>& anchor) {
  anchorView_ = anchor;
  anchorItem_.reset();
  requestConstraintUpdate();
}

void DropDown::setAnchorItem(const std::shared_ptr<platform::UIBarButtonItem>& anchor) {
  anchorItem_ = anchor;
  anchorView_.reset();
  requestConstraintUpdate();
}

std::shared_ptr<platform::UIView> DropDown::anchorPlainView() const {
  if (auto item = anchorItem_.lock()) return item->customView;
  return anchorView_.lock();
}

void DropDown::setTopOffset(CGPoint offset) {
  topOffset_ = offset;
  requestConstraintUpdate();
}

void DropDown::setBottomOffset(CGPoint offset) {
  bottomOffset_ = offset;
  requestConstraintUpdate();
}

void DropDown::setOffsetFromWindowBottom(CGFloat offset) {
  offsetFromWindowBottom_ = offset;
  requestConstraintUpdate();
}

void DropDown::setWidth(std::optional<CGFloat> width) {
  width_ = width;
  requestConstraintUpdate();
}

void DropDown::setArrowIndicationX(std::optional<CGFloat> x) {
  arrowIndicationX_ = x;
  auto arrow = arrowIndication();
  if (!x) {
    arrow->removeFromSuperview();
    return;
  }
  tableViewContainer_->addSubview(arrow);
  arrow->setTintColor(tableViewBackgroundColor_);
  CGRect frame = arrow->frame();
  frame.origin.x = *x;
  arrow->setFrame(frame);
}

std::shared_ptr<platform::UIImageView> DropDown::arrowIndication() {
  if (arrowIndication_) return arrowIndication_;
  platform::UIGraphicsBeginImageContextWithOptions({20, 10}, false, platform::UIScreen::main().scale());
  platform::CGPath triangle;
  triangle.moveTo({0, 10});
  triangle.addLineTo({20, 10});
  triangle.addLineTo({10, 0});
  triangle.addLineTo({0, 10});
  if (auto* context = platform::UIGraphicsGetCurrentContext()) {
    context->setFillColor(UIColor::black());
    context->beginPath();
    context->addPath(triangle);
    context->fillPath();
  }
  auto image = platform::UIGraphicsGetImageFromCurrentImageContext();
  platform::UIGraphicsEndImageContext();
  if (image) image = image->withRenderingMode(platform::UIImage::RenderingMode::alwaysTemplate);
  arrowIndication_ = std::make_shared<platform::UIImageView>(image);
  // Narrower than the image, and above the container's top edge.
  arrowIndication_->setFrame({{0, -10}, {15, 10}});
  return arrowIndication_;
}

void DropDown::setCellHeight(CGFloat height) {
  cellHeight_ = height;
  tableView_->rowHeight = height;
  reloadRowsAndLayout();
}

void DropDown::setTableViewBackgroundColor(UIColor color) {
  tableViewBackgroundColor_ = color;
  tableView_->setBackgroundColor(color);
  if (arrowIndicationX_) arrowIndication()->setTintColor(color);
}

void DropDown::setDimmedBackgroundColor(UIColor color) {
  dimmedBackgroundColor_ = color;
  UIView::setBackgroundColor(color);
}

void DropDown::setSeparatorColor(UIColor color) {
  separatorColor_ = color;
  tableView_->separatorColor = color;
  reloadRowsAndLayout();
}

void DropDown::setCornerRadius(CGFloat radius) {
  cornerRadius_ = radius;
  tableViewContainer_->layer()->cornerRadius = radius;
  tableView_->layer()->cornerRadius = radius;
  reloadRowsAndLayout();
}

void DropDown::setShadowColor(UIColor color) {
  shadowColor_ = color;
  tableViewContainer_->layer()->shadowColor = color;
  reloadRowsAndLayout();
}

void DropDown::setShadowOffset(platform::CGSize offset) {
  shadowOffset_ = offset;
  tableViewContainer_->layer()->shadowOffset = offset;
  reloadRowsAndLayout();
}

void DropDown::setShadowOpacity(float opacity) {
  shadowOpacity_ = opacity;
  tableViewContainer_->layer()->shadowOpacity = opacity;
  reloadRowsAndLayout();
}

void DropDown::setShadowRadius(CGFloat radius) {
  shadowRadius_ = radius;
  tableViewContainer_->layer()->shadowRadius = radius;
  reloadRowsAndLayout();
}

void DropDown::setDownScaleTransform(const platform::CGAffineTransform& transform) {
  downScaleTransform_ = transform;
  tableViewContainer_->setTransform(transform);
}

void DropDown::setTextColor(UIColor color) {
  textColor_ = color;
  reloadRowsAndLayout();
}

void DropDown::setTextFont(platform::UIFont font) {
  textFont_ = std::move(font);
  reloadRowsAndLayout();
}

void DropDown::setCellNib(std::shared_ptr<platform::UINib> nib) {
  cellNib_ = std::move(nib);
  if (cellNib_) tableView_->registerNib(cellNib_, DropDownDefaults::reuseIdentifier);
  templateCell_.reset();
  reloadRowsAndLayout();
}

void DropDown::setDataSource(std::vector<std::string> items) {
  // The old rows' selections would otherwise point into the new list.
  deselectRows(selectedRowIndices);
  selectedRowIndices.clear();
  dataSource_ = std::move(items);
  reloadRowsAndLayout();
}

void DropDown::setLocalizationKeysDataSource(std::vector<std::string> keys) {
  localizationKeys_ = std::move(keys);
  // The bundle has no string tables, so each key reads as itself.
  setDataSource(localizationKeys_);
}

void DropDown::setCellConfiguration(std::function<std::string(int, const std::string&)> configuration) {
  cellConfiguration_ = std::move(configuration);
  reloadRowsAndLayout();
}

void DropDown::setCustomCellConfiguration(std::function<void(int, const std::string&, DropDownCell&)> configuration) {
  customCellConfiguration_ = std::move(configuration);
  reloadRowsAndLayout();
}

void DropDown::setDismissMode(DismissMode mode) {
  dismissMode_ = mode;
  updateDismissRecognizer(mode);
}

// Layout.

void DropDown::buildConstraints() {
  using Attribute = platform::NSLayoutConstraint::Attribute;
  using Relation = platform::NSLayoutConstraint::Relation;
  auto self = std::static_pointer_cast<DropDown>(shared_from_this());
  setTranslatesAutoresizingMaskIntoConstraints(false);

  dismissableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(dismissableView_);
  addConstraintsWithVisualFormats(*this, "|[dismissableView]|", 0, {}, {{"dismissableView", dismissableView_}});

  tableViewContainer_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(tableViewContainer_);
  xConstraint_ = platform::NSLayoutConstraint::make(tableViewContainer_, Attribute::leading, Relation::equal,
                                                    self, Attribute::leading, 1, 0);
  yConstraint_ = platform::NSLayoutConstraint::make(tableViewContainer_, Attribute::top, Relation::equal, self,
                                                    Attribute::top, 1, 0);
  addConstraint(xConstraint_);
  addConstraint(yConstraint_);
  widthConstraint_ = platform::NSLayoutConstraint::make(tableViewContainer_, Attribute::width, Relation::equal,
                                                        nullptr, Attribute::notAnAttribute, 1, 0);
  heightConstraint_ = platform::NSLayoutConstraint::make(tableViewContainer_, Attribute::height, Relation::equal,
                                                         nullptr, Attribute::notAnAttribute, 1, 0);
  tableViewContainer_->addConstraint(widthConstraint_);
  tableViewContainer_->addConstraint(heightConstraint_);

  tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  tableViewContainer_->addSubview(tableView_);
  addConstraintsWithVisualFormats(*tableViewContainer_, "|[tableView]|", 0, {}, {{"tableView", tableView_}});
}

void DropDown::updateConstraints() {
  if (inConstraintUpdate_) return;
  inConstraintUpdate_ = true;
  if (!didSetupConstraints_) buildConstraints();
  didSetupConstraints_ = true;

  const DropDownLayout layout = frameForPresentation();
  if (layout.canBeDisplayed) {
    // A constant that is set marks the views for layout again, so only changes are set.
    auto update = [](platform::NSLayoutConstraint& constraint, CGFloat value) {
      if (constraint.constant() != value) constraint.setConstant(value);
    };
    update(*xConstraint_, layout.x);
    update(*yConstraint_, layout.y);
    update(*widthConstraint_, layout.width);
    update(*heightConstraint_, layout.visibleHeight);
    tableView_->isScrollEnabled = layout.offscreenHeight > 0;
    // The constraints are kept as data; their frames are applied here.
    if (auto window = superview()) setFrame(window->bounds());
    dismissableView_->setFrame(bounds());
    tableViewContainer_->setBounds({{0, 0}, {layout.width, layout.visibleHeight}});
    tableViewContainer_->setCenter({layout.x + layout.width / 2, layout.y + layout.visibleHeight / 2});
    tableView_->setFrame(tableViewContainer_->bounds());
  } else {
    hide();
  }
  inConstraintUpdate_ = false;
}

void DropDown::layoutSubviews() {
  UIView::layoutSubviews();
  updateConstraints();
  tableViewContainer_->layer()->shadowPath =
      platform::CGPath::roundedRect(tableViewContainer_->bounds(), cornerRadius_);
}

CGFloat DropDown::listHeight() const { return tableView_->rowHeight * static_cast<CGFloat>(dataSource_.size()); }

std::optional<CGRect> DropDown::anchorWindowFrame() const {
  auto anchor = anchorPlainView();
  if (!anchor) return std::nullopt;
  auto parent = anchor->superview();
  if (!parent) return std::nullopt;
  return parent->convert(anchor->frame(), nullptr);
}

CGFloat DropDown::widestRowWidth() {
  if (!templateCell_ && cellNib_) templateCell_ = cellNib_->instantiate<DropDownCell>();
  if (!templateCell_ || dataSource_.empty()) return 0;
  CGFloat widest = 0;
  for (int index = 0; index < static_cast<int>(dataSource_.size()); ++index) {
    configureRowCell(*templateCell_, index);
    CGRect bounds = templateCell_->bounds();
    bounds.size.height = cellHeight_;
    templateCell_->setBounds(bounds);
    widest = std::max(widest, templateCell_->sizeThatFits(platform::CGSize::zero()).width);
  }
  return widest;
}

DropDownLayout DropDown::frameBelowAnchor(const platform::UIWindow& window) {
  const auto anchor = anchorPlainView();
  const auto anchorFrame = anchorWindowFrame();
  const CGFloat height = listHeight();
  DropDownLayout layout;
  layout.width = width_ ? *width_ : (anchor ? anchor->bounds().size.width : widestRowWidth()) - bottomOffset_.x;
  CGFloat x0 = 0, y0 = 0;
  if (anchorFrame) {
    x0 = anchorFrame->minX();
    y0 = anchorFrame->minY();
  } else {
    x0 = window.frame().midX() - layout.width / 2;
    y0 = window.frame().midY() - height / 2;
  }
  layout.x = x0 + bottomOffset_.x;
  layout.y = y0 + bottomOffset_.y;
  const CGFloat bottom = layout.y + height;
  const auto& keyboard = KeyboardListener::shared();
  const CGFloat keyboardLimit = keyboard.keyboardFrame.minY() - DropDownDefaults::heightPadding;
  if (keyboard.isVisible && keyboardLimit < bottom) {
    layout.offscreenHeight = bottom - keyboardLimit;
  } else {
    const CGFloat windowLimit = window.bounds().maxY() - DropDownDefaults::heightPadding - offsetFromWindowBottom_;
    layout.offscreenHeight = windowLimit < bottom ? bottom - windowLimit : 0;
  }
  return layout;
}

DropDownLayout DropDown::frameAboveAnchor(const platform::UIWindow& window) {
  const auto anchor = anchorPlainView();
  const auto anchorFrame = anchorWindowFrame();
  const CGFloat ax = anchorFrame ? anchorFrame->minX() : 0;
  const CGFloat ay = anchorFrame ? anchorFrame->maxY() : 0;
  DropDownLayout layout;
  layout.width = width_ ? *width_ : (anchor ? anchor->bounds().size.width : widestRowWidth()) - topOffset_.x;
  const CGFloat y0 = ay + topOffset_.y - listHeight();
  const CGFloat limit = window.bounds().minY() + DropDownDefaults::heightPadding;
  if (y0 < limit) {
    layout.y = limit;
    layout.offscreenHeight = limit - y0;
  } else {
    layout.y = y0;
  }
  layout.x = ax + topOffset_.x;
  return layout;
}

DropDownLayout DropDown::frameForPresentation() {
  const auto window = findKeyWindow();
  if (!window) return {};

  if (auto item = anchorItem_.lock(); item && item->customView) {
    const CGRect itemFrame = item->customView->frame();
    if (itemFrame.minX() > window->frame().midX()) {
      // The list's right edge lines up with the item's.
      const CGFloat w = width_ ? *width_ : widestRowWidth();
      const CGPoint offset{-(w - itemFrame.size.width), 0};
      if (offset.x != bottomOffset_.x || offset.y != bottomOffset_.y) setBottomOffset(offset);
    }
  }

  DropDownLayout layout;
  const bool anchored = anchorPlainView() != nullptr;
  if (anchored && direction == DropDownDirection::top) {
    layout = frameAboveAnchor(*window);
  } else if (anchored && direction == DropDownDirection::any) {
    layout = frameBelowAnchor(*window);
    if (layout.offscreenHeight > 0) {
      const DropDownLayout above = frameAboveAnchor(*window);
      if (above.offscreenHeight < layout.offscreenHeight) layout = above;
    }
  } else {
    layout = frameBelowAnchor(*window);
  }

  if (!width_) layout.width = std::max(layout.width, widestRowWidth());

  const CGFloat maxX = window->bounds().maxX();
  if (layout.x + layout.width > maxX) {
    const CGFloat moved = maxX - layout.width;
    if (moved > 0) {
      layout.x = moved;
    } else {
      layout.x = 0;
      layout.width = maxX;
    }
  }

  layout.visibleHeight = listHeight() - layout.offscreenHeight;
  layout.canBeDisplayed = tableView_->rowHeight <= layout.visibleHeight;
  return layout;
}

// Showing and hiding.

std::pair<bool, CGFloat> DropDown::showInWindow(std::optional<platform::CGAffineTransform> beforeTransform) {
  auto self = std::static_pointer_cast<DropDown>(shared_from_this());
  if (auto shown = shownDropDown(); shown == self && !isHidden()) return {true, 0};
  if (auto shown = shownDropDown()) {
    shown->hide();
    if (shown->cancelAction) shown->cancelAction();
  }
  if (willShowAction) willShowAction();

  shownSlot() = self;
  requestConstraintUpdate();

  if (auto window = findKeyWindow()) {
    window->addSubview(self);
    window->bringSubviewToFront(*this);
    setTranslatesAutoresizingMaskIntoConstraints(false);
    addConstraintsWithVisualFormats(*window, "|[dropDown]|", 0, {}, {{"dropDown", self}});
    setFrame(window->bounds());
  } else {
    setTranslatesAutoresizingMaskIntoConstraints(false);
  }

  const DropDownLayout layout = frameForPresentation();
  if (layout.canBeDisplayed) {
    setHidden(false);
    tableViewContainer_->setTransform(beforeTransform.value_or(downScaleTransform_));
    updateConstraints();
    layoutIfNeeded();
    std::weak_ptr<DropDown> weak = self;
    UIView::animate(animationduration, 0, animationEntranceOptions, [weak] {
      if (auto dropDown = weak.lock()) {
        dropDown->setAlpha(1);
        dropDown->tableViewContainer_->setTransform(platform::CGAffineTransform::identity());
      }
    });
    selectRows(selectedRowIndices);
  } else {
    hide();
  }
  return {layout.canBeDisplayed, layout.offscreenHeight};
}

void DropDown::hide() {
  if (shownDropDown().get() == this) shownSlot().reset();
  if (isHidden()) return;
  std::weak_ptr<DropDown> weak = std::static_pointer_cast<DropDown>(shared_from_this());
  UIView::animate(
      animationduration, 0, animationExitOptions,
      [weak] {
        if (auto dropDown = weak.lock()) dropDown->setAlpha(0);
      },
      [weak](bool) {
        if (auto dropDown = weak.lock()) {
          dropDown->setHidden(true);
          dropDown->removeFromSuperview();
        }
      });
}

std::shared_ptr<platform::UIView> DropDown::hitTest(CGPoint point) {
  auto view = UIView::hitTest(point);
  if (dismissMode_ == DismissMode::automatic && view != nullptr && view == dismissableView_) {
    hide();
    if (cancelAction) cancelAction();
    return nullptr;
  }
  return view;
}

void DropDown::simulateTouch(CGPoint point) {
  auto self = std::static_pointer_cast<DropDown>(shared_from_this());
  auto view = hitTest(point);
  if (view != dismissableView_ || dismissMode_ != DismissMode::onTap) return;
  for (const auto& recognizer : dismissableView_->gestureRecognizers()) {
    if (auto tap = std::dynamic_pointer_cast<platform::UITapGestureRecognizer>(recognizer)) {
      tap->simulateTap(point);
      return;
    }
  }
}

// Selection. Indices outside the list are ignored: they would address no row.

void DropDown::selectRow(int index) {
  if (!holds(index)) return;
  tableView_->selectRow(IndexPath{0, index}, true, platform::UITableView::ScrollPosition::none);
  selectedRowIndices.insert(index);
}

void DropDown::selectRowAt(std::optional<int> index) {
  if (index) {
    selectRow(*index);
  } else {
    clearSelection();
  }
}

void DropDown::selectRows(std::optional<Indices> indices) {
  if (indices) {
    for (int index : *indices) selectRow(index);
  }
  if (multiSelectionAction) tableView_->reloadData();
}

void DropDown::deselectRow(int index) { tableView_->deselectRow(IndexPath{0, index}, true); }

void DropDown::deselectRowAt(std::optional<int> index) {
  if (!index || *index < 0) return;
  selectedRowIndices.erase(*index);
  deselectRow(*index);
}

void DropDown::deselectRows(std::optional<Indices> indices) {
  if (!indices) return;
  for (int index : *indices) deselectRowAt(index);
}

void DropDown::clearSelection() {
  deselectRows(selectedRowIndices);
  selectedRowIndices.clear();
}

std::optional<IndexPath> DropDown::indexPathForSelectedRow() const { return tableView_->indexPathForSelectedRow(); }

std::optional<int> DropDown::indexForSelectedRow() const {
  if (auto path = indexPathForSelectedRow()) return path->row;
  return std::nullopt;
}

std::optional<std::string> DropDown::selectedItem() const {
  const auto index = indexForSelectedRow();
  if (!index || !holds(*index)) return std::nullopt;
  return dataSource_[static_cast<std::size_t>(*index)];
}

std::pair<std::vector<int>, std::vector<std::string>> DropDown::selectedLists() const {
  std::pair<std::vector<int>, std::vector<std::string>> lists;
  for (int index : selectedRowIndices) {
    if (!holds(index)) continue;
    lists.first.push_back(index);
    lists.second.push_back(dataSource_[static_cast<std::size_t>(index)]);
  }
  return lists;
}

// Table.

int DropDown::numberOfRowsInSection(platform::UITableView&, int) { return static_cast<int>(dataSource_.size()); }

std::shared_ptr<platform::UITableViewCell> DropDown::cellForRowAt(platform::UITableView& table, IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<DropDownCell>(DropDownDefaults::reuseIdentifier, indexPath);
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  configureRowCell(*cell, indexPath.row);
  return cell;
}

void DropDown::willDisplay(platform::UITableView&, platform::UITableViewCell& cell, IndexPath indexPath) {
  cell.setSelected(selectedRowIndices.contains(indexPath.row), false);
}

void DropDown::didSelectRowAt(platform::UITableView&, IndexPath indexPath) {
  const int index = indexPath.row;
  if (!holds(index)) return;
  auto self = std::static_pointer_cast<DropDown>(shared_from_this());
  if (multiSelectionAction) {
    if (selectedRowIndices.contains(index)) {
      deselectRowAt(index);
      const auto [indices, items] = selectedLists();
      multiSelectionAction(indices, items);
      return;
    }
    selectedRowIndices.insert(index);
    const auto [indices, items] = selectedLists();
    if (selectionAction) selectionAction(index, dataSource_[static_cast<std::size_t>(index)]);
    multiSelectionAction(indices, items);
    tableView_->reloadData();
    return;
  }
  selectedRowIndices = {index};
  if (selectionAction) selectionAction(index, dataSource_[static_cast<std::size_t>(index)]);
  // A list at a bar button item keeps no selected row.
  if (isAnchoredToBarButtonItem()) deselectRowAt(index);
  hide();
}

void DropDown::configureRowCell(DropDownCell& cell, int index) const {
  if (index >= 0 && index < static_cast<int>(localizationKeys_.size())) {
    cell.setAccessibilityIdentifier(localizationKeys_[static_cast<std::size_t>(index)]);
  }
  if (!holds(index)) return;
  const std::string& item = dataSource_[static_cast<std::size_t>(index)];
  if (auto label = cell.optionLabel.lock()) {
    label->setTextColor(textColor_);
    label->setFont(textFont_);
    label->setText(cellConfiguration_ ? cellConfiguration_(index, item) : item);
  }
  cell.selectedBackgroundColor = selectionBackgroundColor;
  if (customCellConfiguration_) customCellConfiguration_(index, item, cell);
}

}  // namespace app
