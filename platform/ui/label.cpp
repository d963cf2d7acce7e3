#include "platform/ui/label.h"

#include "platform/graphics/text_layout.h"

namespace platform {

UILabel::UILabel(CGRect frame) : UIView(frame), font_(UIFont::systemFont(UIFont::labelFontSize)) {
  setUserInteractionEnabled(false);
}

void UILabel::setText(std::optional<std::string> text) {
  text_ = std::move(text);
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

CGSize UILabel::intrinsicContentSize() const {
  const CGFloat wrapWidth = numberOfLines_ == 1 ? 0
                            : preferredMaxLayoutWidth > 0 ? preferredMaxLayoutWidth
                                                          : bounds().width();
  return measureText(text_.value_or(""), font_, wrapWidth, numberOfLines_);
}

CGSize UILabel::sizeThatFits(CGSize size) const {
  return measureText(text_.value_or(""), font_, numberOfLines_ == 1 ? 0 : size.width, numberOfLines_);
}

}  // namespace platform
