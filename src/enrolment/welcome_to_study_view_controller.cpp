/*
 * Greets the participant with a short text about the screening and leads on to its questions or
 * back to the previous screen. loadView creates the controls and viewDidLoad styles them through
 * setupUI, then connects the two buttons. Those steps use the control pointers unchecked, so they
 * depend on loadView having run.
 */
#include "src/enrolment/welcome_to_study_view_controller.h"

#include "platform/ui/application.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/window.h"
#include "src/app/base_view_controller.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

namespace {

constexpr const char* kInfoText =
    "Thank you for choosing to take part. A few screening questions come first: they tell the study team "
    "whether this study suits you. Answer each one as it applies to you today; you can go back to change an "
    "answer before you submit.";

}  // namespace

void WelcomeToStudyViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appDarkBlue());
  setView(root);
  backBtn = makeBackButton();
  titleLbl = makeLabel(CGRect{24, 130, 342, 60}, "Welcome to the Eczema Study", "titleLbl");
  infoLbl = makeLabel(CGRect{24, 210, 342, 200}, kInfoText, "infoLbl");
  infoLbl->setFont(screenFont("Roboto-Regular", 18));
  infoLbl->setTextColor(platform::UIColor::white());
  proceedBtn = makeButton(CGRect{24, 460, 342, 52}, "Proceed", "proceedBtn");
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{backBtn, titleLbl, infoLbl, proceedBtn}) {
    root->addSubview(child);
  }
}

void WelcomeToStudyViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  setupUI();
  auto self = sharedAs<WelcomeToStudyViewController>();
  proceedBtn->addTarget(self, &WelcomeToStudyViewController::proceedBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &WelcomeToStudyViewController::backBtnAction, platform::UIControlEventTouchUpInside);
}

void WelcomeToStudyViewController::setupUI() {
  // The bar belongs to the navigation controller, not to this screen, so the tint stays after the
  // screen is left unless another screen sets it. Outside a navigation stack the step is skipped.
  if (auto navigation = navigationController()) navigation->navigationBar().barTintColor = appDarkBlue();
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(platform::UIColor::white());
  styleButton(*proceedBtn, 8, appCyan(), platform::UIColor::white());
  proceedBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  backBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  // The strip is added to the window rather than to this screen's view, so it is not removed along
  // with that view. With no key window it is left out.
  if (auto window = platform::UIApplication::shared().keyWindow()) addStatusBarStrip(*window);
}

void WelcomeToStudyViewController::proceedBtnAction() { openScreeningQuestions(); }

void WelcomeToStudyViewController::backBtnAction() {
  // Goes back to the screen already below this one rather than pushing a new one. Without a
  // navigation controller the tap does nothing.
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Kept apart from the button's action, so the screening can also be opened by a caller without a
// tap.
void WelcomeToStudyViewController::openScreeningQuestions() { pushScene(*this, "Main", "ScreeningQuesViewController"); }

}  // namespace app
