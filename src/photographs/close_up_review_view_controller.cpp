/*
 * Shows the stored close-ups of four body regions as tiles, opens a tapped one for review, and
 * leads on to the scalp questions or back to the photograph screen. viewWillAppear asks for the
 * stored photographs, and handleStoredPhotographs turns the reply into file lists, availability
 * flags and pictures. A tap goes through openRegionReview, which depends on those flags;
 * prepareRetake and handlePickedImage serve a replacement. The index 0 to 3 stands for head,
 * trunk, upper and lower extremity throughout, so the tiles, lists and tap actions must keep that
 * order.
 */
#include "src/photographs/close_up_review_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/photographs/close_up_photographs_view_controller.h"
#include "src/photographs/photograph_screen_layout.h"
#include "src/photographs/photograph_sections.h"
#include "src/photographs/review_retake_texts.h"

namespace app {

using platform::CGRect;

// Lays the tiles out in two columns, from 24 to 184 and from 206 to 366, so the right edge meets
// that of the text and of Continue (24 + 342 = 366).
void CloseUpReviewViewController::loadView() {
  auto screen = makePhotographScreen(*this, HeaderBell::none);
  auto root = screen.root;
  bgView = screen.bgView;
  backBtn = screen.header.backButton;
  titleLbl = screen.header.title;
  introLbl1 = makeLabel(CGRect{24, 112, 342, 88},
                        "Review your close-up photographs. Tap a photograph to see it; retake it if it is not clear.",
                        "introLbl1");
  root->addSubview(introLbl1);
  auto head = makePhotoTile(*root, CGRect{24, 216, 160, 150}, "Head", "img1");
  auto trunk = makePhotoTile(*root, CGRect{206, 216, 160, 150}, "Trunk", "img2");
  auto upper = makePhotoTile(*root, CGRect{24, 410, 160, 150}, "Upper Extremity", "img3");
  auto lower = makePhotoTile(*root, CGRect{206, 410, 160, 150}, "Lower Extremity", "img4");
  headImgView = head.image;
  // The label members carry the names of full-body views but hold region captions here:
  // fullFrontLbl is Head, fullLeftSideLbl Trunk, fullRightSideLbl Upper Extremity and fullBackLbl
  // Lower Extremity.
  fullFrontLbl = head.name;
  trunkImgView = trunk.image;
  fullLeftSideLbl = trunk.name;
  upperImgView = upper.image;
  fullRightSideLbl = upper.name;
  lowerImgView = lower.image;
  fullBackLbl = lower.name;
  // The tap controls are connected here because they are kept in no member, so viewDidLoad could
  // not reach them.
  auto self = sharedAs<CloseUpReviewViewController>();
  head.tap->addTarget(self, &CloseUpReviewViewController::img1ClickedAction, platform::UIControlEventTouchUpInside);
  trunk.tap->addTarget(self, &CloseUpReviewViewController::img2ClickedAction, platform::UIControlEventTouchUpInside);
  upper.tap->addTarget(self, &CloseUpReviewViewController::img3Clicked, platform::UIControlEventTouchUpInside);
  lower.tap->addTarget(self, &CloseUpReviewViewController::img4Clicked, platform::UIControlEventTouchUpInside);
  continueBtn = makeButton(CGRect{24, 712, 342, 52}, "Continue", "continueBtn");
  root->addSubview(continueBtn);
}

void CloseUpReviewViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<CloseUpReviewViewController>();
  continueBtn->addTarget(self, &CloseUpReviewViewController::continueBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &CloseUpReviewViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  setupCloseUpScreen();
}

// Asks at each appearance and not once in viewDidLoad, so the tiles catch up with what changed
// while another screen was in front.
void CloseUpReviewViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  loadStoredPhotographs();
}

void CloseUpReviewViewController::setupCloseUpScreen() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleHeaderTitle(*titleLbl);
  bgView->setBackgroundColor(appOffWhite());
  styleNavyText(*introLbl1, "Roboto-Regular", 17);
  styleActionButton(*continueBtn);
}

