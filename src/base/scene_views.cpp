#include "src/base/scene_views.h"

namespace app {

std::shared_ptr<platform::UIButton> makeButton(platform::CGRect frame, const std::string& title,
                                               const std::string& identifier) {
  auto button = std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom);
  button->setFrame(frame);
  button->setTitle(title, platform::UIControlStateNormal);
  button->setTitleColor(platform::UIColor::white(), platform::UIControlStateNormal);
  button->setAccessibilityIdentifier(identifier);
  return button;
}

std::shared_ptr<platform::UILabel> makeLabel(platform::CGRect frame, const std::string& text,
                                             const std::string& identifier) {
  auto label = std::make_shared<platform::UILabel>(frame);
  label->setText(text);
  label->setNumberOfLines(0);
  label->setAccessibilityIdentifier(identifier);
  return label;
}

std::shared_ptr<platform::UITextField> makeDigitField(platform::CGRect frame, const std::string& identifier) {
  auto field = std::make_shared<platform::UITextField>(frame);
  // Fields from a scene hold the empty text, not none.
  field->setText("");
  field->textAlignment = platform::NSTextAlignment::center;
  field->textColor = platform::UIColor::white();
  field->setKeyboardType(platform::UIKeyboardType::numberPad);
  field->setAccessibilityIdentifier(identifier);
  return field;
}

}  // namespace app
