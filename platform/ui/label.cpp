/*
 * Keeps a label's plain and attributed text in step and measures the attributed one. Setters that
 * can change the measured size also invalidate the intrinsic size.
 */
#include "platform/ui/label.h"

#include "platform/ui/text/attributed_text_layout.h"

namespace platform {

UILabel::UILabel(CGRect frame) : UIView(frame), font_(UIFont::systemFont(UIFont::labelFontSize)) {
  setUserInteractionEnabled(false);
}

void UILabel::setText(std::optional<std::string> text) {
  text_ = std::move(text);
  // Built from `text_`, as `text` has been moved from; attributes set earlier are dropped.
  attributedText_ = text_ ? std::optional<NSAttributedString>(NSAttributedString(*text_)) : std::nullopt;
  invalidateIntrinsicContentSize();
}

void UILabel::setAttributedText(std::optional<NSAttributedString> text) {
  attributedText_ = std::move(text);
  text_ = attributedText_ ? std::optional<std::string>(attributedText_->string()) : std::nullopt;
  invalidateIntrinsicContentSize();
}

void UILabel::setFont(UIFont font) {
  font_ = std::move(font);
  invalidateIntrinsicContentSize();
}

void UILabel::setNumberOfLines(int lines) {
  numberOfLines_ = lines;
  invalidateIntrinsicContentSize();
}

CGSize UILabel::measured(CGFloat wrapWidth) const {
  if (!attributedText_) return CGSize::zero();
  // One line passes 0 instead of the wrap width: at width 200, a limit of 1 passes 0, while 0 or 3
  // passes 200.
  return layOutAttributedText(*attributedText_, font_, textColor_, alignment_, numberOfLines_ == 1 ? 0 : wrapWidth,
                              numberOfLines_, LineBreakStrategy::pushOut)
      .size();
}

CGSize UILabel::intrinsicContentSize() const {
  return measured(preferredMaxLayoutWidth > 0 ? preferredMaxLayoutWidth : bounds().width());
}

// The height offered is ignored, so the answer can be taller than it.
CGSize UILabel::sizeThatFits(CGSize size) const { return measured(size.width); }

}  // namespace platform
