#pragma once

#include <optional>
#include <string>

#include "platform/graphics/font.h"
#include "platform/ui/text/attributed_string.h"
#include "platform/ui/view.h"

namespace platform {

enum class NSLineBreakMode { byWordWrapping, byCharWrapping, byClipping, byTruncatingHead,
                             byTruncatingTail, byTruncatingMiddle };

// Read-only text. Its intrinsic size is the text measured with the font's real advances.
class UILabel : public UIView {
 public:
  UILabel() : UILabel(CGRect::zero()) {}
  explicit UILabel(CGRect frame);

  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text);
  // Setting it also sets `text` to its string.
  const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
  void setAttributedText(std::optional<NSAttributedString> text);
  const UIFont& font() const { return font_; }
  void setFont(UIFont font);
  UIColor textColor() const { return textColor_; }
  void setTextColor(UIColor color) { textColor_ = color; }
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
  // 0 for as many lines as the text needs.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(NSLineBreakMode mode) { lineBreakMode_ = mode; }
  bool adjustsFontSizeToFitWidth = false;
  CGFloat minimumScaleFactor = 0;
  // The width multi-line text wraps at when the label has no width of its own yet.
  CGFloat preferredMaxLayoutWidth = 0;

  std::optional<std::string> displayedText() const override { return text_; }
  CGSize intrinsicContentSize() const override;
  CGSize sizeThatFits(CGSize size) const override;

 private:
  // The text laid out run by run, wrapped at the width unless it keeps to one line.
  CGSize measured(CGFloat wrapWidth) const;

  std::optional<std::string> text_;
  std::optional<NSAttributedString> attributedText_;
  UIFont font_;
  UIColor textColor_ = UIColor::black();
  NSTextAlignment alignment_ = NSTextAlignment::natural;
  int numberOfLines_ = 1;
  NSLineBreakMode lineBreakMode_ = NSLineBreakMode::byTruncatingTail;
};

}  // namespace platform
