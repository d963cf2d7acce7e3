#include "platform/ui/controls/button.h"

#include <algorithm>

namespace platform {

template <class T>
std::optional<T> UIButton::forState(const std::map<std::uint32_t, T>& values, std::uint32_t state) {
  if (auto found = values.find(state); found != values.end()) return found->second;
  // Selected and disabled together fall back to selected, then to normal.
  if ((state & UIControlStateSelected) != 0) {
    if (auto found = values.find(UIControlStateSelected); found != values.end()) return found->second;
  }
  if (auto found = values.find(UIControlStateNormal); found != values.end()) return found->second;
  return std::nullopt;
}

UIButton::UIButton(ButtonType type)
    : type_(type),
      titleLabel_(std::make_shared<UILabel>()),
      imageView_(std::make_shared<UIImageView>()) {
  titleLabel_->setFont(UIFont::systemFont(UIFont::buttonFontSize));
  if (type_ == ButtonType::custom) titleColors_[UIControlStateNormal] = UIColor::white();
}

void UIButton::setTitle(std::optional<std::string> title, std::uint32_t state) {
  titles_[state] = std::move(title);
  refresh();
}

std::optional<std::string> UIButton::title(std::uint32_t state) const {
  if (auto attributed = forState(attributedTitles_, state)) return attributed->string();
  auto found = forState(titles_, state);
  return found ? *found : std::nullopt;
}

void UIButton::setAttributedTitle(std::optional<NSAttributedString> title, std::uint32_t state) {
  if (title) {
    attributedTitles_[state] = std::move(*title);
  } else {
    attributedTitles_.erase(state);
  }
  refresh();
}

std::optional<NSAttributedString> UIButton::attributedTitle(std::uint32_t state) const {
  return forState(attributedTitles_, state);
}

void UIButton::setTitleColor(std::optional<UIColor> color, std::uint32_t state) {
  if (color) {
    titleColors_[state] = *color;
  } else {
    titleColors_.erase(state);
  }
  refresh();
}

std::optional<UIColor> UIButton::titleColor(std::uint32_t state) const {
  if (auto color = forState(titleColors_, state)) return color;
  // A system button draws its title in the tint colour.
  if (type_ != ButtonType::custom) return tintColor();
  return std::nullopt;
}

void UIButton::setImage(std::shared_ptr<UIImage> image, std::uint32_t state) {
  images_[state] = std::move(image);
  refresh();
}

std::shared_ptr<UIImage> UIButton::image(std::uint32_t state) const {
  return forState(images_, state).value_or(nullptr);
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, std::uint32_t state) {
  backgroundImages_[state] = std::move(image);
}

std::shared_ptr<UIImage> UIButton::backgroundImage(std::uint32_t state) const {
  return forState(backgroundImages_, state).value_or(nullptr);
}

void UIButton::setEnabled(bool enabled) {
  UIControl::setEnabled(enabled);
  refresh();
}

void UIButton::setSelected(bool selected) {
  UIControl::setSelected(selected);
  refresh();
}

void UIButton::setHighlighted(bool highlighted) {
  UIControl::setHighlighted(highlighted);
  refresh();
}

void UIButton::refresh() {
  const std::uint32_t s = state();
  if (auto attributed = forState(attributedTitles_, s)) {
    titleLabel_->setAttributedText(attributed);
  } else {
    titleLabel_->setText(title(s));
  }
  if (auto color = titleColor(s)) titleLabel_->setTextColor(*color);
  imageView_->setImage(image(s));
  const bool showsTitle = titleLabel_->text().has_value() && !titleLabel_->text()->empty();
  if (showsTitle && titleLabel_->superview().get() != this) addSubview(titleLabel_);
  if (!showsTitle && titleLabel_->superview().get() == this) titleLabel_->removeFromSuperview();
  if (imageView_->image() && imageView_->superview().get() != this) addSubview(imageView_);
  if (!imageView_->image() && imageView_->superview().get() == this) imageView_->removeFromSuperview();
  invalidateIntrinsicContentSize();
}

CGSize UIButton::intrinsicContentSize() const {
  const CGSize title = titleLabel_->text() ? titleLabel_->intrinsicContentSize() : CGSize::zero();
  const CGSize image = imageView_->image() ? imageView_->image()->size() : CGSize::zero();
  return {title.width + image.width + contentEdgeInsets.left + contentEdgeInsets.right,
          std::max(title.height, image.height) + contentEdgeInsets.top + contentEdgeInsets.bottom};
}

void UIButton::layoutSubviews() {
  // Image then title, together at the content area's centre or the side the alignment names
  // (left to right, so leading is left); fill starts them at the left as well.
  const CGRect content = bounds().inset(contentEdgeInsets);
  const CGSize image = imageView_->image() ? imageView_->image()->size() : CGSize::zero();
  const CGSize title = titleLabel_->text() ? titleLabel_->intrinsicContentSize() : CGSize::zero();
  const CGFloat together = image.width + title.width;
  CGFloat x = content.midX() - together / 2;
  switch (contentHorizontalAlignment) {
    case UIControlContentHorizontalAlignment::left:
    case UIControlContentHorizontalAlignment::leading:
    case UIControlContentHorizontalAlignment::fill: x = content.minX(); break;
    case UIControlContentHorizontalAlignment::right:
    case UIControlContentHorizontalAlignment::trailing: x = content.maxX() - together; break;
    case UIControlContentHorizontalAlignment::center: break;
  }
  imageView_->setFrame(CGRect{x, content.midY() - image.height / 2, image.width, image.height}
                           .inset(imageEdgeInsets));
  x += image.width;
  const CGFloat titleWidth = std::min(title.width, std::max(0.0, content.maxX() - x));
  titleLabel_->setFrame(CGRect{x, content.midY() - title.height / 2, titleWidth, title.height}
                            .inset(titleEdgeInsets));
}

}  // namespace platform
