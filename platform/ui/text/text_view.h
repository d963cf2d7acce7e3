#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text/attributed_string.h"
#include "platform/ui/text/text_input_traits.h"
#include "platform/ui/text/text_range.h"

namespace platform {

class UITextView;

// Optional members answer as the platform does when a delegate leaves them out.
class UITextViewDelegate : public virtual UIScrollViewDelegate {
 public:
  virtual bool textViewShouldBeginEditing(UITextView& /*textView*/) { return true; }
  virtual void textViewDidBeginEditing(UITextView& /*textView*/) {}
  virtual bool textViewShouldEndEditing(UITextView& /*textView*/) { return true; }
  virtual void textViewDidEndEditing(UITextView& /*textView*/) {}
  // Asked before typed text replaces `range`; the view still holds the old text.
  virtual bool shouldChangeTextIn(UITextView& /*textView*/, NSRange /*range*/, const std::string& /*replacement*/) {
    return true;
  }
  virtual void textViewDidChange(UITextView& /*textView*/) {}
  virtual void textViewDidChangeSelection(UITextView& /*textView*/) {}
};

// Scrolling multi-line text. A fresh text view holds the empty text, as the phone's does; code may
// still set no text (absent), which differs from empty text. Setting text in code asks
// no delegate; typing asks should-change with the old text, changes it, reports the new
// selection, then the change, as the platform does. Its content size is the wrapped text's.
class UITextView : public UIScrollView {
 public:
  UITextView() : UITextView(CGRect::zero()) {}
  explicit UITextView(CGRect frame);

  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text);
  // Setting it also sets `text` to its string.
  const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
  void setAttributedText(std::optional<NSAttributedString> text);
  const UIFont& font() const { return font_; }
  void setFont(UIFont font);
  UIColor textColor = UIColor::black();
  NSTextAlignment textAlignment = NSTextAlignment::natural;
  UIEdgeInsets textContainerInset() const { return textContainerInset_; }
  // Each line keeps this far from both sides of the container, as on the platform.
  static constexpr CGFloat lineFragmentPadding = 5;
  void setTextContainerInset(UIEdgeInsets inset);
  bool isEditable = true;
  bool isSelectable = true;
  UITextInputTraits traits;
  UIKeyboardType keyboardType() const { return traits.keyboardType; }
  void setKeyboardType(UIKeyboardType type) { traits.keyboardType = type; }
  std::shared_ptr<UIView> inputView;
  std::shared_ptr<UIView> inputAccessoryView;
  void setDelegate(std::weak_ptr<UITextViewDelegate> delegate);
  std::shared_ptr<UITextViewDelegate> delegate() const { return delegate_.lock(); }

  bool isEditing() const { return editing_; }
  NSRange selectedRange() const { return selection_; }
  void setSelectedRange(NSRange range);

  // Only an editable text view takes the keyboard.
  bool canBecomeFirstResponder() const override { return isEditable; }
  // Asks should-begin, lets the previous responder end its editing, then reports the start.
  bool becomeFirstResponder() override;
  // Asks should-end, then reports the end.
  bool resignFirstResponder() override;

  // A user's keyboard.
  void insertText(const std::string& text);
  void deleteBackward();
  // A user taps into the view, when it is not being edited yet, and types `text` one
  // character at a time.
  void simulateTyping(const std::string& text);
  void simulateTap();

  std::optional<std::string> displayedText() const override { return text_; }
  // The wrapped text's size when the view does not scroll (it grows with its text).
  CGSize intrinsicContentSize() const override;
  CGSize sizeThatFits(CGSize size) const override;
  void layoutSubviews() override { updateContentSize(); }

 private:
  void replace(NSRange range, const std::string& replacement);
  // The text laid out at `width`, with the container insets.
  CGSize textSize(CGFloat width) const;
  // The wrapped size of plain text in the view's font, laid out again only from the line before
  // the first byte that changed since it was last measured, so a key costs a line, not the text.
  CGSize plainTextSize(CGFloat wrapWidth) const;
  void updateContentSize();
  void textDidChange();

  std::optional<std::string> text_ = std::string();
  std::optional<NSAttributedString> attributedText_;
  UIFont font_;
  UIEdgeInsets textContainerInset_{8, 0, 8, 0};
  std::weak_ptr<UITextViewDelegate> delegate_;
  bool editing_ = false;
  NSRange selection_;
  // True while the text carries no runs of its own look (set as plain text or typed).
  bool plainText_ = true;
  // The text's characters, kept as it changes, so a key typed at the end finds its place at once.
  std::size_t characters_ = 0;
  // The first byte changed since the text was last measured; npos when nothing has changed.
  mutable std::size_t changedFrom_ = 0;
  struct WrappedLine {
    std::size_t from = 0;
    std::size_t to = 0;
    CGFloat width = 0;
    CGFloat height = 0;
  };
  struct WrappedText {
    CGFloat wrapWidth = -1;
    std::vector<WrappedLine> lines;
  };
  mutable WrappedText wrapped_;
};

}  // namespace platform
