/*
 * Declares a text field subclass whose icon settings are stored values, each read by a getter and
 * changed by a setter. A setter also updates the view concerned, so derived code should go through
 * it rather than expect the views to follow by themselves. The protected helpers bring the views
 * in line with the stored values, and the refreshColors and layoutSubviews overrides reuse them.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/image.h"
#include "platform/ui/image_view.h"
#include "src/components/sky_floating_label_text_field.h"

namespace app {

// Which icon view shows: the glyph label or the image view.
enum class IconType { font = 0, image = 1 };
std::optional<IconType> iconTypeFromRawValue(int raw);

// The floating-label field with an icon at the leading edge of the text line. The icon takes the
// field's state colours; the text moves over by the icon's width plus its margin.
class SkyFloatingLabelTextFieldWithIcon : public SkyFloatingLabelTextField {
 public:
  static std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> make(CGRect frame = CGRect::zero());
  static std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> make(CGRect frame, IconType iconType);
  // Public because std::make_shared calls it from make. Used directly it leaves both icon views
  // null, as only make runs configureIcon.
  explicit SkyFloatingLabelTextFieldWithIcon(CGRect frame) : SkyFloatingLabelTextField(frame) {}

  IconType iconType() const { return iconType_; }
  void setIconType(IconType type);
  // Storyboards set the kind by number: 1 is the image, anything else the glyph.
  int iconTypeValue() const { return static_cast<int>(iconType_); }
  void setIconTypeValue(int value);

  // Hands out the live view: an image set through it does not reach iconImage_.
  std::shared_ptr<platform::UIImageView> iconImageView() const { return iconImageView_; }
  std::shared_ptr<platform::UILabel> iconLabel() const { return iconLabel_; }
  const std::shared_ptr<platform::UIImage>& iconImage() const { return iconImage_; }
  void setIconImage(std::shared_ptr<platform::UIImage> image);
  bool templateImage() const { return templateImage_; }
  void setTemplateImage(bool templateImage);
  const std::optional<UIFont>& iconFont() const { return iconFont_; }
  void setIconFont(std::optional<UIFont> font);
  const std::optional<std::string>& iconText() const { return iconText_; }
  void setIconText(std::optional<std::string> text);
  UIColor iconColor() const { return iconColor_; }
  void setIconColor(UIColor color);
  UIColor selectedIconColor() const { return selectedIconColor_; }
  void setSelectedIconColor(UIColor color);
  CGFloat iconWidth() const { return iconWidth_; }
  void setIconWidth(CGFloat width);
  CGFloat iconMarginLeft() const { return iconMarginLeft_; }
  void setIconMarginLeft(CGFloat margin);
  CGFloat iconMarginBottom() const { return iconMarginBottom_; }
  void setIconMarginBottom(CGFloat margin);
  double iconRotationDegrees() const { return iconRotationDegrees_; }
  void setIconRotationDegrees(double degrees);

  CGRect textRect(CGRect bounds) const override;
  CGRect editingRect(CGRect bounds) const override;
  CGRect placeholderRect(CGRect bounds) const override;
  void layoutSubviews() override;

 protected:
  // Runs the base version first, then recolours at most one icon view, the one in use.
  void refreshColors() override;
  void refreshIconVisibility();
  void refreshIconTint();
  void refreshIconLabelColor();
  void layoutIcon();

 private:
  void configureIcon();
  UIColor iconStateColor() const;
  // Computed on each call, so a new width or margin counts from the next rect request.
  CGFloat inset() const { return iconWidth_ + iconMarginLeft_; }

  IconType iconType_ = IconType::font;
  std::shared_ptr<platform::UIImageView> iconImageView_;
  std::shared_ptr<platform::UIImage> iconImage_;
  // While this is false, setIconColor and refreshColors leave the tint alone in image mode.
  bool templateImage_ = true;
  std::shared_ptr<platform::UILabel> iconLabel_;
  std::optional<UIFont> iconFont_;
  std::optional<std::string> iconText_;
  UIColor iconColor_ = UIColor::gray();
  // Starts equal to iconColor_, so editing does not change the icon's colour until one of the two
  // is set.
  UIColor selectedIconColor_ = UIColor::gray();
  CGFloat iconWidth_ = 20;
  // Read by inset() and not by layoutIcon, so it moves the text and leaves the icon in place.
  CGFloat iconMarginLeft_ = 25;
  CGFloat iconMarginBottom_ = 15;
  double iconRotationDegrees_ = 0;
};

}  // namespace app
