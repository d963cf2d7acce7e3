#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/switch.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// Told when the participant moves a row's switch.
class SettingsTableViewCellDelegate {
 public:
  virtual ~SettingsTableViewCellDelegate() = default;
  virtual void didChangeSetting(bool isOn, const std::string& type) = 0;
};

// A settings row: icon, title and either a switch or a forward arrow; the push row also has a
// second line that leads to the notification schedule.
class SettingsTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "SettingsTableViewCell";
  static constexpr double rowHeight = 60;
  SettingsTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;

  void switchValueDidChange();
  // Shows or collapses the second line.
  void setSecondLineHeight(double height);

  std::shared_ptr<platform::UIView> contentsView;
  std::shared_ptr<platform::UILabel> settingTitleLbl;
  std::shared_ptr<platform::UIImageView> titleImg;
  std::shared_ptr<platform::UIImageView> fwdArrowImg;
  std::shared_ptr<platform::UISwitch> settingSwitchBtn;
  std::shared_ptr<platform::UILabel> notificationLbl;
  double notificationLblHeight = 0;
  std::shared_ptr<platform::UIImageView> fwdArrowNotificationImg;
  std::weak_ptr<SettingsTableViewCellDelegate> delegate;
};

void registerSettingsTableViewCellNib();

}  // namespace app
