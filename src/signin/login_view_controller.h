#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/bundle.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "src/components/sky_floating_label_text_field_with_icon.h"
#include "src/signin/login_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The e-mail and password sign-in, and the way to password reset and registration.
class LoginViewController : public platform::UIViewController, public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // The address and password typed, until they sign in.
  std::vector<UnsentThing> unsentThings() const override;
  void viewWillAppear(bool animated) override;

  void loginBtnAction();
  void forgotPassBtnAction();
  void signUpBtnAction();
  void emailEditBegin();
  void emailFieldDidEnd();
  void passwordEditBegin();
  void passFieldDidEnd();

  std::shared_ptr<platform::UIButton> forgotPassBtn;
  std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> emailAddressTextField;
  std::shared_ptr<platform::UIButton> logInButton;
  std::shared_ptr<platform::UIButton> signUpButton;
  std::shared_ptr<SkyFloatingLabelTextFieldWithIcon> passwordTextField;
  std::shared_ptr<platform::UIImageView> termImgCheck;
  std::shared_ptr<platform::UIButton> termsBtn;
  std::shared_ptr<platform::UILabel> appVersionLbl;
  bool isEmailValid = false;
  bool isPassValid = false;
  LoginViewModel loginViewModel;

 private:
  void style();
  void showChannelChoice();
};

// "Version: 1.2 Build: 34" from the bundle's Info values, "1.0" and "1" where one is missing or
// not a text.
std::string appVersionText(const platform::Bundle& bundle = platform::Bundle::main());

}  // namespace app
