/*
 * Registers the account screens' controller types, each under a storyboard name and a scene name,
 * and then the nibs of two table cells.
 */
#include "src/account/account_scenes.h"

#include "src/account/deacivate_form_view_controller.h"
#include "src/account/my_account_view_controller.h"
#include "src/account/notification_setting_view_controller.h"
#include "src/account/profile_quest_table_view_cell.h"
#include "src/account/profile_quest_view_controller.h"
#include "src/account/settings_table_view_cell.h"
#include "src/account/settings_view_controller.h"
#include "src/base/screen_registration.h"

namespace app {

void registerAccountScenes() {
  registerScreen<MyAccountViewController>("MyAccount", "MyAccountViewController");
  // My Account passes this same pair of strings to pushScene to open the withdrawal form, so a
  // spelling changed here has to change there too.
  registerScreen<DeacivateFormViewController>("MyAccount", "DeacivateFormViewController");
  registerScreen<SettingsViewController>("Settings", "SettingsViewController");
  registerScreen<NotificationSettingViewController>("Settings", "NotificationSettingViewController");
  registerScreen<ProfileQuestViewController>("Settings", "ProfileQuestViewController");
  registerSettingsTableViewCellNib();
  registerProfileQuestTableViewCellNib();
}

}  // namespace app
