#include "src/signin/enter_otp_screen_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/security/keychain.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/app/set_passcode_view_controller.h"
#include "src/base/styling.h"
#include "src/signin/enter_otp_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

using platform::CGRect;
using platform::UIColor;
using platform::UITextField;

namespace {

// The stored e-mail, only when it is stored as a text.
std::optional<std::string> storedEmail() { return Stored::emailID.exactValue(); }

}  // namespace

void EnterOtpScreenViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  informationLabel = makeLabel(CGRect{24, 150, 342, 66}, "Enter the four-digit code we sent you.", "informationLabel");
  otpTextField1 = makeDigitField(CGRect{60, 250, 56, 56}, "otpTextField1");
  otpTextField2 = makeDigitField(CGRect{132, 250, 56, 56}, "otpTextField2");
  otpTextField3 = makeDigitField(CGRect{204, 250, 56, 56}, "otpTextField3");
  otpTextField4 = makeDigitField(CGRect{276, 250, 56, 56}, "otpTextField4");
  submitButton = makeButton(CGRect{24, 350, 342, 52}, "Submit", "submitButton");
  resendCodeBtn = makeButton(CGRect{24, 420, 342, 40}, "Resend Code", "resendCodeBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           informationLabel, otpTextField1, otpTextField2, otpTextField3, otpTextField4, submitButton, resendCodeBtn}) {
    root->addSubview(child);
  }
}

std::array<std::shared_ptr<UITextField>, 4> EnterOtpScreenViewController::codeFields() const {
  return {otpTextField1, otpTextField2, otpTextField3, otpTextField4};
}

void EnterOtpScreenViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  addBackButton(sharedAs<EnterOtpScreenViewController>());
  isNew = Stored::isNewUser.valueOr(false);
  view()->setBackgroundColor(appDarkBlue());
  for (const auto& field : codeFields()) {
    setWhiteBorder(*field, 5);
    field->setFont(screenFont("Roboto-Regular", 20));
  }
  otpTextField1->becomeFirstResponder();
  styleButton(*submitButton, 26, UIColor::white(), appDarkBlue());
  submitButton->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  informationLabel->setFont(screenFont("Roboto-Regular", 18));
  informationLabel->setTextColor(UIColor::white());
  resendCodeBtn->layer()->masksToBounds = true;
  resendCodeBtn->setBackgroundColor(UIColor::clear());
  resendCodeBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 16));

  auto self = sharedAs<EnterOtpScreenViewController>();
  std::weak_ptr<EnterOtpScreenViewController> weak = self;
  for (const auto& field : codeFields()) {
    field->delegate = self;
    field->addTarget(
        field.get(),
        [weak](platform::UIControl& sender) {
          if (auto alive = weak.lock()) alive->textFieldDidChange(static_cast<UITextField&>(sender));
        },
        platform::UIControlEventEditingChanged);
  }
  submitButton->addTarget(self, &EnterOtpScreenViewController::submitBtnAction, platform::UIControlEventTouchUpInside);
  resendCodeBtn->addTarget(self, &EnterOtpScreenViewController::resendCodeBtnAction,
                           platform::UIControlEventTouchUpInside);
}

void EnterOtpScreenViewController::textFieldDidBeginEditing(UITextField& field) { field.setText(""); }

void EnterOtpScreenViewController::textFieldDidChange(UITextField& field) {
  if (field.text().value_or("").empty()) return;
  const auto fields = codeFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].get() != &field) continue;
    if (i + 1 < fields.size()) {
      fields[i + 1]->becomeFirstResponder();
    } else {
      field.resignFirstResponder();
    }
    return;
  }
}

