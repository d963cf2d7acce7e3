#include "platform/ui/text/text_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/text/attributed_text_layout.h"

namespace platform {

UITextView::UITextView(CGRect frame) : UIScrollView(frame), font_(UIFont::systemFont(12)) {}

void UITextView::setDelegate(std::weak_ptr<UITextViewDelegate> delegate) {
  delegate_ = delegate;
  if (auto d = delegate.lock()) {
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(std::static_pointer_cast<UIScrollViewDelegate>(d)));
  } else {
    UIScrollView::setDelegate({});
  }
}

void UITextView::setText(std::optional<std::string> text) {
  text_ = std::move(text);
  plainText_ = true;
  attributedText_ = text_ ? std::optional<NSAttributedString>(NSAttributedString(*text_)) : std::nullopt;
  characters_ = characterCount(text_.value_or(""));
  changedFrom_ = 0;
  selection_ = {characters_, 0};
  textDidChange();
}

void UITextView::setAttributedText(std::optional<NSAttributedString> text) {
  attributedText_ = std::move(text);
  plainText_ = false;
  text_ = attributedText_ ? std::optional<std::string>(attributedText_->string()) : std::nullopt;
  characters_ = characterCount(text_.value_or(""));
  changedFrom_ = 0;
  selection_ = {characters_, 0};
  textDidChange();
}

void UITextView::setFont(UIFont font) {
  font_ = std::move(font);
  wrapped_ = {};
  changedFrom_ = 0;
  textDidChange();
}

void UITextView::setTextContainerInset(UIEdgeInsets inset) {
  textContainerInset_ = inset;
  textDidChange();
}

void UITextView::textDidChange() {
  updateContentSize();
  invalidateIntrinsicContentSize();
}

void UITextView::setSelectedRange(NSRange range) {
  range.location = std::min(range.location, characters_);
  range.length = std::min(range.length, characters_ - range.location);
  if (range == selection_) return;
  selection_ = range;
  if (auto observer = delegate_.lock(); observer && editing_) observer->textViewDidChangeSelection(*this);
}

bool UITextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto self = sharedAs<UITextView>();
  if (auto observer = delegate_.lock(); observer && !observer->textViewShouldBeginEditing(*this)) return false;
  if (!takeFirstResponder()) return false;
  editing_ = true;
  selection_ = {characters_, 0};
  if (auto observer = delegate_.lock()) observer->textViewDidBeginEditing(*this);
  return true;
}

bool UITextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto self = sharedAs<UITextView>();
  if (auto observer = delegate_.lock(); observer && !observer->textViewShouldEndEditing(*this)) return false;
  dropFirstResponder();
  editing_ = false;
  if (auto observer = delegate_.lock()) observer->textViewDidEndEditing(*this);
  return true;
}

void UITextView::replace(NSRange range, const std::string& replacement) {
  if (!isEditable) return;
  auto self = sharedAs<UITextView>();
  if (auto observer = delegate_.lock(); observer && !observer->shouldChangeTextIn(*this, range, replacement)) {
    return;
  }
  // Typing keeps the view's own font and colour; the attributed runs give way to plain text.
  if (!text_) text_.emplace();
  std::string& typed = *text_;
  range.location = std::min(range.location, characters_);
  range.length = std::min(range.length, characters_ - range.location);
  // A key at the end, as typing mostly is, needs no walk through the text to find its place.
  const std::size_t start = range.location == characters_ ? typed.size() : byteOffsetOf(typed, range.location);
  const std::size_t end = start + byteOffsetOf(std::string_view(typed).substr(start), range.length);
  typed.replace(start, end - start, replacement);
  attributedText_ = NSAttributedString(typed);
  plainText_ = true;
  const std::size_t added = characterCount(replacement);
  characters_ = characters_ - range.length + added;
  changedFrom_ = std::min(changedFrom_, start);
  selection_ = {range.location + added, 0};
  textDidChange();
  if (auto observer = delegate_.lock()) observer->textViewDidChangeSelection(*this);
  if (auto observer = delegate_.lock()) observer->textViewDidChange(*this);
}

void UITextView::insertText(const std::string& text) { replace(selection_, text); }

void UITextView::deleteBackward() {
  if (selection_.length > 0) {
    replace(selection_, "");
  } else if (selection_.location > 0) {
    replace({selection_.location - 1, 1}, "");
  }
}

void UITextView::simulateTap() {
  if (isUserInteractionEnabled() && !isHiddenInTree()) becomeFirstResponder();
}

void UITextView::simulateTyping(const std::string& text) {
  if (!editing_) simulateTap();
  if (!editing_) return;
  // One keystroke per character: split at the starts of UTF-8 sequences.
  std::size_t start = 0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      insertText(text.substr(start, i - start));
      start = i;
    }
  }
}

CGSize UITextView::textSize(CGFloat width) const {
  const UIEdgeInsets& inset = textContainerInset_;
  const CGFloat wrapWidth = width > 0 ? std::max(1.0, width - inset.left - inset.right - 2 * lineFragmentPadding) : 0;
  CGSize size = CGSize::zero();
  if (attributedText_ && plainText_) {
    size = plainTextSize(wrapWidth);
  } else if (attributedText_) {
    size = layOutAttributedText(*attributedText_, font_, textColor, textAlignment, wrapWidth, 0).size();
  }
  // An empty view still holds the caret's line.
  if (size.height <= 0) size.height = font_.lineHeight();
  return {size.width + inset.left + inset.right + 2 * lineFragmentPadding, size.height + inset.top + inset.bottom};
}

CGSize UITextView::plainTextSize(CGFloat wrapWidth) const {
  auto& lines = wrapped_.lines;
  const bool sameWidth = wrapped_.wrapWidth == wrapWidth;
  if (!sameWidth || changedFrom_ != std::string::npos) {
    std::size_t kept = 0;
    if (sameWidth) {
      kept = static_cast<std::size_t>(
          std::partition_point(lines.begin(), lines.end(), [&](const WrappedLine& line) { return line.to < changedFrom_; }) -
          lines.begin());
      // A change may pull a word back onto the line before it, so that line is laid out again too.
      if (kept > 0) --kept;
    }
    const std::size_t from = kept == 0 ? 0 : lines[kept].from;
    lines.resize(kept);
    const auto rest = layOutAttributedText(NSAttributedString(attributedText_->string().substr(from)), font_,
                                           textColor, textAlignment, wrapWidth, 0);
    for (const TextLine& line : rest.lines) lines.push_back({from + line.from, from + line.to, line.width, line.height});
    wrapped_.wrapWidth = wrapWidth;
    changedFrom_ = std::string::npos;
  }
  CGFloat width = 0, height = 0;
  for (const WrappedLine& line : lines) {
    width = std::max(width, line.width);
    height += line.height;
  }
  return {std::ceil(width), std::ceil(height)};
}

void UITextView::updateContentSize() {
  const CGFloat width = bounds().width();
  setContentSize({width, textSize(width).height});
}

CGSize UITextView::intrinsicContentSize() const {
  if (isScrollEnabled) return {noIntrinsicMetric, noIntrinsicMetric};
  return textSize(bounds().width());
}

CGSize UITextView::sizeThatFits(CGSize size) const { return textSize(size.width); }

}  // namespace platform
