#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "src/components/sky_floating_label_text_field_with_icon.h"
#include "src/signin/forgot_pass_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// Asks for a password-reset link by e-mail, then returns to the root of the stack.
class ForgotPasswordViewController : public platform::UIViewController, public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // The address typed, until the reset is asked for.
  std::vector<UnsentThing> unsentThings() const override;

  void submitBtnAction();
  void loginBtnAction();
  void emailEditBegin();
  void emailFieldDidEnd();

  std::shared_ptr<platform::UILabel> forgotPassLbl;
  std::shared_ptr<platform::UIButton> submitBtn;
  std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> emailAddressTextField;
  std::shared_ptr<platform::UIButton> logInButton;
  ForgotPassViewModel forgotPassViewModel;
  bool isEmailValid = false;

 private:
  // The view model's report: a text comes up as the alert's title; acceptance returns to the root.
  void showReply(const std::optional<std::string>& text, std::optional<bool> isSuccess);
};

}  // namespace app