// A failure or an empty model returns before any member changes, so the lists, flags and pictures
// of an earlier reply stay in use.
void CloseUpReviewViewController::handleStoredPhotographs(const std::optional<RequestFailure>& failure,
                                                          const std::optional<PhotographModel>& model) {
  // The review reads them again when it next appears; the button only closes.
  if (failure) return showAlert(failure->text, "", "OK");
  if (!model) return;
  storedPhotographs = model;
  constexpr int closeUps = kCloseUpSection;
  // The reply says which regions were photographed and names the files a retake replaces.
  if (const auto lists = sectionViewLists(*model, closeUps)) {
    // The two arrays run in parallel with the lists of the section: entry 1 fills closeUpTrunkImg
    // and isTrunkAvailable. A region without a list gets an empty vector, which also clears what
    // an earlier reply left there.
    std::vector<Optional>* stored[] = {&closeUpHeadImg, &closeUpTrunkImg, &closeUpUpperImg, &closeUpLowerImg};
    bool* available[] = {&isHeadAvailable, &isTrunkAvailable, &isUpperAvailable, &isLowerAvailable};
    for (std::size_t part = 0; part < std::size(stored); ++part) {
      *stored[part] = (*lists)[part]->value_or(std::vector<Optional>{});
      *available[part] = isViewCaptured(*(*lists)[part]);
    }
  }
  showStoredPhotographs(*model, closeUps, {headImgView, trunkImgView, upperImgView, lowerImgView});
}

// A tap on a region without a photograph does nothing. previousImageName is set before the review
// opens, so that it names the file of this region and not of one opened earlier.
void CloseUpReviewViewController::openRegionReview(bool available, const std::shared_ptr<platform::UIImageView>& image,
                                                   const std::vector<Optional>& stored, int index) {
  if (!available) return;
  previousImageName = firstFileName(stored);
  openPhotoReview(image->image(), closeUpRegionName(index).value_or(""), index,
                  platform::UIModalPresentationStyle::fullScreen);
}

void CloseUpReviewViewController::img1ClickedAction() {
  openRegionReview(isHeadAvailable, headImgView, closeUpHeadImg, 0);
}
void CloseUpReviewViewController::img2ClickedAction() {
  openRegionReview(isTrunkAvailable, trunkImgView, closeUpTrunkImg, 1);
}
void CloseUpReviewViewController::img3Clicked() {
  openRegionReview(isUpperAvailable, upperImgView, closeUpUpperImg, 2);
}
void CloseUpReviewViewController::img4Clicked() {
  openRegionReview(isLowerAvailable, lowerImgView, closeUpLowerImg, 3);
}

// Both lookups are checked before any member is written, so an index without a region or texts
// returns false and leaves the values of the previous retake whole.
bool CloseUpReviewViewController::prepareRetake(int index) {
  const auto region = closeUpRegionName(index);
  const auto texts = sectionRetakeTexts(kCloseUpSection, index);
  if (!region || !texts) {
    platform::Log::debug("Invalid");
    return false;
  }
  retakenRegion = *region;
  photoTitle = texts->title;
  photoDesc = texts->description;
  return true;
}

void CloseUpReviewViewController::handlePickedImage(platform::UIImagePickerController& picker,
                                                    const platform::UIImage& image) {
  uploadReplacement(image);
  picker.dismiss(true);
}

void CloseUpReviewViewController::leaveReview() { returnToScene(*this, "Photograph", "PhotographViewController"); }

// The status carries the task it was given for. With task "12", "12_true" and "12_false" both
// count as answered, whichever the answer was; a status left from task "11" does not, and the
// questions are asked again.
bool CloseUpReviewViewController::isOptionalPhotoQuestionAnswered() {
  const std::string taskId = Stored::photogrpahTaskId.valueOr("");
  const auto status = Stored::optionalStatus.value();
  return status && (*status == taskId + "_false" || *status == taskId + "_true");
}

// The review is marked as done before the road divides, so both ways out record it.
// storedPhotographs is still empty if no reply has arrived, and the scalp questions accept that.
void CloseUpReviewViewController::continueBtnAction() {
  Stored::closeUpReview.set(true);
  if (isOptionalPhotoQuestionAnswered()) return returnToScene(*this, "Photograph", "PhotographViewController");
  pushScalpQuestions(*this, storedPhotographs, isFlare, taskID);
}

void CloseUpReviewViewController::backBtnAction() { returnToScene(*this, "Photograph", "PhotographViewController"); }

}  // namespace app
