#include "src/account/account_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/account/deacivate_form_view_controller.h"
#include "src/account/my_account_view_controller.h"
#include "src/account/notification_setting_view_controller.h"
#include "src/account/profile_quest_table_view_cell.h"
#include "src/account/profile_quest_view_controller.h"
#include "src/account/settings_table_view_cell.h"
#include "src/account/settings_view_controller.h"

namespace app {

namespace {

template <class Screen>
void registerAccountScene(const char* storyboard, const char* identifier) {
  platform::UIStoryboard::registerScene(storyboard, identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerAccountScenes() {
  registerAccountScene<MyAccountViewController>("MyAccount", "MyAccountViewController");
  registerAccountScene<DeacivateFormViewController>("MyAccount", "DeacivateFormViewController");
  registerAccountScene<SettingsViewController>("Settings", "SettingsViewController");
  registerAccountScene<NotificationSettingViewController>("Settings", "NotificationSettingViewController");
  registerAccountScene<ProfileQuestViewController>("Settings", "ProfileQuestViewController");
  registerSettingsTableViewCellNib();
  registerProfileQuestTableViewCellNib();
}

}  // namespace app
