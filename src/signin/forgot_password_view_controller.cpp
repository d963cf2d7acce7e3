#include "src/signin/forgot_password_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/components/sign_in_fields.h"
#include "src/base/unsent_words.h"
#include "src/base/session_store.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void ForgotPasswordViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  forgotPassLbl = makeLabel(CGRect{24, 130, 342, 56}, "Enter your e-mail address to receive a password reset link.",
                            "forgotPassLbl");
  emailAddressTextField =
      makeSignInField(CGRect{24, 210, 342, 56}, "emailAddressTextField", "Email Address", "email-address");
  emailAddressTextField->setKeyboardType(platform::UIKeyboardType::emailAddress);
  submitBtn = makeButton(CGRect{24, 300, 342, 52}, "Submit", "submitBtn");
  logInButton = makeButton(CGRect{24, 372, 342, 44}, "Back to Sign In", "logInButton");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           forgotPassLbl, emailAddressTextField, submitBtn, logInButton}) {
    root->addSubview(child);
  }
}

void ForgotPasswordViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  view()->setBackgroundColor(appDarkBlue());
  forgotPassLbl->setFont(screenFont("Roboto-Regular", 20));
  forgotPassLbl->setTextColor(UIColor::white());
  styleButton(*submitBtn, 26, UIColor::white(), appNavy());
  submitBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  logInButton->setBackgroundColor(UIColor::clear());
  logInButton->layer()->masksToBounds = true;
  logInButton->titleLabel()->setFont(screenFont("Roboto-Bold", 20));

  auto self = sharedAs<ForgotPasswordViewController>();
  submitBtn->addTarget(self, &ForgotPasswordViewController::submitBtnAction, platform::UIControlEventTouchUpInside);
  logInButton->addTarget(self, &ForgotPasswordViewController::loginBtnAction, platform::UIControlEventTouchUpInside);
  emailAddressTextField->addTarget(self, &ForgotPasswordViewController::emailFieldDidEnd,
                                   platform::UIControlEventEditingDidEnd);
  emailAddressTextField->addTarget(self, &ForgotPasswordViewController::emailEditBegin,
                                   platform::UIControlEventEditingDidBegin);
  std::weak_ptr<ForgotPasswordViewController> weak = self;
  forgotPassViewModel.reloadScreen = [weak](std::optional<std::string> text, std::optional<bool> isSuccess) {
    if (auto screen = weak.lock()) screen->showReply(text, isSuccess);
  };
}

void ForgotPasswordViewController::emailEditBegin() { emailAddressTextField->setErrorMessage(""); }

void ForgotPasswordViewController::emailFieldDidEnd() {
  checkEmailField(*emailAddressTextField, "INVALID EMAIL", isEmailValid);
}

void ForgotPasswordViewController::submitBtnAction() {
  // The address is checked as it stands now, not as it stood when its editing last ended.
  view()->endEditing(true);
  const auto text = emailAddressTextField->text();
  if (!text) return;
  if (text->empty()) return emailAddressTextField->setErrorMessage("Please enter email");
  if (!isEmailValid) return showAlert("Please check the error above", "", "OK");
  forgotPassViewModel.forgotPassword(sharedAs<platform::UIViewController>(), *text);
}

void ForgotPasswordViewController::showReply(const std::optional<std::string>& text, std::optional<bool> isSuccess) {
  if (text) return showAlert(*text, "", "Retry");
  if (!isSuccess.value_or(false)) return;
  showAlert("The password reset link has been sent to your email.", "", "Ok");
  if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

void ForgotPasswordViewController::loginBtnAction() { pushScene(*this, "Main", "LoginViewController"); }

std::vector<UnsentThing> ForgotPasswordViewController::unsentThings() const {
  return typedOnTheWayIn({emailAddressTextField}, {"email address"});
}

}  // namespace app
