#include "src/account/settings_view_controller.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "src/account/setting_types.h"
#include "src/base/sign_in_return.h"
#include "src/base/alerts.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/app/set_passcode_view_controller.h"
#include "src/app/participant_header.h"
#include "src/components/screen_request.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

using platform::CGRect;

namespace {

constexpr int pushRow = 2;
constexpr double pushSecondLine = 55;
constexpr const char* kSettingsUpdatedTitle = "Settings updated successfully";

// The preference a switch's parameters name; the empty text for none.
std::string typeOf(const SettingsViewController::SettingParameters& parameters) {
  const auto type = parameters.find("Type");
  return type == parameters.end() ? "" : type->second;
}

// The switches as the phone stores them: as a reply or a read of the back end last showed them.
SettingsModel storedSwitches() {
  SettingsModel stored;
  stored.emailEnabled = Stored::emailEnabled.value();
  stored.pushEnabled = Stored::pushEnabled.value();
  stored.studyInviteEnabled = Stored::studyInviteEnabled.value();
  return stored;
}

}  // namespace

void SettingsViewController::loadView() {
  HeaderScreen top = makeHeaderScreen("Manage your preferences");
  adoptHeaderScreen(*this, top);
  titleLbl = makeLabel(CGRect{98, 52, 180, 30}, "Settings", "titleLbl");
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(platform::UIColor::white());
  bgView = std::make_shared<platform::UIView>(CGRect{0, 176, 390, 668});
  settingsTableView = std::make_shared<platform::UITableView>(CGRect{0, 184, 390, 660});
  settingsTableView->setAccessibilityIdentifier("settingsTableView");
  top.root->addSubview(titleLbl);
  top.root->addSubview(bgView);
  top.root->addSubview(settingsTableView);
}

void SettingsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  settingsTableView->registerNib(platform::UINib::named(SettingsTableViewCell::nibName),
                                 SettingsTableViewCell::nibName);
  auto self = sharedAs<SettingsViewController>();
  sideMenuBtn->addTarget(self, &SettingsViewController::sideMenuBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &SettingsViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
  setUpHeader();
  setUpTableView();
}

void SettingsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setUpTableView();
  setUpHeader();
  settingsTableView->reloadData();
  if (storedSettingsInDoubt || SwitchTurns::awaitsARead(storedSwitches())) readSettingsAgain();
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
}

void SettingsViewController::setUpHeader() {
  showGivenOrStoredPositions();
  if (!applyParticipantHeader({imageShadowView, userImageView, usernameLbl, welcomeLbl}, 17)) return;
  bgView->setBackgroundColor(appOffWhite());
}

void SettingsViewController::showGivenOrStoredPositions() {
  const SettingsModel stored = storedSwitches();
  SettingsModel shown = stored;
  // A switch turned here shows the participant's choice until the back end answers it: a screen
  // uncovered meanwhile (the lock) must not flip it back to the position stored before.
  for (const auto& turn : SwitchTurns::inDoubt(stored)) {
    const auto given = std::find(givenHere_.begin(), givenHere_.end(), typeOf(turn.sent));
    if (given != givenHere_.end()) shown = withSetting(shown, turn.sent);
  }
  // An absent flag reads as off, as the store reads it.
  isEmailEnabled = shown.emailEnabled.value_or(false);
  isPushEnabled = shown.pushEnabled.value_or(false);
  isStudyInvitationEnabled = shown.studyInviteEnabled.value_or(false);
}

void SettingsViewController::setUpTableView() {
  settingsTableView->setBackgroundColor(appOffWhite());
  settingsTableView->setDataSource(
      std::static_pointer_cast<platform::UITableViewDataSource>(sharedAs<SettingsViewController>()));
  settingsTableView->setDelegate(
      std::static_pointer_cast<platform::UITableViewDelegate>(sharedAs<SettingsViewController>()));
}

int SettingsViewController::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(titleItemArr.size());
}

platform::CGFloat SettingsViewController::heightForRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  const bool tall = indexPath.row == pushRow && isPushEnabled.value_or(false);
  return SettingsTableViewCell::rowHeight + (tall ? pushSecondLine : 0);
}

