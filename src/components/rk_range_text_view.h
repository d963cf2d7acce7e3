#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/measurement_formatter.h"
#include "platform/foundation/unit.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/text/text_field.h"

namespace app {

// The ruler's numeric box: one text field that shows the value as a whole number and turns typed
// text back into a value, announced with value-changed.
class RKRangeTextView : public platform::UIControl {
 public:
  RKRangeTextView() : RKRangeTextView(platform::CGRect::zero()) {}
  explicit RKRangeTextView(platform::CGRect frame);

  const std::shared_ptr<platform::UITextField>& textField() const { return textField_; }
  // Held for the owner; the box formats its text itself.
  std::shared_ptr<platform::MeasurementFormatter> formatter;
  // Its symbol is stripped from typed text.
  std::optional<platform::Dimension> unit;
  // Setting it shows nothing by itself.
  float currentValue = 0;

  // Shows the value with no fractional digits and no unit, keeping the caret where it was.
  void updateText(float value);
  void setUpTextField();
  bool resignFirstResponder() override;
  void layoutSubviews() override;

  // The text field's delegate answers.
  void textFieldDidBeginEditing(platform::UITextField& field);
  bool shouldChangeCharactersIn(platform::UITextField& field, platform::NSRange range,
                                const std::string& replacement);

 private:
  class FieldDelegate;

  std::shared_ptr<platform::UITextField> textField_;
  std::shared_ptr<FieldDelegate> fieldDelegate_;
};

}  // namespace app
