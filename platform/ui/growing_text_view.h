#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/text/text_view.h"
#include "platform/ui/view.h"

namespace platform {

class GrowingTextView;

class GrowingTextViewDelegate : public UITextViewDelegate {
 public:
  // The view has taken a new height for its text (between its least and greatest height).
  virtual void growingTextViewDidChangeHeight(GrowingTextView& /*view*/, CGFloat /*height*/) {}
};

// A text input that grows with its text, from `minHeight` to `maxHeight` (then it scrolls),
// keeping its bottom edge, and shows a placeholder while empty. The text view inside takes the
// keyboard; its delegate calls reach `delegate`.
class GrowingTextView : public UIView {
 public:
  // The view with its text view and placeholder in place; a view must be shared before it takes
  // subviews, so it is made only here.
  static std::shared_ptr<GrowingTextView> make(CGRect frame);
  explicit GrowingTextView(CGRect frame);

  std::shared_ptr<UITextView> textView() const { return textView_; }
  std::string text() const { return textView_->text().value_or(""); }
  void setText(const std::string& text);
  void setPlaceholder(const std::string& placeholder);
  std::shared_ptr<UILabel> placeholderLabel() const { return placeholder_; }
  void setFont(UIFont font);
  CGFloat minHeight;
  CGFloat maxHeight = 120;
  void setDelegate(std::weak_ptr<GrowingTextViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void layoutSubviews() override;

 private:
  class Relay;
  // Fits the height to the text and shows the placeholder when there is none.
  void fitText();

  std::shared_ptr<UITextView> textView_;
  std::shared_ptr<UILabel> placeholder_;
  std::shared_ptr<Relay> relay_;
  std::weak_ptr<GrowingTextViewDelegate> delegate_;
};

}  // namespace platform
