// The registration form's sign-up action: the checks, the request and its outcome.
#include "platform/foundation/run_loop.h"
#include "platform/security/keychain.h"
#include "src/base/alerts.h"
#include "src/base/encryption.h"
#include "src/base/loading_indicator.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/error_alert_title.h"
#include "src/components/screen_request.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/idempotency_key.h"
#include "src/network/web_api_type.h"
#include "src/signin/login_view_controller.h"
#include "src/signin/sign_up_view_controller.h"

namespace app {

void SignUpViewController::signUpBtnAction() {
  view()->endEditing(true);
  showVerdict(rules.check(texts()));
}

void SignUpViewController::showVerdict(const SignUpVerdict& verdict) {
  using Field = SignUpVerdict::Field;
  switch (verdict.kind) {
    case SignUpVerdict::Kind::submit:
      return submit(texts());
    case SignUpVerdict::Kind::alert:
      if (verdict.dayInvalid) dayField->setErrorMessage("DD");
      return postAlert(verdict.text, "OK");
    case SignUpVerdict::Kind::fieldError:
      break;
  }
  switch (verdict.field) {
    case Field::firstName:
      return firstNameTextField->setErrorMessage(verdict.text);
    case Field::lastName:
      return lastNameTextField->setErrorMessage(verdict.text);
    case Field::email:
      return emailTextField->setErrorMessage(verdict.text);
    case Field::password:
      return passwordTextField->setErrorMessage(verdict.text);
    case Field::dateOfBirth:
      ageTextField->setErrorMessage(verdict.text);
      return dobLbl->setHidden(true);
    case Field::phoneNumber:
      phoneNumberTextField->setErrorMessage(verdict.text);
      return phnNumbLbl->setHidden(true);
    case Field::none:
      return;
  }
}

void SignUpViewController::submit(const SignUpTexts& texts) {
  const Parameters body = SignUpFormRules::requestBody(texts, rules.patientTypeSelected, Stored::fcmToken.valueOr(""));
  std::weak_ptr<SignUpViewController> weak = sharedAs<SignUpViewController>();
  signupViewModel.signUp(sharedAs<platform::UIViewController>(), body, [weak](SignUpOutcome outcome) {
    if (auto self = weak.lock()) self->handleSignUpResult(outcome);
  });
}

void SignUpViewController::handleSignUpResult(const SignUpOutcome& outcome) {
  registrationInDoubt_ = outcome.inDoubt;
  if (!outcome.failure && !outcome.inDoubt) {
    if (!outcome.asFirstGiven) return showVerificationChoice();
    // No call changes a registration: the account keeps the details first sent.
    std::weak_ptr<SignUpViewController> weak = sharedAs<SignUpViewController>();
    const std::string held =
        outcome.firstPassword
            ? "Your changes since were not sent: the password you first gave is the one that signs in to this "
              "account. You can change it, and your name, in My Account once you have signed in."
            : "Your changes since were not sent: the account holds the details as first given. You can change your "
              "name in My Account once you have signed in.";
    return showAlertWithAction(
        registrationThing(SendOutcome::saved).savedAsFirstGiven(), held,
        "OK", [weak] {
          if (auto self = weak.lock()) self->showVerificationChoice();
        });
  }
  std::weak_ptr<SignUpViewController> weak = sharedAs<SignUpViewController>();
  platform::RunLoop::main().post([weak, outcome] {
    auto self = weak.lock();
    if (!self) return;
    if (outcome.inDoubt) {
      hideLoader(self->view());
      return showInDoubtAlert(*self);
    }
    self->showSignUpError(*outcome.failure, outcome.earlierSignUpMayHaveMadeIt);
  });
}

void SignUpViewController::showVerificationChoice() {
  auto& keychain = platform::Keychain::standard();
  keychain.remove(KeychainItem::isHomeScreenVisited);
  keychain.remove(KeychainItem::appPasscode);
  keychain.set(Encryption::shared().encrypt("NO"), KeychainItem::isHomeScreenVisited);
  pushScene(*this, "Main", "ReceiveVerificationCodeViewController");
}

void SignUpViewController::showSignUpError(const RequestFailure& failure, bool earlierSignUpMayHaveMadeIt) {
  hideLoader(view());
  // The address has an account already (another's registration, or this one's in use since): sending
  // again cannot change that, so the way on is to sign in to it, with the address as typed. Where
  // this phone's own earlier sign-up of it got no reply, that one may have made it, with the
  // password given then, which the phone does not keep.
  if (failure.stated && failure.code == refusedAsTooLate) {
    std::weak_ptr<SignUpViewController> weak = sharedAs<SignUpViewController>();
    const std::string message =
        earlierSignUpMayHaveMadeIt
            ? "An earlier sign-up of this address from this phone got no reply and may have made this account, "
              "with the password you gave then. Sign in with that password, or use \"Forgot Password?\" to "
              "choose a new one."
            : "";
    return showAlertWithAction(failure.text, message, "Sign In", [weak] {
      if (auto self = weak.lock()) self->signInWithTheAddress();
    });
  }
  // A refusal with a reason (a date of birth, too many registrations) is told in the back end's
  // words; only a failure without one is named by its words' kind.
  showAlert(failure.stated ? failure.text : alertTitleForError(failure.text, ErrorTitleList::signUp), "", "Retry");
}

void SignUpViewController::signInWithTheAddress() {
  const auto address = emailTextField->text();
  auto navigation = navigationController();
  backToSignIn();
  if (!navigation || !address) return;
  for (const auto& screen : navigation->viewControllers()) {
    if (auto signIn = std::dynamic_pointer_cast<LoginViewController>(screen)) signIn->emailAddressTextField->setText(*address);
  }
}

}  // namespace app
