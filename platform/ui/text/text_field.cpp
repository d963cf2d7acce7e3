#include "platform/ui/text/text_field.h"

#include <algorithm>

#include "platform/graphics/utf8.h"

namespace platform {

namespace {

// Text inside a bordered field keeps this far from its sides.
constexpr CGFloat kBorderPadding = 7;
constexpr CGFloat kCaretWidth = 2;

}  // namespace

UITextField::UITextField(CGRect frame)
    : UIControl(frame), font_(UIFont::systemFont(UIFont::systemFontSize)) {}

void UITextField::setText(std::optional<std::string> text) {
  text_ = std::move(text);
  selection_ = {characterCount(text_.value_or("")), 0};
  invalidateIntrinsicContentSize();
}

void UITextField::setPlaceholder(std::optional<std::string> placeholder) {
  placeholder_ = placeholder;
  attributedPlaceholder_ =
      placeholder ? std::optional<NSAttributedString>(NSAttributedString(*placeholder)) : std::nullopt;
}

void UITextField::setAttributedPlaceholder(std::optional<NSAttributedString> placeholder) {
  attributedPlaceholder_ = std::move(placeholder);
  placeholder_ = attributedPlaceholder_ ? std::optional<std::string>(attributedPlaceholder_->string())
                                        : std::nullopt;
}

void UITextField::setSelectedRange(NSRange range) {
  const std::size_t count = characterCount(text_.value_or(""));
  range.location = std::min(range.location, count);
  range.length = std::min(range.length, count - range.location);
  if (range == selection_) return;
  selection_ = range;
  if (auto observer = delegate.lock(); observer && editing_) observer->textFieldDidChangeSelection(*this);
}

bool UITextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto self = sharedAs<UITextField>();
  if (auto observer = delegate.lock(); observer && !observer->textFieldShouldBeginEditing(*this)) {
    return false;
  }
  if (!takeFirstResponder()) return false;
  editing_ = true;
  if (clearsOnBeginEditing) text_ = std::string();
  selection_ = {characterCount(text_.value_or("")), 0};
  if (auto observer = delegate.lock()) observer->textFieldDidBeginEditing(*this);
  sendActions(UIControlEventEditingDidBegin);
  return true;
}

bool UITextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto self = sharedAs<UITextField>();
  if (auto observer = delegate.lock(); observer && !observer->textFieldShouldEndEditing(*this)) {
    return false;
  }
  dropFirstResponder();
  editing_ = false;
  if (auto observer = delegate.lock()) observer->textFieldDidEndEditing(*this);
  sendActions(UIControlEventEditingDidEnd);
  return true;
}

void UITextField::replace(NSRange range, const std::string& replacement) {
  auto self = sharedAs<UITextField>();
  if (auto observer = delegate.lock();
      observer && !observer->shouldChangeCharactersIn(*this, range, replacement)) {
    return;
  }
  text_ = replacingCharacters(text_.value_or(""), range, replacement);
  selection_ = {range.location + characterCount(replacement), 0};
  invalidateIntrinsicContentSize();
  sendActions(UIControlEventEditingChanged);
  if (auto observer = delegate.lock()) observer->textFieldDidChangeSelection(*this);
}

void UITextField::insertText(const std::string& text) { replace(selection_, text); }

void UITextField::deleteBackward() {
  if (selection_.length > 0) {
    replace(selection_, "");
  } else if (selection_.location > 0) {
    replace({selection_.location - 1, 1}, "");
  }
}

void UITextField::simulateReturn() {
  auto self = sharedAs<UITextField>();
  if (auto observer = delegate.lock(); observer && !observer->textFieldShouldReturn(*this)) return;
  // A field wired to end on exit gives up the keyboard; otherwise return only reports.
  const bool endsOnExit = actionCount(UIControlEventEditingDidEndOnExit) > 0;
  sendActions(UIControlEventEditingDidEndOnExit);
  if (endsOnExit) resignFirstResponder();
}

void UITextField::simulateClear() {
  auto self = sharedAs<UITextField>();
  if (auto observer = delegate.lock(); observer && !observer->textFieldShouldClear(*this)) return;
  text_ = std::string();
  selection_ = {0, 0};
  sendActions(UIControlEventEditingChanged);
}

void UITextField::simulateTap() {
  if (acceptsTouches()) becomeFirstResponder();
}

std::optional<std::string> UITextField::displayedText() const {
  if (text_ && !text_->empty()) {
    if (!traits.isSecureTextEntry) return text_;
    std::string dots;
    for (std::size_t i = characterCount(*text_); i > 0; --i) dots += "\u2022";
    return dots;
  }
  return placeholder_;
}

