#include "src/signin/signin_scenes.h"

#include "platform/ui/nib.h"
#include "platform/ui/storyboard.h"
#include "src/signin/enter_otp_screen_view_controller.h"
#include "src/signin/forgot_password_view_controller.h"
#include "src/signin/login_view_controller.h"
#include "src/signin/otp_notification_screen_view_controller.h"
#include "src/signin/receive_verification_code_view_controller.h"
#include "src/signin/recieve_code_table_view_cell.h"
#include "src/signin/sign_up_view_controller.h"

namespace app {

namespace {

template <class Screen>
void registerMainScene(const char* identifier) {
  platform::UIStoryboard::registerScene("Main", identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerSignInScenes() {
  registerMainScene<LoginViewController>("LoginViewController");
  registerMainScene<ForgotPasswordViewController>("ForgotPasswordViewController");
  registerMainScene<SignUpViewController>("SignUpViewController");
  registerMainScene<ReceiveVerificationCodeViewController>("ReceiveVerificationCodeViewController");
  registerMainScene<OtpNotificationScreenViewController>("OtpNotificationScreenViewController");
  registerMainScene<EnterOtpScreenViewController>("EnterOtpScreenViewController");
  platform::UINib::registerNib(RecieveCodeTableViewCell::nibName, [](platform::UIResponder*) {
    return std::make_shared<RecieveCodeTableViewCell>(platform::UITableViewCell::Style::defaultStyle,
                                                      RecieveCodeTableViewCell::nibName);
  });
}

}  // namespace app
