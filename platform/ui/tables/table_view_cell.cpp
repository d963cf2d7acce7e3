/*
 * Builds and places the views inside table cells and section headers or footers. Labels and the
 * image view are made on first request and put in contentView_, so layoutSubviews can take a null
 * pointer to mean an unused part. The constructors size contentView_ without attaching it;
 * ensureContentView does that later, and until then didResize keeps it as large as its owner. Once
 * attached, a cell's content view is framed by layoutSubviews, while the header-footer view relies
 * on autoresizing masks.
 */
#include "platform/ui/tables/table_view_cell.h"

namespace platform {

UITableViewCell::UITableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UIView(CGRect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  contentView_->setFrame(bounds());
  contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

std::shared_ptr<UILabel> UITableViewCell::textLabel() {
  if (textLabel_ == nullptr) {
    textLabel_ = std::make_shared<UILabel>();
    contentView_->addSubview(textLabel_);
    ensureContentView();
  }
  return textLabel_;
}

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel() {
  if (detailTextLabel_ == nullptr) {
    detailTextLabel_ = std::make_shared<UILabel>();
    detailTextLabel_->setFont(UIFont::systemFont(style_ == Style::subtitle ? 12 : 17));
    contentView_->addSubview(detailTextLabel_);
    ensureContentView();
  }
  return detailTextLabel_;
}

std::shared_ptr<UIImageView> UITableViewCell::imageView() {
  if (imageView_ == nullptr) {
    imageView_ = std::make_shared<UIImageView>();
    contentView_->addSubview(imageView_);
    ensureContentView();
  }
  return imageView_;
}

// The animation flag is ignored here and in setHighlighted; the state changes at once.
void UITableViewCell::setSelected(bool selected, bool) { selected_ = selected; }
void UITableViewCell::setHighlighted(bool highlighted, bool) { highlighted_ = highlighted; }

void UITableViewCell::layoutSubviews() {
  ensureContentView();
  // The accessory keeps the right end of the row for itself.
  const CGFloat accessory = accessoryType == AccessoryType::none ? 0 : accessoryWidth;
  contentView_->setFrame({0, 0, std::max(0.0, bounds().size.width - accessory), bounds().size.height});
  // Image on the left, then the text; the detail under it (subtitle) or on the right.
  const CGRect content = contentView_->bounds().insetBy(16, 0);
  CGFloat x = content.minX();
  // An image view without an image takes no room, so the text starts at the left margin.
  if (imageView_ && imageView_->image()) {
    const CGSize size = imageView_->image()->size();
    imageView_->setFrame({x, content.midY() - size.height / 2, size.width, size.height});
    x += size.width + 16;
  }
  // In a 320 wide cell without accessory the content runs from 16 to 304; an image 40 wide moves x
  // to 72 and leaves 232 for the text.
  const CGFloat width = std::max(0.0, content.maxX() - x);
  if (textLabel_) {
    const CGFloat height = textLabel_->intrinsicContentSize().height;
    // With a detail label, the subtitle style puts the title's bottom on the middle line, where
    // the detail begins. In a row 44 high, a title 20 high gets y 2 there and 12 when centred.
    const CGFloat y = style_ == Style::subtitle && detailTextLabel_ ? content.midY() - height
                                                                    : content.midY() - height / 2;
    textLabel_->setFrame({x, y, width, height});
  }
  if (detailTextLabel_) {
    const CGSize size = detailTextLabel_->intrinsicContentSize();
    if (style_ == Style::subtitle) {
      detailTextLabel_->setFrame({x, content.midY(), width, size.height});
    } else {
      detailTextLabel_->setFrame({content.maxX() - size.width, content.midY() - size.height / 2,
                                  size.width, size.height});
    }
  }
}

UITableViewHeaderFooterView::UITableViewHeaderFooterView(std::optional<std::string> reuseIdentifier)
    : UIView(CGRect{0, 0, 320, 28}), reuseIdentifier_(std::move(reuseIdentifier)) {
  contentView_->setFrame(bounds());
  contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

std::shared_ptr<UILabel> UITableViewHeaderFooterView::textLabel() {
  if (textLabel_ == nullptr) {
    // Inset by 16 on both sides of the bounds at creation, so 288 wide in a 320 wide view; the
    // mask then keeps those margins.
    textLabel_ = std::make_shared<UILabel>(CGRect{16, 0, bounds().width() - 32, bounds().height()});
    textLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    contentView_->addSubview(textLabel_);
    ensureContentView();
  }
  return textLabel_;
}

// Does nothing once attached, so it may be called repeatedly. Index 0 puts the content behind the
// other subviews.
void UITableViewCell::ensureContentView() {
  if (contentView_->superview().get() != this) insertSubview(contentView_, 0);
}

void UITableViewHeaderFooterView::ensureContentView() {
  if (contentView_->superview().get() != this) insertSubview(contentView_, 0);
}

void UITableViewCell::didResize() {
  if (contentView_->superview().get() != this) contentView_->setFrame(bounds());
}

void UITableViewHeaderFooterView::didResize() {
  if (contentView_->superview().get() != this) contentView_->setFrame(bounds());
}

}  // namespace platform
