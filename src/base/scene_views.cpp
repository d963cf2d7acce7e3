/*
 * Builds the buttons, labels and digit fields that screens place, setting frame, look and
 * accessibility identifier in code. makeBackButton builds on makeButton, and addBackButton adds
 * the tap handler and the placement to it.
 */
#include "src/base/scene_views.h"

#include "platform/ui/controllers/navigation_controller.h"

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

std::shared_ptr<platform::UIButton> makeBackButton(const platform::UIColor& titleColor) {
  auto back = makeButton(platform::CGRect{8, 50, 70, 36}, "Back", "backBtn");
  // Replaces the white that makeButton has just set, so this call must come after it.
  back->setTitleColor(titleColor, platform::UIControlStateNormal);
  return back;
}

std::shared_ptr<platform::UIButton> addBackButton(const std::shared_ptr<platform::UIViewController>& screen) {
  auto back = makeBackButton();
  // The screen owns its view, the view owns the button and the button keeps the handler; a strong
  // pointer captured here would close that circle and the screen would never be freed.
  std::weak_ptr<platform::UIViewController> weak = screen;
  back->addTarget(nullptr, [weak](platform::UIControl&) {
    auto alive = weak.lock();
    // A tap does nothing once the screen is gone or when it sits on no navigation stack.
    if (auto navigation = alive ? alive->navigationController() : nullptr) navigation->popViewController(true);
  }, platform::UIControlEventTouchUpInside);
  screen->view()->addSubview(back);
  return back;
}

std::shared_ptr<platform::UILabel> makeLabel(platform::CGRect frame, const std::string& text,
                                             const std::string& identifier) {
  auto label = std::make_shared<platform::UILabel>(frame);
  label->setText(text);
  // Zero lifts the limit on the number of lines; a label otherwise shows a single one.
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
