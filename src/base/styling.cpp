#include "src/base/styling.h"

#include <memory>

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/shape_layer.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/text/attributed_string.h"
#include "src/base/palette.h"

namespace app {

using platform::CGFloat;
using platform::UIColor;

void addShadow(platform::UIView& view, const UIColor& color, CGFloat offsetWidth, CGFloat offsetHeight,
               CGFloat radius, float opacity) {
  auto layer = view.layer();
  layer->masksToBounds = false;
  layer->shadowOffset = {offsetWidth, offsetHeight};
  layer->shadowColor = color;
  layer->shadowRadius = radius;
  layer->shadowOpacity = opacity;
  const std::optional<UIColor> background = view.backgroundColor();
  view.setBackgroundColor(std::nullopt);
  layer->backgroundColor = background;
}

void addDarkGrayShadow(platform::UIView& view, float opacity, CGFloat radius) {
  auto layer = view.layer();
  layer->shadowColor = UIColor::darkGray();
  layer->shadowOpacity = opacity;
  layer->shadowOffset = {0, 0};
  layer->shadowRadius = radius;
}

void setCornerRadiusWithBorder(platform::UIView& view, int cornerRadius, const UIColor& color) {
  setBorder(view, cornerRadius, color, 1);
}

void setWhiteBorder(platform::UIView& view, int cornerRadius) {
  setCornerRadiusWithBorder(view, cornerRadius, UIColor::white());
}

void setBlackBorder(platform::UIView& view, int cornerRadius) {
  setCornerRadiusWithBorder(view, cornerRadius, UIColor::black());
}

void setBorder(platform::UIView& view, int cornerRadius, const UIColor& borderColor, CGFloat borderWidth) {
  auto layer = view.layer();
  layer->cornerRadius = cornerRadius;
  layer->borderWidth = borderWidth;
  layer->borderColor = borderColor;
  layer->masksToBounds = true;
}

void setColoredBorder(platform::UIView& view, int cornerRadius, const UIColor& borderColor) {
  setBorder(view, cornerRadius, borderColor, 1);
}

void padLeft(platform::UITextField& field, platform::CGFloat width) {
  field.leftView = std::make_shared<platform::UIView>(platform::CGRect{0, 0, width, field.frame().height()});
  field.leftViewMode = platform::UITextFieldViewMode::always;
}

void styleButton(platform::UIButton& button, int cornerRadius, const UIColor& backgroundColor,
                 const UIColor& titleColor) {
  styleButtonWithBorder(button, cornerRadius, backgroundColor, titleColor, UIColor::white());
}

void styleButtonWithBorder(platform::UIButton& button, int cornerRadius, const UIColor& backgroundColor,
                           const UIColor& titleColor, const UIColor& borderColor) {
  setBorder(button, cornerRadius, borderColor, 1);
  button.setBackgroundColor(backgroundColor);
  button.setTitleColor(titleColor, platform::UIControlStateNormal);
}

void setNextEnabled(platform::UIButton& nextBtn, bool enabled) {
  // A disabled control draws faded; navy keeps the faded word readable on the grey.
  nextBtn.setTitleColor(appNavy(), platform::UIControlStateDisabled);
  nextBtn.setBackgroundColor(enabled ? appCyan() : appLightGray());
  nextBtn.setEnabled(enabled);
}

void roundCorners(platform::UIView& view, std::uint32_t corners, CGFloat radius) {
  const auto path = platform::UIBezierPath::roundedRect(view.bounds(), corners, {radius, radius});
  auto mask = std::make_shared<platform::CAShapeLayer>();
  mask->frame = view.bounds();
  mask->path = path.cgPath();
  view.layer()->mask = mask;
}

void setWhitePlaceholder(platform::UITextField& field, const std::string& placeholder) {
  field.textColor = UIColor::white();
  platform::NSTextAttributes attributes;
  attributes.foregroundColor = UIColor::white();
  field.setAttributedPlaceholder(platform::NSAttributedString(placeholder, attributes));
}

}  // namespace app
