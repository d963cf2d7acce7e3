#include "src/app/set_passcode_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/security/keychain.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "src/app/passcode_rules.h"
#include "src/base/alerts.h"
#include "src/base/encryption.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/app/tab_bar_controller.h"
#include "src/base/unsent_words.h"

namespace app {

using platform::CGRect;
using platform::UIColor;
using platform::UITextField;

namespace {

// A dot about 12 pt across, as a passcode screen's are.
constexpr double kPasscodeDotFontSize = 48;

// A passcode digit shows as a dot, as a password does.
std::shared_ptr<UITextField> makePasscodeField(CGRect frame, const std::string& identifier) {
  auto field = makeDigitField(frame, identifier);
  field->setSecureTextEntry(true);
  return field;
}

PasscodeDigits digits(const std::array<std::shared_ptr<UITextField>, 4>& fields) {
  PasscodeDigits typed;
  for (std::size_t i = 0; i < fields.size(); ++i) typed[i] = fields[i]->text();
  return typed;
}

// Shows the step's alert; true when there was one.
bool showStepAlert(const PasscodeStep& step) {
  if (step.kind != PasscodeStep::Kind::alert) return false;
  showAlert(step.alertTitle, "", step.alertButton);
  return true;
}

}  // namespace

void SetPasscodeViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  backBtnOutlt = makeBackButton();
  informationText = makeLabel(CGRect{24, 120, 342, 30}, "", "informationText");
  infoLbl2 = makeLabel(CGRect{24, 156, 342, 40}, "It keeps your study data private on this phone",
                       "infoLbl2");
  enterPasscodeLbl = makeLabel(CGRect{24, 210, 342, 24}, "Enter passcode", "enterPasscodeLbl");
  for (std::size_t i = 0; i < 4; ++i) {
    const auto x = 60.0 + 72.0 * static_cast<double>(i);
    passcodeTextFields[i] = makePasscodeField(CGRect{x, 240, 56, 56}, "passcodeTextField" + std::to_string(i + 1));
    confirmPassTextFields[i] = makePasscodeField(CGRect{x, 34, 56, 56}, "confirmPassTextField" + std::to_string(i + 1));
  }
  confirmPassCodeView = std::make_shared<platform::UIView>(CGRect{0, 310, 390, 100});
  confirmPassCodeView->setAccessibilityIdentifier("confirmPassCodeView");
  confirmPasscodeLbl = makeLabel(CGRect{24, 0, 342, 24}, "Confirm passcode", "confirmPasscodeLbl");
  confirmPassCodeView->addSubview(confirmPasscodeLbl);
  for (const auto& field : confirmPassTextFields) confirmPassCodeView->addSubview(field);
  setButton = makeButton(CGRect{45, 440, 300, 52}, "Set", "setButton");
  submitBtn = makeButton(CGRect{45, 440, 300, 52}, "Submit", "submitBtn");
  skipButton = makeButton(CGRect{45, 504, 300, 40}, "Skip", "skipButton");
  signoutLblBtn = makeButton(CGRect{45, 560, 220, 40}, "Forgot your passcode?", "signoutLblBtn");
  signoutBtnOutlt = makeButton(CGRect{270, 560, 80, 40}, "Sign out", "signoutBtnOutlt");

  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           backBtnOutlt, informationText, infoLbl2, enterPasscodeLbl, confirmPassCodeView, setButton, submitBtn,
           skipButton, signoutLblBtn, signoutBtnOutlt}) {
    root->addSubview(child);
  }
  for (const auto& field : passcodeTextFields) root->addSubview(field);

  auto self = sharedAs<SetPasscodeViewController>();
  setButton->addTarget(self, &SetPasscodeViewController::setBtnAction, platform::UIControlEventTouchUpInside);
  submitBtn->addTarget(self, &SetPasscodeViewController::submitBtnAction, platform::UIControlEventTouchUpInside);
  backBtnOutlt->addTarget(self, &SetPasscodeViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  signoutBtnOutlt->addTarget(self, &SetPasscodeViewController::logoutBtnAction, platform::UIControlEventTouchUpInside);
  signoutLblBtn->addTarget(self, &SetPasscodeViewController::logoutBtnAction, platform::UIControlEventTouchUpInside);
}

void SetPasscodeViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<SetPasscodeViewController>();
  std::weak_ptr<SetPasscodeViewController> weakSelf = self;
  for (auto* fields : {&passcodeTextFields, &confirmPassTextFields}) {
    for (const auto& field : *fields) {
      field->delegate = self;
      field->addTarget(this, [weakSelf](platform::UIControl& sender) {
        if (auto alive = weakSelf.lock()) alive->textFieldDidChange(static_cast<UITextField&>(sender));
      }, platform::UIControlEventEditingChanged);
    }
  }
}

void SetPasscodeViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  style();
  passcodeTextFields[0]->becomeFirstResponder();
  showMode();
  // The lock only ever asks: without a stored code it sends its session to sign in.
  const bool locks = PasscodeRules::modeFor(isFromNewUser, isFromSettings) == PasscodeMode::unlock;
  submitBtn->setHidden(isPassCodeEnable != 1 && !locks);
  setButton->setHidden(isPassCodeEnable == 1 || locks);
  skipButton->setHidden(true);
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
}

void SetPasscodeViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  CoverAlerts own;
  // Deciphered once the screen is in the window, so a changed value's alert has a screen to
  // appear on.
  if (isFromNewUser != false) return;
  auto stored = platform::Keychain::standard().get(KeychainItem::appPasscode);
  if (!stored) return sendToSignIn();
  existPassCode = Encryption::shared().decrypt(*stored);
}

void SetPasscodeViewController::sendToSignIn() {
  liftAlertCover(false);
  signOut();
  postAlert(PasscodeRules::signInForPasscode, "OK");
}

void SetPasscodeViewController::style() {
  for (const auto& label : {enterPasscodeLbl, confirmPasscodeLbl}) {
    label->setFont(screenFont("Roboto-Regular", 16));
    label->setTextColor(UIColor::white());
    label->setHidden(true);
  }
  confirmPassCodeView->setHidden(true);
  view()->setBackgroundColor(appDarkBlue());
  for (const auto& button : {submitBtn, setButton}) {
    styleButton(*button, 26, UIColor::white(), appDarkBlue());
    button->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  }
  skipButton->setBackgroundColor(UIColor::clear());
  skipButton->setTitleColor(UIColor::white(), platform::UIControlStateNormal);
  skipButton->setClipsToBounds(true);
  for (auto* fields : {&passcodeTextFields, &confirmPassTextFields}) {
    for (const auto& field : *fields) {
      setWhiteBorder(*field, 5);
      // The boxes only ever show a digit's dot; at 20 pt it would be a speck in a 56 pt box.
      field->setFont(screenFont("Roboto-Regular", kPasscodeDotFontSize));
    }
  }
  informationText->setFont(screenFont("Roboto-Regular", 20));
  informationText->setTextColor(UIColor::white());
  infoLbl2->setFont(screenFont("Roboto-Regular", 14));
  infoLbl2->setTextColor(UIColor::white());
}

void SetPasscodeViewController::showMode() {
  const auto mode = PasscodeRules::modeFor(isFromNewUser, isFromSettings);
  if (!mode) return;
  backBtnOutlt->setHidden(mode != PasscodeMode::change);
  signoutBtnOutlt->setHidden(mode != PasscodeMode::unlock);
  signoutLblBtn->setHidden(mode != PasscodeMode::unlock);
  switch (*mode) {
    case PasscodeMode::set:
      informationText->setText("Enable personal passcode");
      isPassCodeEnable = 2;
      confirmPassCodeView->setHidden(false);
      confirmPasscodeLbl->setHidden(false);
      enterPasscodeLbl->setHidden(false);
      break;
    case PasscodeMode::unlock:
      informationText->setText("Enter personal passcode");
      isPassCodeEnable = platform::Keychain::standard().get(KeychainItem::appPasscode) ? 1 : 0;
      break;
    case PasscodeMode::change:
      informationText->setText("Update your personal passcode");
      isPassCodeEnable = 2;
      break;
  }
}

void SetPasscodeViewController::textFieldDidBeginEditing(UITextField& field) { field.setText(""); }

void SetPasscodeViewController::textFieldDidChange(UITextField& field) {
  CoverAlerts own;
  if (field.text().value_or("").empty()) return;
  for (std::size_t i = 0; i < 4; ++i) {
    if (&field == passcodeTextFields[i].get()) {
      if (i < 3) {
        passcodeTextFields[i + 1]->becomeFirstResponder();
      } else {
        field.resignFirstResponder();
      }
      return;
    }
    if (&field == confirmPassTextFields[i].get()) {
      if (i < 3) {
        confirmPassTextFields[i + 1]->becomeFirstResponder();
        return;
      }
      field.resignFirstResponder();
      if (showStepAlert(PasscodeRules::confirmationTyped(digits(passcodeTextFields), digits(confirmPassTextFields)))) {
        for (const auto& confirm : confirmPassTextFields) confirm->setText("");
      }
      return;
    }
  }
}