std::shared_ptr<platform::UITableViewCell> SettingsViewController::cellForRowAt(platform::UITableView& table,
                                                                                platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<SettingsTableViewCell>(SettingsTableViewCell::nibName, indexPath);
  const int row = indexPath.row;
  if (!cell || row < 0 || row >= static_cast<int>(titleItemArr.size())) return cell;
  cell->setBackgroundColor(appOffWhite());
  cell->setSecondLineHeight(0);
  if (row == 2) {
    cell->settingSwitchBtn->setOn(isPushEnabled.value_or(false));
    if (isPushEnabled.value_or(false)) cell->setSecondLineHeight(pushSecondLine);
  } else if (row == 1) {
    cell->settingSwitchBtn->setOn(isStudyInvitationEnabled.value_or(false));
  } else if (row == 0) {
    cell->settingSwitchBtn->setOn(isEmailEnabled.value_or(false));
  }
  cell->settingTitleLbl->setText(std::string(titleItemArr[static_cast<std::size_t>(row)]));
  cell->titleImg->setImage(platform::UIImage::named(titleImgArr[static_cast<std::size_t>(row)]));
  cell->delegate = std::static_pointer_cast<SettingsTableViewCellDelegate>(sharedAs<SettingsViewController>());
  cell->fwdArrowImg->setHidden(row <= pushRow);
  cell->settingSwitchBtn->setHidden(row > pushRow);
  cell->settingSwitchBtn->setTag(row);
  // Each switch is found by its setting's name (a reused cell takes its new row's name).
  const std::string type = settingTypeForTag(row);
  cell->settingSwitchBtn->setAccessibilityIdentifier(type.empty() ? std::nullopt : std::optional<std::string>(type));
  return cell;
}

void SettingsViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(titleItemArr.size())) return;
  const std::string title = titleItemArr[static_cast<std::size_t>(indexPath.row)];
  if (title == "Push Notifications") {
    if (isPushEnabled.value_or(false)) openFromRow("Settings", "NotificationSettingViewController");
  } else if (title == "My Account") {
    openFromRow("MyAccount", "MyAccountViewController");
  } else if (title == "Support") {
    openFromRow("Support", "SupportViewController");
  } else if (title == "Change Passcode") {
    isFromSideMenu = true;
    pushScene<SetPasscodeViewController>(*this, "Main", "SetPasscodeViewController",
                                         [](SetPasscodeViewController& passcode) { passcode.isFromSettings = true; });
  } else if (title == "Screening Answers") {
    openFromRow("Settings", "ProfileQuestViewController");
  }
}

void SettingsViewController::openFromRow(const std::string& storyboard, const std::string& identifier) {
  isFromSideMenu = true;
  pushScene(*this, storyboard, identifier);
}

void SettingsViewController::didChangeSetting(bool isOn, const std::string& type) {
  platform::Log::info(std::string("Setting ") + type + (isOn ? " on" : " off"));
  const auto message = settingConfirmation(type, isOn);
  if (!message) return;
  showConfirmation(*message, settingSent(type, isOn));
}

void SettingsViewController::showConfirmation(const std::string& message, const SettingParameters& parameters) {
  std::weak_ptr<SettingsViewController> weak = sharedAs<SettingsViewController>();
  unconfirmed_ = parameters;
  showAlertWithTwoActions(
      "Alert", message, "No",
      [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->unconfirmed_.reset();
        self->settingsTableView->reloadData();
      },
      "Yes",
      [weak, parameters] {
        auto self = weak.lock();
        if (!self) return;
        self->unconfirmed_.reset();
        self->updateSettings(parameters);
      });
}

std::string SettingsViewController::switchTitle(const SettingParameters& sent) const {
  const std::string type = typeOf(sent);
  for (std::size_t tag = 0; !type.empty() && tag < titleItemArr.size(); ++tag) {
    if (settingTypeForTag(static_cast<int>(tag)) == type) return titleItemArr[tag];
  }
  return "";
}

