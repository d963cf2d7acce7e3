#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "src/components/sky_floating_label_text_field_with_icon.h"
#include "src/network/records/forgot_pass_model.h"

namespace app {

// Asks for a password-reset link by e-mail, then returns to the root of the stack.
class ForgotPasswordViewController : public platform::UIViewController {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void submitBtnAction();
  void loginBtnAction();
  void emailEditBegin();
  void emailFieldDidEnd();

  std::shared_ptr<platform::UILabel> forgotPassLbl;
  std::shared_ptr<platform::UIButton> submitBtn;
  std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> emailAddressTextField;
  std::shared_ptr<platform::UIButton> logInButton;
  bool isEmailValid = false;

 private:
  // A refusal without an error envelope still tells the participant why.
  void showReply(const ForgotPassDataModel& reply);
};

}  // namespace app
