#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/account/settings_table_view_cell.h"
#include "src/network/records/settings_data_model.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/components/read_back.h"
#include "src/components/settings_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's preferences: three notification switches, each confirmed and sent to the
// back end, and the rows to the account, support, notification schedule and passcode.
class SettingsViewController : public BaseViewController,
                               public platform::UITableViewDataSource,
                               public platform::UITableViewDelegate,
                               public SettingsTableViewCellDelegate,
                               public SideBarViewControllerDelegate,
                               public HoldsParticipantWords {
 public:
  using SettingParameters = std::map<std::string, std::string>;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void setUpHeader();
  void setUpTableView();
  void showConfirmation(const std::string& message, const SettingParameters& parameters);
  void updateSettings(const SettingParameters& parameters);
  // The update's outcome: an alert for a text, the switches and the stored values otherwise.
  void handleUpdateSettingsReply(const std::optional<std::string>& errorText, const std::optional<SettingsModel>& reply);
  SettingsViewModel::SettingsCompletion settingsReplyHandler();
  // The switches as the back end holds them, read while what is stored here may not be what it
  // holds: while a turn of any switch is in doubt, whichever screen sent it, and after an update
  // refused as too late. The read settles each turn in doubt that it shows stored.
  void readSettingsAgain();
  // Sends the switch `parameters` turn under `key`.
  void postSetting(const SettingParameters& parameters, const std::shared_ptr<SubmissionKey>& key);
  // The switches read, which show the position `sent` stored or not, and show the switches so.
  ReadBackRequest<SettingsViewController, SettingsDataModel> readOfSetting(const SettingParameters& sent);
  // The switches as a read shows them: first each turn in doubt that `model` shows stored is
  // settled, and told saved unless it is `toldByCaller`.
  void showRead(const SettingsModel& model, const std::optional<SettingParameters>& toldByCaller = std::nullopt);
  // The switches as `model` (a reply or a read) shows them, and the positions the phone stores.
  void showSwitches(const SettingsModel& model);
  // The switches' positions as stored, those sent from this screen and still in doubt as sent.
  void showGivenOrStoredPositions();
  void sideMenuBtnAction();
  void notificationBtnAction();

  void didChangeSetting(bool isOn, const std::string& type) override;
  // A switch turned and not yet confirmed, or sent and not yet answered.
  std::vector<UnsentThing> unsentThings() const override;
  void didSelectSideMenuItem(const std::optional<std::string>& row) override;

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  std::shared_ptr<platform::UITableView> settingsTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UIButton> sideMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  static constexpr std::array<const char*, 7> titleItemArr = {
      "Email Notifications", "Invitation to Future Studies", "Push Notifications", "My Account", "Support",
      "Change Passcode",     "Screening Answers"};
  static constexpr std::array<const char*, 7> titleImgArr = {
      "email_notifications", "case-study", "notification", "my-account-black", "support", "change-password",
      "case-study"};
  std::optional<bool> isEmailEnabled;
  std::optional<bool> isPushEnabled;
  SettingsViewModel viewModel;
  std::optional<bool> isStudyInvitationEnabled;
  // An update was refused as too late and no read of the switches has come since: what is stored
  // here may not be what the back end holds, and the next appearance reads them.
  bool storedSettingsInDoubt = false;

 private:
  void openFromRow(const std::string& storyboard, const std::string& identifier);
  // The row title of the switch `sent` turns.
  std::string switchTitle(const SettingParameters& sent) const;

  // The switch turned whose confirmation is on screen.
  std::optional<SettingParameters> unconfirmed_;
  // The switches this screen sent a turn of, the latest first, shown at the position sent while
  // in doubt until a reply or a read shows the switches. A screen opened afresh shows the stored
  // positions until its read comes.
  std::vector<std::string> givenHere_;
};

}  // namespace app
