/*
 * Asks for the study access code and dismisses itself once the typed text matches the configured
 * one. The submit button leads to submitBtnTapped, which checks the field through
 * isStudyAccessCode and records the success in the session store. A refusal shows an alert and
 * leaves the screen open.
 */
#include "src/enrolment/velm_security_key_view_controller.h"

#include "src/base/alerts.h"
#include "src/base/app_config.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/components/sign_in_fields.h"
#include "src/base/unsent_words.h"

namespace app {

using platform::CGRect;

namespace {

constexpr const char* kRefusedTitle = "Security code is not valid, Please contact Velm team or enter a valid code.";

}  // namespace

// Absent text never matches. Nothing is trimmed or case-folded, so a trailing space is enough for
// a refusal.
bool isStudyAccessCode(const std::optional<std::string>& text) {
  return text && *text == AppConfig::shared().studyAccessCode;
}

void VelmSecurityKeyViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appDarkBlue());
  setView(root);
  auto heading = makeLabel(CGRect{24, 180, 342, 70}, "Enter the study access code", "securityKeyHeading");
  heading->setFont(screenFont("Roboto-Bold", 24));
  heading->setTextColor(platform::UIColor::white());
  securityKeyTextField =
      makeSignInField(CGRect{24, 290, 342, 56}, "securityKeyTextField", "Security key", "securityKey");
  submitBtn = makeButton(CGRect{24, 390, 342, 52}, "Submit", "submitBtn");
  root->addSubview(heading);
  root->addSubview(securityKeyTextField);
  root->addSubview(submitBtn);
}

void VelmSecurityKeyViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  styleButton(*submitBtn, 26, platform::UIColor::white(), appNavy());
  submitBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  // Without the delegate, textFieldDidBeginEditing would not be called and the field would keep
  // its old text.
  securityKeyTextField->delegate = sharedAs<VelmSecurityKeyViewController>();
  submitBtn->addTarget(sharedAs<VelmSecurityKeyViewController>(), &VelmSecurityKeyViewController::submitBtnTapped,
                       platform::UIControlEventTouchUpInside);
}

// Each return to the field starts from empty, so a refused code is typed anew rather than edited.
void VelmSecurityKeyViewController::textFieldDidBeginEditing(platform::UITextField& field) { field.setText(""); }

void VelmSecurityKeyViewController::submitBtnTapped() {
  view()->endEditing(true);
  if (!isStudyAccessCode(securityKeyTextField->text())) return showAlert(kRefusedTitle, "", "OK");
  // Reached only after a match, so a refused code neither sets the flag nor closes the screen.
  Stored::isVelmPasscodeValid.set(true);
  dismiss(true);
}

std::vector<UnsentThing> VelmSecurityKeyViewController::unsentThings() const {
  return typedOnTheWayIn({securityKeyTextField}, {"study access code"});
}

}  // namespace app
