/*
 * Builds a settings row with an icon, a title, an arrow, a switch and a second line that can be
 * folded away, and reports turns of the switch. Every cell holds all of these views;
 * setSecondLineHeight shows or hides only the second line and its arrow. The switch's tag selects
 * the preference, so it must be set before the switch is turned: switchValueDidChange looks the
 * type up by it and passes it to the delegate.
 */
#include "src/account/settings_table_view_cell.h"

#include "platform/foundation/log.h"
#include "platform/ui/nib.h"
#include "src/account/setting_types.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"

namespace app {

using platform::CGRect;

SettingsTableViewCell::SettingsTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{12, 4, 366, 52})),
      settingTitleLbl(makeLabel(CGRect{52, 12, 240, 28}, "", "settingTitleLbl")),
      titleImg(std::make_shared<platform::UIImageView>(CGRect{12, 12, 28, 28})),
      fwdArrowImg(std::make_shared<platform::UIImageView>(CGRect{330, 16, 20, 20})),
      settingSwitchBtn(std::make_shared<platform::UISwitch>(CGRect{300, 10, 51, 31})),
      notificationLbl(makeLabel(CGRect{52, 52, 260, 44}, "Choose when notifications may arrive", "notificationLbl")),
      fwdArrowNotificationImg(std::make_shared<platform::UIImageView>(CGRect{330, 64, 20, 20})) {
  setFrame(CGRect{0, 0, 390, rowHeight});
  contentsView->setBackgroundColor(platform::UIColor::white());
  contentsView->layer()->cornerRadius = 8;
  fwdArrowImg->setImage(platform::UIImage::named("forward_arrow"));
  fwdArrowNotificationImg->setImage(platform::UIImage::named("forward_arrow"));
  // The element type is spelled out because the children are of different view classes and need
  // one common pointer type to be looped over.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           titleImg, settingTitleLbl, fwdArrowImg, settingSwitchBtn, notificationLbl, fwdArrowNotificationImg}) {
    contentsView->addSubview(child);
  }
  contentView()->addSubview(contentsView);
}

void SettingsTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  settingTitleLbl->setFont(screenFont("Roboto-Medium", 18));
  settingTitleLbl->setTextColor(appNavy());
  notificationLbl->setFont(screenFont("Roboto-Regular", 14));
  notificationLbl->setTextColor(appNavy());
  settingSwitchBtn->setTintColor(appLightGray());
  settingSwitchBtn->thumbTintColor = platform::UIColor::white();
  settingSwitchBtn->onTintColor = appCyan();
  settingSwitchBtn->layer()->borderColor = appCyan();
  // Connected here and not in the constructor, as a shared pointer to the cell cannot be had until
  // its construction is done.
  settingSwitchBtn->addTarget(sharedAs<SettingsTableViewCell>(), &SettingsTableViewCell::switchValueDidChange,
                              platform::UIControlEventValueChanged);
}

void SettingsTableViewCell::setSecondLineHeight(double height) {
  notificationLblHeight = height;
  notificationLbl->setHidden(height == 0);
  fwdArrowNotificationImg->setHidden(height == 0);
  // The 8 is the margin of 4 above and below the card, so a second line of 44 makes the card 44
  // taller. Only the card grows here; the row's own height is left to the table.
  contentsView->setFrame(CGRect{12, 4, 366, rowHeight - 8 + height});
}

void SettingsTableViewCell::switchValueDidChange() {
  const std::string type = settingTypeForTag(settingSwitchBtn->tag());
  platform::Log::info(settingSwitchBtn->isOn() ? "on" : "off");
  // The switch already stands in its new position when this event comes, so isOn is what the
  // participant chose. A tag outside the table arrives as an empty type, and a listener that is
  // gone is passed over.
  if (auto listener = delegate.lock()) listener->didChangeSetting(settingSwitchBtn->isOn(), type);
}

void registerSettingsTableViewCellNib() {
  platform::UINib::registerNib(SettingsTableViewCell::nibName, [](platform::UIResponder*) {
    return std::make_shared<SettingsTableViewCell>(platform::UITableViewCell::Style::defaultStyle,
                                                   SettingsTableViewCell::nibName);
  });
}

}  // namespace app
