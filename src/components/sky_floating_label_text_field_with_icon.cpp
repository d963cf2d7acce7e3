/*
 * Builds a text field that carries two icon views, a label for a glyph and an image view, and
 * shows one of them according to iconType_. The setters store their value first and then push it
 * to the views, either directly or through the refresh and layout helpers. Colours pass through
 * iconStateColor, so the state of the field decides which stored colour is used. The three rect
 * overrides narrow the base class's rects by inset(), while layoutIcon places the views
 * themselves.
 */
#include "src/components/sky_floating_label_text_field_with_icon.h"

#include "platform/foundation/log.h"

namespace app {

using platform::CGFloat;
using platform::CGRect;
using platform::UIColor;

// Strict about its input, unlike setIconTypeValue: 2 gives no value here, while
// setIconTypeValue(2) falls back to the glyph.
std::optional<IconType> iconTypeFromRawValue(int raw) {
  if (raw == 0) return IconType::font;
  if (raw == 1) return IconType::image;
  return std::nullopt;
}

std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> SkyFloatingLabelTextFieldWithIcon::make(CGRect frame) {
  auto field = std::make_shared<SkyFloatingLabelTextFieldWithIcon>(frame);
  field->configureSubviews();
  field->configureIcon();
  return field;
}

std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> SkyFloatingLabelTextFieldWithIcon::make(CGRect frame,
                                                                                           IconType iconType) {
  auto field = make(frame);
  field->iconType_ = iconType;
  // The shorter make has already set the visibility for the default font type, so the new type
  // needs a second refresh; without it an image field would still show the label.
  field->refreshIconVisibility();
  return field;
}

// Creates both views whatever the type is, so a later setIconType only has to switch which one is
// hidden. No frames are set here; they come from layoutIcon.
void SkyFloatingLabelTextFieldWithIcon::configureIcon() {
  const std::uint32_t autoresizing =
      platform::UIViewAutoresizingFlexibleRightMargin | platform::UIViewAutoresizingFlexibleTopMargin;
  iconLabel_ = std::make_shared<platform::UILabel>();
  iconLabel_->setBackgroundColor(UIColor::clear());
  iconLabel_->setTextAlignment(platform::NSTextAlignment::center);
  iconLabel_->setAutoresizingMask(autoresizing);
  addSubview(iconLabel_);
  refreshIconLabelColor();

  iconImageView_ = std::make_shared<platform::UIImageView>();
  iconImageView_->setBackgroundColor(UIColor::clear());
  iconImageView_->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  iconImageView_->setAutoresizingMask(autoresizing);
  setTemplateImage(true);
  addSubview(iconImageView_);

  refreshIconVisibility();
}

void SkyFloatingLabelTextFieldWithIcon::setIconType(IconType type) {
  iconType_ = type;
  refreshIconVisibility();
}

void SkyFloatingLabelTextFieldWithIcon::setIconTypeValue(int value) {
  setIconType(value == 1 ? IconType::image : IconType::font);
}

void SkyFloatingLabelTextFieldWithIcon::setIconImage(std::shared_ptr<platform::UIImage> image) {
  iconImage_ = std::move(image);
  // This is only a warning: the image is still stored and handed to the hidden view, so a later
  // switch to IconType::image shows it. Setting the type before the image avoids the message.
  if (iconType_ == IconType::font) {
    platform::Log::warning(
        "WARNING - Did set iconImage when the iconType is set to IconType.font. The image will not be "
        "displayed.");
  }
  if (iconImageView_) iconImageView_->setImage(iconImage_);
}

void SkyFloatingLabelTextFieldWithIcon::setTemplateImage(bool templateImage) {
  templateImage_ = templateImage;
  // With false only the flag changes. With true the picture now in the view is replaced by a
  // template version, which is drawn in the tint colour that refreshIconTint sets.
  if (!templateImage || !iconImageView_) return;
  if (auto image = iconImageView_->image()) {
    iconImageView_->setImage(image->withRenderingMode(platform::UIImage::RenderingMode::alwaysTemplate));
  }
}

void SkyFloatingLabelTextFieldWithIcon::setIconFont(std::optional<UIFont> font) {
  iconFont_ = std::move(font);
  // An empty font is stored, but the label keeps the font it had.
  if (iconLabel_ && iconFont_) iconLabel_->setFont(*iconFont_);
}

void SkyFloatingLabelTextFieldWithIcon::setIconText(std::optional<std::string> text) {
  iconText_ = std::move(text);
  if (iconType_ == IconType::image) {
    platform::Log::warning(
        "WARNING - Did set iconText when the iconType is set to IconType.image. The icon with the "
        "specified text will not be displayed.");
  }
  // Unlike an empty font, an empty text is passed on to the label.
  if (iconLabel_) iconLabel_->setText(iconText_);
}

void SkyFloatingLabelTextFieldWithIcon::setIconColor(UIColor color) {
  // The new colour shows at once only if iconStateColor picks it: on a disabled field the icon
  // stays in disabledColor.
  iconColor_ = color;
  if (iconType_ == IconType::font) {
    refreshIconLabelColor();
  } else if (templateImage_) {
    refreshIconTint();
  }
}

void SkyFloatingLabelTextFieldWithIcon::setSelectedIconColor(UIColor color) {
  selectedIconColor_ = color;
  refreshIconLabelColor();
}

void SkyFloatingLabelTextFieldWithIcon::setIconWidth(CGFloat width) {
  iconWidth_ = width;
  layoutIcon();
}

void SkyFloatingLabelTextFieldWithIcon::setIconMarginLeft(CGFloat margin) {
  iconMarginLeft_ = margin;
  layoutIcon();
}

void SkyFloatingLabelTextFieldWithIcon::setIconMarginBottom(CGFloat margin) {
  iconMarginBottom_ = margin;
  layoutIcon();
}

void SkyFloatingLabelTextFieldWithIcon::setIconRotationDegrees(double degrees) {
  iconRotationDegrees_ = degrees;
  // The rotation is given in radians, so 90 degrees becomes about 1.5708. Both views are turned,
  // which keeps the angle when the type changes, and both must already exist.
  const auto rotation = platform::CGAffineTransform::rotation(degrees * 3.141592653589793 / 180);
  iconLabel_->setTransform(rotation);
  iconImageView_->setTransform(rotation);
}

void SkyFloatingLabelTextFieldWithIcon::refreshIconVisibility() {
  const bool image = iconType_ == IconType::image;
  if (iconLabel_) iconLabel_->setHidden(image);
  if (iconImageView_) iconImageView_->setHidden(!image);
}

// The order of the tests is the priority: a disabled field with an error text gets disabledColor,
// and an error wins over editing or selection.
UIColor SkyFloatingLabelTextFieldWithIcon::iconStateColor() const {
  if (!isEnabled()) return disabledColor();
  if (hasErrorText()) return errorColor();
  return isEditingOrSelected() ? selectedIconColor_ : iconColor_;
}

// Does not test iconImageView_, so configureIcon must have run; refreshColors makes that test
// before it calls here.
void SkyFloatingLabelTextFieldWithIcon::refreshIconTint() {
  iconImageView_->setTintColor(iconStateColor());
}

void SkyFloatingLabelTextFieldWithIcon::refreshIconLabelColor() {
  if (iconLabel_) iconLabel_->setTextColor(iconStateColor());
}

void SkyFloatingLabelTextFieldWithIcon::refreshColors() {
  SkyFloatingLabelTextField::refreshColors();
  if (iconType_ == IconType::font) {
    refreshIconLabelColor();
  } else if (templateImage_ && iconImageView_) {
    refreshIconTint();
  }
}

CGRect SkyFloatingLabelTextFieldWithIcon::textRect(CGRect bounds) const {
  const CGRect r = SkyFloatingLabelTextField::textRect(bounds);
  // With the default inset of 20 + 25 = 45, a base rect at x 0, y 10 and 300 wide becomes one at x
  // 45, y 5 and 255 wide, so its right edge stays at 300. The same line stands in editingRect and
  // placeholderRect; change them together, or the text shifts when editing starts.
  if (isLTRLanguage()) return {{r.origin.x + inset(), r.origin.y - 5}, {r.size.width - inset(), r.size.height}};
  return {{r.origin.x - inset(), r.origin.y}, {r.size.width - inset(), r.size.height}};
}

CGRect SkyFloatingLabelTextFieldWithIcon::editingRect(CGRect bounds) const {
  const CGRect r = SkyFloatingLabelTextField::editingRect(bounds);
  if (isLTRLanguage()) return {{r.origin.x + inset(), r.origin.y - 5}, {r.size.width - inset(), r.size.height}};
  // Right to left, the origin stays and only the width shrinks, which frees the right end where
  // layoutIcon puts the icon.
  return {r.origin, {r.size.width - inset(), r.size.height}};
}

CGRect SkyFloatingLabelTextFieldWithIcon::placeholderRect(CGRect bounds) const {
  const CGRect r = SkyFloatingLabelTextField::placeholderRect(bounds);
  if (isLTRLanguage()) return {{r.origin.x + inset(), r.origin.y - 5}, {r.size.width - inset(), r.size.height}};
  return {r.origin, {r.size.width - inset(), r.size.height}};
}

void SkyFloatingLabelTextFieldWithIcon::layoutSubviews() {
  SkyFloatingLabelTextField::layoutSubviews();
  layoutIcon();
}

void SkyFloatingLabelTextFieldWithIcon::layoutIcon() {
  if (!iconLabel_ || !iconImageView_) return;
  const CGFloat tx = textHeight();
  const CGFloat width = bounds().size.width;
  // Measured up from the bottom edge: with a height of 60, a text height of 20 and the default
  // margin of 15, y is 25 and the icon ends at 45.
  const CGFloat y = bounds().size.height - tx - iconMarginBottom_;
  if (isLTRLanguage()) {
    iconLabel_->setFrame({{0, y}, {iconWidth_, tx}});
    iconImageView_->setFrame({{13, y}, {iconWidth_, tx}});
  } else {
    // The icon sits flush with the right edge: in a field 300 wide, an icon 20 wide starts at 280.
    iconLabel_->setFrame({{width - iconWidth_, y}, {iconWidth_, tx}});
    iconImageView_->setFrame({{width - iconWidth_, y}, {iconWidth_, tx}});
  }
}

}  // namespace app