std::vector<UnsentThing> SettingsViewController::unsentThings() const {
  if (unconfirmed_) return {{"setting", switchTitle(*unconfirmed_)}};
  // Every turn in doubt, whichever screen sent it; those sent here first, the latest first.
  std::vector<std::string> types = givenHere_;
  for (const auto& turn : SwitchTurns::inDoubt(storedSwitches())) {
    if (std::find(types.begin(), types.end(), typeOf(turn.sent)) == types.end()) types.push_back(typeOf(turn.sent));
  }
  std::vector<UnsentThing> unsent;
  for (const std::string& type : types) {
    if (SwitchTurns::keyOf(type)->isInDoubt()) {
      unsent.push_back({"setting", switchTitle({{"Type", type}}), SendOutcome::maybeSaved});
    }
  }
  return unsent;
}

// One switch is one thing: turned again after a lost reply, it goes under the same key, and only
// once the switches read show the back end without the position now asked; held, it is told stored
// and nothing goes; the read failing too, nothing goes.
void SettingsViewController::updateSettings(const SettingParameters& parameters) {
  const auto key = SwitchTurns::keyOf(typeOf(parameters));
  askBeforeSending<SettingsViewController, SettingsDataModel>(
      sharedAs<SettingsViewController>(), key, readOfSetting(parameters),
      [parameters, key](SettingsViewController& screen) { screen.postSetting(parameters, key); },
      [](SettingsViewController&) { showAlert(kSettingsUpdatedTitle, "", "OK"); },
      // Nothing went: the turn in doubt is still the one sent before, shown at the position it went
      // at where this screen sent it, else at the stored one. This turn was never sent, so its
      // position is not shown as given.
      [](SettingsViewController& screen) {
        screen.showGivenOrStoredPositions();
        screen.settingsTableView->reloadData();
        showInDoubtAlert(screen);
      });
}

void SettingsViewController::postSetting(const SettingParameters& parameters,
                                         const std::shared_ptr<SubmissionKey>& key) {
  const std::string type = typeOf(parameters);
  std::erase(givenHere_, type);
  givenHere_.insert(givenHere_.begin(), type);
  SwitchTurns::leaving(parameters);
  requestForScreen(
      sharedAs<SettingsViewController>(), WebApiType::UpdateSettings(parameters), &DataViewModel::decodeAccountSettings,
      [](SettingsViewController& screen, const SettingsDataModel& reply) {
        screen.viewModel.handleUpdateSettingsResponse(reply, std::nullopt, std::nullopt, screen.settingsReplyHandler());
      },
      [parameters, key](SettingsViewController& screen, const RequestFailure& failure) {
        // No reply: the switch may be stored, and the switches read tell before anything is told.
        // This turn is the one in doubt, whatever switch was turned since.
        if (!failure.stated) {
          return tellSubmitInDoubt<SettingsViewController, SettingsDataModel>(
              screen.sharedAs<SettingsViewController>(), key, screen.readOfSetting(parameters),
              [](SettingsViewController&) { showAlert(kSettingsUpdatedTitle, "", "OK"); });
        }
        // Refused: it stored nothing; too late, something else did since, and the switches are read.
        std::erase(screen.givenHere_, typeOf(parameters));
        screen.storedSettingsInDoubt = failure.code == refusedAsTooLate;
        screen.viewModel.handleUpdateSettingsResponse(std::nullopt, std::nullopt, failure.text,
                                                       screen.settingsReplyHandler());
      },
      {.send = RouterSend::jsonPassingErrorData, .offlineTitle = std::nullopt, .submission = key});
  // Out now, the turn shows as given until the back end answers it, whatever a read failing while
  // it was confirmed reloaded meanwhile.
  showGivenOrStoredPositions();
  settingsTableView->reloadData();
}

ReadBackRequest<SettingsViewController, SettingsDataModel> SettingsViewController::readOfSetting(
    const SettingParameters& sent) {
  return {.read = routerStart(WebApiType::GetAccountSettingData({}), RouterSend::json),
          .decode = &DataViewModel::decodeAccountSettings,
          .shows = [sent](SettingsViewController& screen, const SettingsDataModel& stored) {
            // The caller settles and tells `sent` by what this returns; not held, it stays in doubt.
            screen.showRead(stored.data, sent);
            return HeldThere{.recordHeld = holdsSetting(stored.data, sent)};
          }};
}

