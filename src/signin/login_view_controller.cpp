#include "src/signin/login_view_controller.h"

#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "platform/security/keychain.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/base/error_alert_title.h"
#include "src/components/screen_request.h"
#include "src/components/sign_in_fields.h"
#include "src/base/unsent_words.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

std::string bundleText(const platform::Bundle& bundle, std::string_view key, const std::string& fallback) {
  const auto value = bundle.object(key);
  return value.is_string() ? value.get<std::string>() : fallback;
}

}  // namespace

std::string appVersionText(const platform::Bundle& bundle) {
  return "Version: " + bundleText(bundle, "CFBundleShortVersionString", "1.0") +
         " Build: " + bundleText(bundle, "CFBundleVersion", "1");
}

void LoginViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  auto heading = makeLabel(CGRect{24, 130, 342, 40}, "Sign in to your study", "signInHeading");
  heading->setFont(screenFont("Roboto-Bold", 26));
  heading->setTextColor(UIColor::white());
  emailAddressTextField =
      makeSignInField(CGRect{24, 210, 342, 56}, "emailAddressTextField", "Email ID", "email-address");
  emailAddressTextField->setKeyboardType(platform::UIKeyboardType::emailAddress);
  passwordTextField = makeSignInField(CGRect{24, 290, 342, 56}, "passwordTextField", "Password", "password");
  passwordTextField->setSecureTextEntry(true);
  forgotPassBtn = makeButton(CGRect{190, 356, 176, 32}, "Forgot Password?", "forgotPassBtn");
  logInButton = makeButton(CGRect{24, 412, 342, 52}, "Sign In", "logInButton");
  termImgCheck = std::make_shared<platform::UIImageView>(CGRect{24, 488, 24, 24});
  termImgCheck->setAccessibilityIdentifier("termImgCheck");
  termsBtn = makeButton(CGRect{56, 484, 310, 32}, "I agree to the Terms of Use", "termsBtn");
  signUpButton = makeButton(CGRect{24, 560, 342, 44}, "New here? Sign Up", "signUpButton");
  appVersionLbl = makeLabel(CGRect{24, 780, 342, 20}, "", "appVersionLbl");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           heading, emailAddressTextField, passwordTextField, forgotPassBtn, logInButton, termImgCheck, termsBtn,
           signUpButton, appVersionLbl}) {
    root->addSubview(child);
  }
}

void LoginViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  style();
  auto self = sharedAs<LoginViewController>();
  logInButton->addTarget(self, &LoginViewController::loginBtnAction, platform::UIControlEventTouchUpInside);
  forgotPassBtn->addTarget(self, &LoginViewController::forgotPassBtnAction, platform::UIControlEventTouchUpInside);
  signUpButton->addTarget(self, &LoginViewController::signUpBtnAction, platform::UIControlEventTouchUpInside);
  emailAddressTextField->addTarget(self, &LoginViewController::emailEditBegin, platform::UIControlEventEditingDidBegin);
  emailAddressTextField->addTarget(self, &LoginViewController::emailFieldDidEnd, platform::UIControlEventEditingDidEnd);
  passwordTextField->addTarget(self, &LoginViewController::passwordEditBegin, platform::UIControlEventEditingDidBegin);
  passwordTextField->addTarget(self, &LoginViewController::passFieldDidEnd, platform::UIControlEventEditingDidEnd);
}

void LoginViewController::style() {
  view()->setBackgroundColor(appDarkBlue());
  for (const auto& button : {forgotPassBtn, signUpButton, termsBtn}) {
    button->setBackgroundColor(UIColor::clear());
    button->layer()->masksToBounds = true;
  }
  forgotPassBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 16));
  styleButton(*logInButton, 26, UIColor::white(), appNavy());
  logInButton->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  signUpButton->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  // The caption sits on the dark background, so white reads where the dark blue would vanish.
  termsBtn->setTitleColor(UIColor::white(), platform::UIControlStateNormal);
  termsBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  termImgCheck->setImage(platform::UIImage::named("checkbox_checked"));
  appVersionLbl->setTextColor(UIColor::white());
  appVersionLbl->setFont(screenFont("Roboto-Regular", 12));
  appVersionLbl->setText(appVersionText());
}

void LoginViewController::viewWillAppear(bool animated) {
  platform::UIViewController::viewWillAppear(animated);
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
}

void LoginViewController::emailEditBegin() { emailAddressTextField->setErrorMessage(""); }

void LoginViewController::emailFieldDidEnd() {
  checkEmailField(*emailAddressTextField, "Invalid Email Id", isEmailValid);
}

void LoginViewController::passwordEditBegin() { passwordTextField->setErrorMessage(""); }

void LoginViewController::passFieldDidEnd() {
  isPassValid = !passwordTextField->text().value_or("").empty();
  passwordTextField->setErrorMessage(isPassValid ? "" : "Enter Password");
}

void LoginViewController::loginBtnAction() {
  view()->endEditing(true);
  const auto email = emailAddressTextField->text();
  const auto password = passwordTextField->text();
  if (!email || !password) return;
  if (email->empty()) return emailAddressTextField->setErrorMessage("Please enter emailId");
  if (password->empty()) return passwordTextField->setErrorMessage("Please enter password");
  // The verdicts are of the texts as they stand, however they came into the fields: typed, or the
  // address filled in by the registration that found it has an account.
  emailFieldDidEnd();
  passFieldDidEnd();
  if (!isEmailValid || !isPassValid) {
    return postAlert("Please check the error above", "OK");
  }
  std::weak_ptr<LoginViewController> weak = sharedAs<LoginViewController>();
  loginViewModel.login(sharedAs<platform::UIViewController>(), *email, *password,
                       [weak](std::optional<std::string> errorText, std::optional<std::string>) {
                         if (errorText) return showAlert(alertTitleForError(*errorText, ErrorTitleList::signIn), "", "Retry");
                         if (auto screen = weak.lock()) screen->showChannelChoice();
                       });
}

void LoginViewController::showChannelChoice() {
  platform::Keychain::standard().remove(KeychainItem::isHomeScreenVisited);
  pushScene(*this, "Main", "ReceiveVerificationCodeViewController");
}

void LoginViewController::forgotPassBtnAction() { pushScene(*this, "Main", "ForgotPasswordViewController"); }

void LoginViewController::signUpBtnAction() { pushScene(*this, "Main", "SignUpViewController"); }

std::vector<UnsentThing> LoginViewController::unsentThings() const {
  return typedOnTheWayIn({emailAddressTextField, passwordTextField},
                         {"sign-in details", std::nullopt, SendOutcome::notSaved, true});
}

}  // namespace app
