/*
 * Ties the sign-in and registration screens to their names in storyboard "Main", and one table
 * cell to its nib name. It has to run before a screen is asked for by name or the cell is
 * dequeued.
 */
#include "src/signin/signin_scenes.h"

#include "platform/ui/nib.h"
#include "src/signin/enter_otp_screen_view_controller.h"
#include "src/signin/forgot_password_view_controller.h"
#include "src/signin/login_view_controller.h"
#include "src/signin/otp_notification_screen_view_controller.h"
#include "src/signin/receive_verification_code_view_controller.h"
#include "src/signin/recieve_code_table_view_cell.h"
#include "src/signin/sign_up_view_controller.h"
#include "src/base/screen_registration.h"

namespace app {

void registerSignInScenes() {
  registerScreen<LoginViewController>("Main", "LoginViewController");
  registerScreen<ForgotPasswordViewController>("Main", "ForgotPasswordViewController");
  registerScreen<SignUpViewController>("Main", "SignUpViewController");
  // showVerificationChoice pushes this scene by the same two strings, so a change to either must
  // be made in both places.
  registerScreen<ReceiveVerificationCodeViewController>("Main", "ReceiveVerificationCodeViewController");
  registerScreen<OtpNotificationScreenViewController>("Main", "OtpNotificationScreenViewController");
  registerScreen<EnterOtpScreenViewController>("Main", "EnterOtpScreenViewController");
  // VerificationChannelRows dequeues with this same nibName. The factory ignores the responder it
  // is given and builds a new cell per call.
  platform::UINib::registerNib(RecieveCodeTableViewCell::nibName, [](platform::UIResponder*) {
    return std::make_shared<RecieveCodeTableViewCell>(platform::UITableViewCell::Style::defaultStyle,
                                                      RecieveCodeTableViewCell::nibName);
  });
}

}  // namespace app