void SetPasscodeViewController::setBtnAction() {
  CoverAlerts own;
  const auto mode = PasscodeRules::modeFor(isFromNewUser, isFromSettings).value_or(PasscodeMode::change);
  const auto step = PasscodeRules::set(mode, digits(passcodeTextFields), digits(confirmPassTextFields));
  if (step.kind != PasscodeStep::Kind::store) {
    showStepAlert(step);
    return;
  }
  // The screen stays, with what was typed, until the code is really kept: a code lost on the way
  // would leave the next start asking for one nobody chose.
  if (!platform::Keychain::standard().set(Encryption::shared().encrypt(step.passcode), KeychainItem::appPasscode)) {
    showAlert(PasscodeRules::notStored, PasscodeRules::notStoredMessage, "OK");
    return;
  }
  passcodeKept_ = true;
  // A lock screen is released once dismissed and has nowhere left to route.
  std::weak_ptr<SetPasscodeViewController> weakSelf = sharedAs<SetPasscodeViewController>();
  dismiss(true, [weakSelf] {
    if (auto self = weakSelf.lock()) self->routeAfterSet();
  });
}

void SetPasscodeViewController::routeAfterSet() {
  if (isFromNewUser == true) {
    // A new participant enrols next: the study list leads on to screening and consent.
    pushScene(*this, "Main", opensTabsAfterSet ? "TabBarController" : "ListOfStudiesViewController");
  } else if (isFromSettings == true) {
    std::weak_ptr<SetPasscodeViewController> weakSelf = sharedAs<SetPasscodeViewController>();
    presentChoices(*this, ChoiceStyle::alert, "Passcode has been updated", "", {AlertChoice{"OK", [weakSelf] {
                                                                                 isFromSideMenu = false;
                                                                                 auto self = weakSelf.lock();
                                                                                 if (!self) return;
                                                                                 if (auto navigation =
                                                                                         self->navigationController()) {
                                                                                   navigation->popViewController(true);
                                                                                 }
                                                                               }}});
  } else if (Stored::userApprovalStatus.isPresent()) {
    pushScene(*this, "Main", "TabBarController");
  }
}

void SetPasscodeViewController::submitBtnAction() {
  CoverAlerts own;
  const auto step = PasscodeRules::submit(digits(passcodeTextFields), existPassCode);
  if (step.kind == PasscodeStep::Kind::unlock) {
    dismiss(true);
  } else {
    showStepAlert(step);
  }
}

void SetPasscodeViewController::logoutBtnAction() {
  // What the screens behind asked goes with them.
  liftAlertCover(false);
  // A code forgotten, or one that can no longer be read, opens nothing again: the participant
  // proves who they are at sign-in and then chooses a new one before the tabs.
  platform::Keychain::standard().remove(KeychainItem::appPasscode);
  // Not dismissed first: sign-in replaces the window's root, lock and all, so nothing behind the
  // lock is seen on the way out. What the screens behind held unsent is told over sign-in, and so is
  // what stays on the phone, as the side menu's Logout tells it.
  signOut();
}

void SetPasscodeViewController::backBtnAction() {
  isFromSideMenu = false;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SetPasscodeViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  if (isFromNewUser == false) liftAlertCover(true);
}

void SetPasscodeViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Covered by a presentation (the lock after ten minutes away), the screen comes back once it
  // goes: dismissing now would take the lock away with nothing typed.
  if (presentedViewController()) return;
  if (auto navigation = navigationController()) navigation->dismiss(true);
}

std::vector<UnsentThing> SetPasscodeViewController::unsentThings() const {
  if (isPassCodeEnable == 1 || passcodeKept_) return {};
  const auto& entered = passcodeTextFields;
  const auto& confirmed = confirmPassTextFields;
  if (!holdsTypedText({entered[0], entered[1], entered[2], entered[3], confirmed[0], confirmed[1], confirmed[2],
                       confirmed[3]})) {
    return {};
  }
  return {{"new passcode"}};
}

}  // namespace app
