#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "src/app/base_view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// The four-digit personal passcode, in three modes: a new participant sets it with confirmation,
// settings change it, and the scene delegate's lock asks for it. It is kept only enciphered in
// the keychain item "AppPasscode".
class SetPasscodeViewController : public BaseViewController, public platform::UITextFieldDelegate,
                                  public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // A new passcode being chosen; digits typed to unlock are no one's to keep.
  std::vector<UnsentThing> unsentThings() const override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // The lock's leaving lets the alerts held behind it come up.
  void viewDidDisappear(bool animated) override;

  void textFieldDidBeginEditing(platform::UITextField& field) override;
  void textFieldDidChange(platform::UITextField& field);

  void setBtnAction();
  void submitBtnAction();
  void backBtnAction();
  void logoutBtnAction();

  std::shared_ptr<platform::UIButton> backBtnOutlt;
  std::shared_ptr<platform::UILabel> infoLbl2;
  std::shared_ptr<platform::UIButton> skipButton;
  std::shared_ptr<platform::UIButton> setButton;
  std::shared_ptr<platform::UIButton> submitBtn;
  std::array<std::shared_ptr<platform::UITextField>, 4> passcodeTextFields;
  std::array<std::shared_ptr<platform::UITextField>, 4> confirmPassTextFields;
  std::shared_ptr<platform::UIView> confirmPassCodeView;
  std::shared_ptr<platform::UILabel> enterPasscodeLbl;
  std::shared_ptr<platform::UILabel> confirmPasscodeLbl;
  std::shared_ptr<platform::UIButton> signoutLblBtn;
  std::shared_ptr<platform::UIButton> signoutBtnOutlt;
  std::shared_ptr<platform::UILabel> informationText;

  // 0: no passcode stored, 1: a stored passcode was loaded (unlock), 2: setting a passcode.
  int isPassCodeEnable = 2;
  std::string existPassCode;
  std::optional<bool> isFromNewUser;
  std::optional<bool> isFromSettings;
  // A returning participant choosing a passcode on a phone that holds none of theirs: the tabs,
  // not enrolment, come after it.
  bool opensTabsAfterSet = false;

 private:
  void style();
  void showMode();
  void routeAfterSet();
  // The lock found no passcode to ask for: the session ends and its owner signs in again.
  void sendToSignIn();

  // The passcode chosen here is kept in the keychain.
  bool passcodeKept_ = false;
};

}  // namespace app
