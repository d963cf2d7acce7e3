/*
 * Shows the instructions for taking screening photographs and leads on to the screen where the
 * body parts are picked. loadView creates and places the views, and viewDidLoad then fills, styles
 * and connects them, so a view used in the second has to be made in the first.
 */
#include "src/enrolment/photo_submission1_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

// The adjacent literals join into one string with nothing between them, so a line that breaks
// inside a sentence must keep its trailing space. The blank lines between the instructions come
// only from the written line breaks.
const char* const PhotoSubmission1ViewController::instructions =
    "* Please take all photos in clothing that allows the extent of the skin disease to be seen (e.g., swimming "
    "suit, undergarments, tank top and shorts). \n\n "
    "* Do not include your face in the photo, unless you have a special area of interest on the face that you would "
    "like the researchers to be aware of. \n\n "
    "* You may need someone to help take these photos.\n\n "
    "* If you do not have anyone to help take the photos, or to capture larger areas of your body, place your phone "
    "on a stable object such as a table, bookshelf, or stack of books, at the height of your belly button. \n\n "
    "* You may use the camera timer or zoom functions to assist.";

void PhotoSubmission1ViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  // The title is made empty here and gets its text in viewDidLoad; the header's button and label
  // are kept in fields because viewDidLoad styles them.
  const ScreenHeader header = makeScreenHeader("", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  titleLbl = header.title;
  contentLbl = std::make_shared<platform::UITextView>(CGRect{16, 116, 358, 580});
  contentLbl->setAccessibilityIdentifier("contentLbl");
  // The instructions can be scrolled and read but not typed over.
  contentLbl->isEditable = false;
  continueBtn = makeButton(CGRect{24, 720, 342, 52}, "Continue", "continueBtn");
  root->addSubview(header.view);
  root->addSubview(contentLbl);
  root->addSubview(continueBtn);
}

void PhotoSubmission1ViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  backBtn->setHidden(false);
  backBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  titleLbl->setText("Photo Submission");
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(UIColor::white());
  contentLbl->setFont(screenFont("Roboto-Regular", 18));
  contentLbl->textColor = appNavy();
  contentLbl->setText(instructions);
  styleButton(*continueBtn, 8, appCyan(), UIColor::white());
  continueBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  auto self = sharedAs<PhotoSubmission1ViewController>();
  backBtn->addTarget(self, &PhotoSubmission1ViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  continueBtn->addTarget(self, &PhotoSubmission1ViewController::continueBtnAction,
                         platform::UIControlEventTouchUpInside);
}

void PhotoSubmission1ViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

// The scene is looked up by these two names, so renaming the storyboard or the scene means
// changing them here too.
void PhotoSubmission1ViewController::continueBtnAction() { pushScene(*this, "Main", "PhotoSubmission2ViewController"); }

}  // namespace app
