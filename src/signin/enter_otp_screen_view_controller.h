#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/view_controller.h"
#include "src/network/records/resend_otp_model.h"
#include "src/signin/enter_otp_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// Four one-character code fields; verifies the code, routes the participant on, and resends.
class EnterOtpScreenViewController : public platform::UIViewController, public platform::UITextFieldDelegate,
                                     public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // The digits typed, until the code is sent.
  std::vector<UnsentThing> unsentThings() const override;

  void textFieldDidBeginEditing(platform::UITextField& field) override;
  void textFieldDidChange(platform::UITextField& field);
  void submitBtnAction();
  void resendCodeBtnAction();

  std::shared_ptr<platform::UIButton> resendCodeBtn;
  std::shared_ptr<platform::UITextField> otpTextField1;
  std::shared_ptr<platform::UITextField> otpTextField2;
  std::shared_ptr<platform::UITextField> otpTextField3;
  std::shared_ptr<platform::UITextField> otpTextField4;
  std::shared_ptr<platform::UIButton> submitButton;
  std::shared_ptr<platform::UILabel> informationLabel;
  std::optional<bool> isNew;
  EnterOTPViewModel enterOTPViewModel;

 private:
  std::array<std::shared_ptr<platform::UITextField>, 4> codeFields() const;
  void showVerified(bool wasNew);
  void offerRetry(const std::string& text);
  void showResent(const std::optional<DataClassOTP>& reply);
};

}  // namespace app
