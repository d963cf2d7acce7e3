#include "src/components/rk_range_text_view.h"

#include <cstdio>

#include "platform/foundation/number_formatter.h"
#include "platform/ui/text/text_range.h"

namespace app {

using platform::NSRange;
using platform::UITextField;

namespace {

constexpr platform::CGFloat kFieldMargin = 5;

std::string removingAll(std::string text, const std::string& part) {
  if (part.empty()) return text;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
  return text;
}

}  // namespace

// The field holds its delegate weakly; this forwarder lives as long as the box and can be made
// before the box is shared.
class RKRangeTextView::FieldDelegate : public platform::UITextFieldDelegate {
 public:
  explicit FieldDelegate(RKRangeTextView& owner) : owner_(owner) {}
  void textFieldDidBeginEditing(UITextField& field) override { owner_.textFieldDidBeginEditing(field); }
  bool shouldChangeCharactersIn(UITextField& field, NSRange range, const std::string& replacement) override {
    return owner_.shouldChangeCharactersIn(field, range, replacement);
  }

 private:
  RKRangeTextView& owner_;
};

RKRangeTextView::RKRangeTextView(platform::CGRect frame) : UIControl(frame) { setUpTextField(); }

void RKRangeTextView::setUpTextField() {
  if (textField_) textField_->removeFromSuperview();
  textField_ = std::make_shared<UITextField>(bounds());
  textField_->textAlignment = platform::NSTextAlignment::center;
  textField_->setTranslatesAutoresizingMaskIntoConstraints(false);
  textField_->setUserInteractionEnabled(true);
  textField_->setText("0");
  textField_->setKeyboardType(platform::UIKeyboardType::decimalPad);
  fieldDelegate_ = std::make_shared<FieldDelegate>(*this);
  textField_->delegate = fieldDelegate_;
  setNeedsLayout();
}

// The field keeps a 5-point margin on every side. A view can take subviews only once it is
// shared, so a new field joins at the next layout pass.
void RKRangeTextView::layoutSubviews() {
  if (textField_->superview().get() != this) addSubview(textField_);
  textField_->setFrame(bounds().insetBy(kFieldMargin, kFieldMargin));
}

void RKRangeTextView::updateText(float value) {
  std::optional<std::size_t> caret;
  if (textField_->isFirstResponder()) caret = textField_->selectedRange().location + 1;
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
  textField_->setText(std::string(text));
  if (caret) textField_->setSelectedRange({*caret, 0});
}

bool RKRangeTextView::resignFirstResponder() {
  if (textField_->isFirstResponder()) textField_->resignFirstResponder();
  return UIControl::resignFirstResponder();
}

void RKRangeTextView::textFieldDidBeginEditing(UITextField& field) { field.setSelectedRange({0, 0}); }

bool RKRangeTextView::shouldChangeCharactersIn(UITextField& field, NSRange range, const std::string& replacement) {
  if (replacement.empty() || replacement == ".") return true;
  const std::string updated = platform::replacingCharacters(field.text().value_or(""), range, replacement);
  const platform::NumberFormatter reader;
  if (unit) {
    // The typed value is health data, so it is not written to the log.
    const auto number = reader.number(removingAll(updated, unit->symbol()));
    if (!number) return true;
    currentValue = static_cast<float>(*number);
    updateText(currentValue);
    sendActions(platform::UIControlEventValueChanged);
    return false;
  }
  if (const auto number = reader.number(updated)) {
    currentValue = static_cast<float>(*number);
    if (!textField_->isFirstResponder()) updateText(currentValue);
    sendActions(platform::UIControlEventValueChanged);
  }
  return true;
}

}  // namespace app
