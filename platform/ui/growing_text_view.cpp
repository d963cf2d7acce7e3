#include "platform/ui/growing_text_view.h"

#include <algorithm>

namespace platform {

// Hears the inner text view, fits the outer view, and passes every call on.
class GrowingTextView::Relay : public UITextViewDelegate {
 public:
  explicit Relay(GrowingTextView& owner) : owner_(owner) {}
  bool textViewShouldBeginEditing(UITextView& view) override {
    auto listener = owner_.delegate_.lock();
    return !listener || listener->textViewShouldBeginEditing(view);
  }
  void textViewDidBeginEditing(UITextView& view) override {
    if (auto listener = owner_.delegate_.lock()) listener->textViewDidBeginEditing(view);
  }
  bool textViewShouldEndEditing(UITextView& view) override {
    auto listener = owner_.delegate_.lock();
    return !listener || listener->textViewShouldEndEditing(view);
  }
  void textViewDidEndEditing(UITextView& view) override {
    if (auto listener = owner_.delegate_.lock()) listener->textViewDidEndEditing(view);
  }
  bool shouldChangeTextIn(UITextView& view, NSRange range, const std::string& replacement) override {
    auto listener = owner_.delegate_.lock();
    return !listener || listener->shouldChangeTextIn(view, range, replacement);
  }
  void textViewDidChange(UITextView& view) override {
    owner_.fitText();
    if (auto listener = owner_.delegate_.lock()) listener->textViewDidChange(view);
  }
  void textViewDidChangeSelection(UITextView& view) override {
    if (auto listener = owner_.delegate_.lock()) listener->textViewDidChangeSelection(view);
  }

 private:
  // The relay lives inside its owner and dies with it.
  GrowingTextView& owner_;
};

GrowingTextView::GrowingTextView(CGRect frame)
    : UIView(frame),
      minHeight(frame.height()),
      textView_(std::make_shared<UITextView>(CGRect{0, 0, frame.width(), frame.height()})),
      placeholder_(std::make_shared<UILabel>(CGRect{5, 0, frame.width() - 10, frame.height()})),
      relay_(std::make_shared<Relay>(*this)) {
  textView_->setBackgroundColor(UIColor::clear());
  placeholder_->setTextColor(UIColor::lightGray());
  textView_->setDelegate(relay_);
}

std::shared_ptr<GrowingTextView> GrowingTextView::make(CGRect frame) {
  auto view = std::make_shared<GrowingTextView>(frame);
  view->addSubview(view->textView_);
  view->addSubview(view->placeholder_);
  return view;
}

void GrowingTextView::setText(const std::string& text) {
  textView_->setText(text);
  fitText();
}

void GrowingTextView::setPlaceholder(const std::string& placeholder) {
  placeholder_->setText(placeholder);
  fitText();
}

void GrowingTextView::setFont(UIFont font) {
  placeholder_->setFont(font);
  textView_->setFont(std::move(font));
  fitText();
}

void GrowingTextView::layoutSubviews() {
  textView_->setFrame(bounds());
  placeholder_->setFrame(CGRect{5, 0, bounds().width() - 10, bounds().height()});
}

void GrowingTextView::fitText() {
  placeholder_->setHidden(!text().empty());
  const CGFloat wanted = textView_->sizeThatFits({bounds().width(), 0}).height;
  const CGFloat height = std::clamp(wanted, minHeight, std::max(minHeight, maxHeight));
  textView_->isScrollEnabled = wanted > height;
  if (height == bounds().height()) return;
  const CGRect old = frame();
  setFrame(CGRect{old.origin.x, old.maxY() - height, old.size.width, height});
  layoutSubviews();
  if (auto listener = delegate_.lock()) listener->growingTextViewDidChangeHeight(*this, height);
}

}  // namespace platform