void EnterOtpScreenViewController::submitBtnAction() {
  std::string code;
  for (const auto& field : codeFields()) {
    const std::string text = field->text().value_or("");
    if (text.empty()) return showAlert("Please fill a valid 4 digit OTP!", "", "OK");
    code += text;
  }
  const auto email = storedEmail();
  if (!email) {
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
    return postAlert("Please try login again!", "Retry");
  }
  const bool wasNew = isNew.value_or(false);
  const TextParameters body = {
      {"code", code}, {"email", *email}, {"isNew", wasNew ? "true" : "false"}, {"studyId", "2"}};
  std::weak_ptr<EnterOtpScreenViewController> weak = sharedAs<EnterOtpScreenViewController>();
  enterOTPViewModel.verifyOTP(sharedAs<platform::UIViewController>(), body,
                              [weak, wasNew](std::optional<RequestFailure> failure, std::optional<OTPSuccessModel>) {
                                auto screen = weak.lock();
                                if (!screen) return;
                                if (!failure) return screen->showVerified(wasNew);
                                Stored::loggedIn.set(false);
                                if (failure->transport) return screen->offerRetry(failure->text);
                                postAlert(failure->text, "Retry");
                                for (const auto& field : screen->codeFields()) field->setText("");
                              });
}

// No reply came, so the code may have been taken: it stays typed, and Retry sends it again under
// the same key, which the back end answers as the first if it was.
void EnterOtpScreenViewController::offerRetry(const std::string& text) {
  std::weak_ptr<EnterOtpScreenViewController> weak = sharedAs<EnterOtpScreenViewController>();
  platform::RunLoop::main().post([weak, text] {
    if (!weak.lock()) return;
    showAlertWithAction(text, "", "Retry", [weak] {
      if (auto self = weak.lock()) self->submitBtnAction();
    });
  });
}

void EnterOtpScreenViewController::showVerified(bool wasNew) {
  Stored::loggedIn.set(true);
  if (wasNew) {
    // Nobody waits for the tasks: the passcode screen comes up at once.
    enterOTPViewModel.saveUserTasks(sharedAs<platform::UIViewController>(),
                                    [](std::optional<std::string>, std::optional<SaveUserTaskData> reply) {
                                      if (reply && reply->isSuccess == true) platform::Log::info("Success: tasks created");
                                    });
    // Enrolment goes on at the study list, behind the passcode the participant sets now, even
    // where one was set on this phone before.
    pushScene<SetPasscodeViewController>(*this, "Main", "SetPasscodeViewController",
                                         [](SetPasscodeViewController& passcode) { passcode.isFromNewUser = true; });
    return;
  }
  // The back end has the participant's tasks: enrolled, so every later start opens the tabs too.
  markEnrolmentFinished();
  if (!Stored::userApprovalStatus.value()) return;
  if (platform::Keychain::standard().get(KeychainItem::appPasscode)) {
    pushScene(*this, "Main", "TabBarController");
    return;
  }
  // A phone without their passcode (a new phone, or another participant's sign-in removed it):
  // they choose one, confirmed, before the tabs, so the lock never meets a code nobody chose.
  pushScene<SetPasscodeViewController>(*this, "Main", "SetPasscodeViewController",
                                       [](SetPasscodeViewController& passcode) {
                                         passcode.isFromNewUser = true;
                                         passcode.opensTabsAfterSet = true;
                                       });
}

void EnterOtpScreenViewController::resendCodeBtnAction() {
  if (!storedEmail()) return showAlert("Delete the App and try again", "", "OK");
  std::weak_ptr<EnterOtpScreenViewController> weak = sharedAs<EnterOtpScreenViewController>();
  enterOTPViewModel.resendOTP(sharedAs<platform::UIViewController>(),
                              [weak](std::optional<std::string> errorText, std::optional<DataClassOTP> reply) {
                                if (errorText) return postAlert(*errorText, "Retry");
                                if (auto screen = weak.lock()) screen->showResent(reply);
                              });
}

void EnterOtpScreenViewController::showResent(const std::optional<DataClassOTP>& reply) {
  if (!reply || !reply->isSuccess) return;
  if (*reply->isSuccess) return showAlert(reply->responseMessage.value_or("Code Sent."), "", "Ok");
  // A refused resend says why, so the participant is not left waiting for a code.
  showAlert(reply->responseMessage.value_or("The code could not be sent. Please try again."), "", "Retry");
}

std::vector<UnsentThing> EnterOtpScreenViewController::unsentThings() const {
  const auto fields = codeFields();
  return typedOnTheWayIn({fields[0], fields[1], fields[2], fields[3]}, {"verification code"});
}

}  // namespace app