CGSize UITextField::intrinsicContentSize() const {
  const std::string shown = text_ && !text_->empty() ? *text_ : placeholder_.value_or("");
  const CGFloat padding = borderStyle == UITextBorderStyle::roundedRect ? 2 * kBorderPadding : 0;
  return {font_.widthOf(shown) + padding, font_.lineHeight() + padding};
}

bool UITextField::shows(UITextFieldViewMode mode) const {
  switch (mode) {
    case UITextFieldViewMode::never: return false;
    case UITextFieldViewMode::whileEditing: return editing_;
    case UITextFieldViewMode::unlessEditing: return !editing_;
    case UITextFieldViewMode::always: return true;
  }
  return false;
}

CGRect UITextField::leftViewRect(CGRect bounds) const {
  if (leftView == nullptr || !shows(leftViewMode)) return {bounds.minX(), bounds.minY(), 0, 0};
  const CGSize size = leftView->frame().size;
  return {bounds.minX(), bounds.midY() - size.height / 2, size.width, size.height};
}

CGRect UITextField::rightViewRect(CGRect bounds) const {
  if (rightView == nullptr || !shows(rightViewMode)) return {bounds.maxX(), bounds.minY(), 0, 0};
  const CGSize size = rightView->frame().size;
  return {bounds.maxX() - size.width, bounds.midY() - size.height / 2, size.width, size.height};
}

void UITextField::layoutSubviews() {
  UIControl::layoutSubviews();
  auto place = [&](const std::shared_ptr<UIView>& side, UITextFieldViewMode mode, const CGRect& rect) {
    if (side == nullptr) return;
    const bool shown = shows(mode);
    if (shown) {
      side->setFrame(rect);
      if (side->superview().get() != this) addSubview(side);
    } else if (side->superview().get() == this) {
      side->removeFromSuperview();
    }
  };
  place(leftView, leftViewMode, leftViewRect(bounds()));
  place(rightView, rightViewMode, rightViewRect(bounds()));
}

CGRect UITextField::textRect(CGRect bounds) const {
  // The text keeps clear of the side views, and of the border where there is one.
  const CGFloat left = leftViewRect(bounds).size.width;
  const CGFloat right = rightViewRect(bounds).size.width;
  const CGFloat padding = borderStyle == UITextBorderStyle::none ? 0 : kBorderPadding;
  const CGFloat leading = std::max(padding, left);
  const CGFloat trailing = std::max(padding, right);
  return {bounds.minX() + leading, bounds.minY(), std::max<CGFloat>(0, bounds.size.width - leading - trailing),
          bounds.size.height};
}

// The same rectangle as the text's, not whatever a subclass makes of it.
CGRect UITextField::editingRect(CGRect bounds) const { return UITextField::textRect(bounds); }

CGRect UITextField::placeholderRect(CGRect bounds) const { return UITextField::textRect(bounds); }

CGFloat UITextField::editingTextX() const {
  const CGRect box = editingRect(bounds());
  const bool hasText = text_ && !text_->empty();
  const std::u32string shown = hasText ? decodeUtf8(*displayedText()) : std::u32string();
  const CGFloat lineWidth = font_.widthOf(encodeUtf8(shown));
  if (lineWidth + kCaretWidth > box.size.width) {
    const CGFloat before = font_.widthOf(encodeUtf8(shown.substr(0, std::min(selection_.location, shown.size()))));
    return box.minX() - std::max<CGFloat>(0, before + kCaretWidth - box.size.width);
  }
  if (textAlignment == NSTextAlignment::center) return box.midX() - lineWidth / 2;
  if (textAlignment == NSTextAlignment::right) return box.maxX() - lineWidth;
  return box.minX();
}

std::optional<CGRect> UITextField::caretRect() const {
  if (!editing_) return std::nullopt;
  const CGRect box = editingRect(bounds());
  const bool hasText = text_ && !text_->empty();
  const std::u32string shown = hasText ? decodeUtf8(*displayedText()) : std::u32string();
  const CGFloat before = font_.widthOf(encodeUtf8(shown.substr(0, std::min(selection_.location, shown.size()))));
  const CGFloat x = std::clamp(editingTextX() + before, box.minX(), std::max(box.minX(), box.maxX() - kCaretWidth));
  const CGFloat height = font_.lineHeight();
  return CGRect{x, box.midY() - height / 2, kCaretWidth, height};
}

}  // namespace platform
