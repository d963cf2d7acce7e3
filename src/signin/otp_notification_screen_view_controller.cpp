#include "src/signin/otp_notification_screen_view_controller.h"

#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void OtpNotificationScreenViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  InformationTextLabel =
      makeLabel(CGRect{24, 200, 342, 110},
                "We have sent a four-digit verification code. Enter it on the next screen to confirm your account.",
                "InformationTextLabel");
  continueButton = makeButton(CGRect{24, 340, 342, 52}, "Continue", "continueButton");
  root->addSubview(InformationTextLabel);
  root->addSubview(continueButton);
  // Styled before the inherited loading runs.
  root->setBackgroundColor(appDarkBlue());
  styleButton(*continueButton, 26, UIColor::white(), appDarkBlue());
  continueButton->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  InformationTextLabel->setFont(screenFont("Roboto-Regular", 18));
  InformationTextLabel->setTextColor(UIColor::white());
}

void OtpNotificationScreenViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  addBackButton(sharedAs<OtpNotificationScreenViewController>());
  continueButton->addTarget(sharedAs<OtpNotificationScreenViewController>(),
                            &OtpNotificationScreenViewController::continueBtnAction,
                            platform::UIControlEventTouchUpInside);
}

void OtpNotificationScreenViewController::continueBtnAction() {
  pushScene(*this, "Main", "EnterOtpScreenViewController");
}

}  // namespace app