void SettingsViewController::readSettingsAgain() {
  requestForScreen(
      sharedAs<SettingsViewController>(), WebApiType::GetAccountSettingData({}), &DataViewModel::decodeAccountSettings,
      [](SettingsViewController& screen, const SettingsDataModel& reply) { screen.showRead(reply.data); },
      // Still no word: the switches stay as they were stored, and are read again next time.
      [](SettingsViewController& screen, const RequestFailure&) { screen.settingsTableView->reloadData(); },
      {.offlineTitle = std::nullopt});
}

void SettingsViewController::showRead(const SettingsModel& model, const std::optional<SettingParameters>& toldByCaller) {
  storedSettingsInDoubt = false;
  const auto settled = SwitchTurns::settleByRead(storedSwitches(), model);
  showSwitches(model);
  if (std::any_of(settled.begin(), settled.end(), [&](const SettingParameters& turn) { return turn != toldByCaller; })) {
    showAlert(kSettingsUpdatedTitle, "", "OK");
  }
}

void SettingsViewController::showSwitches(const SettingsModel& model) {
  const SettingsModel stored = storedSwitches();
  // A turn given here is shown as given only while what the back end shows agrees with it.
  const auto turns = SwitchTurns::inDoubt(stored);
  std::erase_if(givenHere_, [&](const std::string& type) {
    return std::none_of(turns.begin(), turns.end(), [&](const SwitchTurns::InDoubt& turn) {
      return typeOf(turn.sent) == type && holdsSetting(model, turn.sent);
    });
  });
  isEmailEnabled = model.emailEnabled;
  isPushEnabled = model.pushEnabled;
  isStudyInvitationEnabled = model.studyInviteEnabled;
  // A switch still in doubt keeps its stored position, from which the position its turn went at
  // is known.
  const SettingsModel kept = SwitchTurns::toStore(stored, model);
  Stored::emailEnabled.setOrRemove(kept.emailEnabled);
  Stored::studyInviteEnabled.setOrRemove(kept.studyInviteEnabled);
  Stored::pushEnabled.setOrRemove(kept.pushEnabled);
  settingsTableView->reloadData();
}

SettingsViewModel::SettingsCompletion SettingsViewController::settingsReplyHandler() {
  std::weak_ptr<SettingsViewController> weak = sharedAs<SettingsViewController>();
  return [weak](std::optional<std::string> errorText, std::optional<SettingsModel> reply) {
    if (auto self = weak.lock()) self->handleUpdateSettingsReply(errorText, reply);
  };
}

void SettingsViewController::handleUpdateSettingsReply(const std::optional<std::string>& errorText,
                                                       const std::optional<SettingsModel>& reply) {
  if (errorText || !reply) {
    // Only a refusal in the back end's words gets here: a reply lost or unreadable is read back first.
    showAlert(errorText.value_or(reply_texts::unexpectedReply), "", "OK");
    // Refused: the turn stored nothing, and the back end holds what was stored before; refused as
    // too late, something else changed since, and the switches are read again.
    showGivenOrStoredPositions();
    settingsTableView->reloadData();
    if (storedSettingsInDoubt) readSettingsAgain();
    return;
  }
  showSwitches(*reply);
  if (reply->userStatus == "DEACTIVE") return endSessionAndShowSignIn(std::nullopt, TellWhatStays::no);
  showAlert(kSettingsUpdatedTitle, "", "OK");
}

void SettingsViewController::sideMenuBtnAction() {
  presentSideMenu(*this, std::static_pointer_cast<SideBarViewControllerDelegate>(sharedAs<SettingsViewController>()));
}

void SettingsViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  BaseViewController::didSelectSideMenuItem(row);
}

void SettingsViewController::notificationBtnAction() {
  isFromSideMenu = true;
  pushScene(*this, "Main", "NotificationsViewController");
}

void SettingsViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  if (isCoveredByPresentation()) return;
  if (isFromSideMenu && !isTabBarItemSelected) return;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
