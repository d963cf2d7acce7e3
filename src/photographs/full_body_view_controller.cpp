/*
 * Runs the capture of one photograph section after another on a single screen. A tapped row is
 * remembered in rules_; a camera picture is then uploaded directly, while a library picture first
 * goes through the quality check. Both meet in uploadPhotoLater and uploadSectionPhoto, and a
 * successful save is recorded in rules_, which supplies the ticks and decides when to move on.
 * viewModel is shared with viewRows, so changes made to it here are followed by a table reload.
 */
#include "src/base/jpeg_base64.h"
#include "src/photographs/full_body_view_controller.h"

#include <tuple>

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/driver/class_name.h"
#include "platform/ui/nib.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/camera_opening.h"
#include "src/network/image_quality_service.h"
#include "src/photographs/full_body_table_view_cell.h"
#include "src/components/photo_source_sheet.h"
#include "src/base/screen_routing.h"
#include "src/photographs/close_up_review_view_controller.h"
#include "src/photographs/photograph_sections.h"
#include "src/photographs/photograph_requests.h"
#include "src/photographs/photograph_screen_layout.h"
#include "src/photographs/photograph_saves.h"
#include "src/photographs/upload_alerts.h"

namespace app {

using platform::CGRect;

void FullBodyViewController::loadView() {
  auto screen = makePhotographScreen(*this, HeaderBell::none);
  auto root = screen.root;
  bgView = screen.bgView;
  auto& header = screen.header;
  backBtn = header.backButton;
  titleLbl = header.title;
  introLbl1 = makeLabel(CGRect{24, 112, 342, 56}, "", "introLbl1");
  introLbl = makeLabel(CGRect{24, 172, 342, 48}, "Tap each view to take its photograph.", "introLbl");
  photographTableView = std::make_shared<platform::UITableView>(CGRect{0, 228, 390, 460});
  photographTableView->setAccessibilityIdentifier("photographTableView");
  std::tie(prevBtn, nextBtn) = makePreviousNextButtons(*root);
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{introLbl1, introLbl, photographTableView}) {
    root->addSubview(child);
  }
}

void FullBodyViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<FullBodyViewController>();
  nextBtn->addTarget(self, &FullBodyViewController::nextBtnAction, platform::UIControlEventTouchUpInside);
  prevBtn->addTarget(self, &FullBodyViewController::prevBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &FullBodyViewController::prevBtnAction, platform::UIControlEventTouchUpInside);
  // Entering comes first: setupUI, sectionIndex and countedParts below all read the section from
  // rules_.
  rules_.enter(selectedPhotoGraph, res);
  setupUI();
  setupTableView();
  // An unknown section falls back to index 4, which FullBodyViewModel clamps to its valid range,
  // so the table still has titles to show.
  viewModel->selectedBodyIndex = rules_.sectionIndex().value_or(4);
  showListParts(rules_.countedParts());
  // This screen owns viewRows, and viewRows owns these callbacks; a strong pointer in them would
  // close a cycle and the screen would never be freed.
  std::weak_ptr<FullBodyViewController> weak = self;
  viewRows->chooseView = [weak](std::optional<std::string> row) {
    if (auto screen = weak.lock()) screen->selectBodyView(row);
  };
  viewRows->reload = [weak] {
    if (auto screen = weak.lock()) screen->photographTableView->reloadData();
  };
}

void FullBodyViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  photographTableView->flashScrollIndicators();
}

void FullBodyViewController::setupUI() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleHeaderTitle(*titleLbl);
  bgView->setBackgroundColor(appOffWhite());
  styleNavyText(*introLbl1, "Roboto-Bold", 20);
  styleNavyText(*introLbl, "Roboto-Regular", 17);
  styleActionButton(*nextBtn);
  styleActionButton(*prevBtn);
  selectedPhotoGraph = rules_.sectionName();
  introLbl1->setText(rules_.introText());
}

void FullBodyViewController::setupTableView() {
  photographTableView->estimatedRowHeight = 100;
  photographTableView->rowHeight = platform::UITableView::automaticDimension;
  photographTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  photographTableView->setDataSource(viewRows);
  photographTableView->setDelegate(viewRows);
  photographTableView->registerNib(platform::UINib::named(FullBodyTableViewCell::nibName),
                                   FullBodyTableViewCell::nibName);
}

void FullBodyViewController::showListParts(const std::vector<std::string>& parts) {
  viewModel->selectedBodyPart = parts;
  photographTableView->reloadData();
}

void FullBodyViewController::reloadSection() {
  setupUI();
  // Set before showListParts, whose reload asks for the row count and titles of the section at
  // this index.
  viewModel->selectedBodyIndex = rules_.sectionIndex().value_or(4);
  // The list starts the new section unticked, so a stored view can be taken again; the next
  // button already counts the stored ones.
  showListParts({});
}

void FullBodyViewController::selectBodyView(const std::optional<std::string>& row) {
  hideLoader(view());
  if (!row || row->empty()) return;
  // A section this screen does not know has no views to take.
  if (!rules_.chooseView(*row)) return;
  // rules_ must know the view before the sheet opens: the camera and the picker hand back only an
  // image, and viewTitle then says which view it is uploaded as.
  offerPhotoSources(sharedAs<FullBodyViewController>());
}

UnsentThing FullBodyViewController::cameraPhotograph() const {
  return photographOf(rules_.viewTitle());
}

// A camera picture skips the quality check and goes straight to the upload; the indicator shown
// here stays up while it is encoded and sent.
void FullBodyViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  if (!image) return;
  showLoader(view());
  uploadPhotoLater(image);
}

// Waits kPhotoFollowUpDelay on the main run loop, then encodes and sends. The task holds its own
// pointer to the image, so callers may drop selectedImage meanwhile; the screen is held weakly,
// and if it is gone by then nothing is sent.
void FullBodyViewController::uploadPhotoLater(std::shared_ptr<platform::UIImage> image) {
  std::weak_ptr<FullBodyViewController> weak = sharedAs<FullBodyViewController>();
  platform::RunLoop::main().postAfter(kPhotoFollowUpDelay, [weak, image = std::move(image)] {
    auto self = weak.lock();
    if (!self) return;
    auto text = jpegBase64(*image);
    // Without an encoding no request starts whose reply could take the indicator down, so it is
    // hidden here.
    if (!text) {
      hideLoader(self->view());
      return showAlert(unreadablePhotoTitle, "", "OK");
    }
    self->uploadSectionPhoto(*text);
  });
}

void FullBodyViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                   const platform::UIImagePickerMediaInfo& info) {
  if (!info.originalImage) return;
  // Kept for the steps after the check: a passed verdict or the warning's Use button uploads it,
  // and unsentThings reports it while it waits.
  selectedImage = info.originalImage;
  checkImageQuality();
  picker.dismiss(true);
}

void FullBodyViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
  hideLoader(view());
}

void FullBodyViewController::checkImageQuality() {
  if (!selectedImage) return;
  // One indicator stays up from the check through the upload that follows it.
  showLoader(view());
  requestForScreen<FullBodyViewController, QualityVerdict>(
      sharedAs<FullBodyViewController>(), ImageQualityService::start(*selectedImage), &ImageQualityService::decode,
      [](FullBodyViewController& screen, QualityVerdict verdict) { screen.handleQualityReply(verdict); },
      [](FullBodyViewController& screen, const RequestFailure&) { screen.handleQualityReply(std::nullopt); },
      {.offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
}

// Only a photograph the service rated is sent. A check that could not run (no account, no reply,
// a reply it cannot read) sends nothing and says nothing; one the service refused (its account,
// its limit, busy) says why. Either way the participant chooses the view again.
void FullBodyViewController::handleQualityReply(const std::optional<QualityVerdict>& verdict) {
  // The image stays in selectedImage through the delay, until uploadSectionPhoto clears it, so
  // unsentThings can still report it.
  if (verdict && verdict->passed) {
    if (selectedImage) uploadPhotoLater(selectedImage);
    return;
  }
  hideLoader(view());
  // Only a rating with diagnostics leads to the warning, whose Use button still needs the image;
  // otherwise it is dropped here.
  if (!verdict || !verdict->diagnostics) selectedImage.reset();
  if (!verdict) return;
  if (!verdict->diagnostics) return showAlert(verdict->alert.value_or(kDailyLimitText), "", "OK");
  showQualityWarning(verdict->alert.value_or("Image quality is not good, please retake or choose another one."));
}

// Cancel drops the image; Use sends it despite the poor rating. The buttons hold the screen
// weakly, since the alert may be answered after it is gone.
void FullBodyViewController::showQualityWarning(const std::string& title) {
  std::weak_ptr<FullBodyViewController> weak = sharedAs<FullBodyViewController>();
  showAlertWithTwoActions(
      title, "", "Cancel",
      [weak] {
        if (auto self = weak.lock()) self->selectedImage.reset();
      },
      "Use",
      [weak] {
        auto self = weak.lock();
        if (!self || !self->selectedImage) return;
        showLoader(self->view());
        // The delayed upload takes its own copy of the pointer here, so the reset that follows
        // does not lose the picture.
        self->uploadPhotoLater(self->selectedImage);
        self->selectedImage.reset();
      });
}

// Gives at most one entry: a picture still in selectedImage comes before one that sent_ reports as
// unsaved.
std::vector<UnsentThing> FullBodyViewController::unsentThings() const {
  if (selectedImage) return {{"photograph of", rules_.viewTitle()}};
  if (auto held = sent_.unsaved()) return {*held};
  return {};
}

GuidedPhotographPlace<FullBodyViewController> FullBodyViewController::chosenView() const {
  // The read ticks the views the task holds, so the section can go on whatever is told.
  return {.flare = isFlare,
          .shows =
              [](FullBodyViewController& screen, const PhotographDataModel& reply) {
                // An empty name gives an empty picture list; a name such as "a.jpg" gives a list
                // of that one. The ticks are counted only after this call, so they include what it
                // read.
                const std::string held = screen.rules_.readBack(reply.data);
                screen.showListParts(screen.rules_.countedParts());
                return HeldThere{.pictures = held.empty() ? std::vector<std::string>{} : std::vector{held}};
              },
          .saved =
              [](FullBodyViewController& screen) {
                hideLoader(screen.view());
                screen.showSavedAlert("Photo successfully saved.");
              }};
}

// Records the picture in sent_ before the request leaves, so that showUploadError can look for it
// on the server and send it again. The save itself is handed over as a callback that carries the
// key and body made here.
void FullBodyViewController::uploadSectionPhoto(const std::string& base64) {
  TextParameters body = photographUploadBody(rules_.viewTitle(), rules_.viewTitle(), base64);
  // The key is made from the body, so this must come before the body is moved into the callback
  // below.
  auto key = photographUploadKey(isFlare, body);
  sent_.leaving(key, base64, rules_.viewTitle());
  selectedImage.reset();
  sendGuidedPhotograph<FullBodyViewController>(
      sharedAs<FullBodyViewController>(), key, base64, chosenView(),
      [key, body = std::move(body)](FullBodyViewController& screen) { screen.saveSectionPhoto(key, body); });
}

void FullBodyViewController::saveSectionPhoto(const std::shared_ptr<SubmissionKey>& key, const TextParameters& body) {
  // The indicator is up since the photograph was chosen; the reply takes it away.
  saveGuidedPhotograph<FullBodyViewController>(sharedAs<FullBodyViewController>(), key, isFlare, body,
                                               {.loaderLabel = std::nullopt});
}

void FullBodyViewController::handleUploadReply(const ConsentModel& result) {
  hideLoader(view());
  // A refusal records nothing in rules_, so the view gains no tick from it and can be chosen
  // again.
  if (!result.isSuccess) {
    showSaveRefusal(result);
    return photographTableView->reloadData();
  }
  // Must precede the calls below: countedParts supplies the new tick, and the alert's OK asks
  // isSectionDone.
  rules_.recordSaved();
  showListParts(rules_.countedParts());
  showSavedAlert("Photo successfully saved.");
}

// A lost reply may have come of a save the server made: the view it holds is ticked, so the
// section can go on, and a save the read shows stored is told as saved, never as lost.
void FullBodyViewController::showUploadError(const std::shared_ptr<SubmissionKey>& key) {
  hideUploadIndicators(*this);
  tellGuidedPhotographInDoubt<FullBodyViewController>(
      sharedAs<FullBodyViewController>(), key, sent_.picture(), chosenView(), [](FullBodyViewController& screen) {
        // The indicator was taken away above, and the resend expects one to be up already.
        showLoader(screen.view());
        screen.uploadSectionPhoto(screen.sent_.picture());
      });
}

void FullBodyViewController::showSavedAlert(const std::string& title) {
  std::weak_ptr<FullBodyViewController> weak = sharedAs<FullBodyViewController>();
  showAlertWithAction(title, "", "OK", [weak] {
    if (auto self = weak.lock()) self->advanceIfSectionComplete();
  });
}

void FullBodyViewController::advanceIfSectionComplete() {
  // The index test also guards the dereference below. Until rules_ call the section done, OK only
  // closes the alert.
  if (!rules_.sectionIndex() || !rules_.isSectionDone()) return;
  if (*rules_.sectionIndex() == kCloseUpSection && !ishealthy) return openCloseUpReview();
  goToNextSection();
}

void FullBodyViewController::openCloseUpReview() {
  // The review reads the stored file names itself: the reply this screen opened with does not
  // hold the photographs just saved.
  const bool flare = isFlare;
  const std::string task = taskID;
  pushScene<CloseUpReviewViewController>(*this, "Photograph", "CloseUpReviewViewController",
                                         [&](CloseUpReviewViewController& review) {
                                           review.isFlare = flare;
                                           review.taskID = task;
                                         });
}

void FullBodyViewController::nextBtnAction() { goToNextSection(); }

void FullBodyViewController::prevBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

// rules_.advance both decides and, for nextSection, has already moved on when it returns, so
// reloadSection only has to show the new state.
void FullBodyViewController::goToNextSection() {
  switch (rules_.advance(ishealthy)) {
    case SectionCaptureRules::Next::stay:
      return;
    case SectionCaptureRules::Next::missingPhotos:
      return showAlert("Please upload all requested images to proceed", "", "OK");
    case SectionCaptureRules::Next::nextSection:
      return reloadSection();
    case SectionCaptureRules::Next::taskComplete: {
      std::weak_ptr<FullBodyViewController> weak = sharedAs<FullBodyViewController>();
      return showAlertWithAction("You have successfully completed photograph task.", "", "Ok", [weak] {
        if (auto self = weak.lock()) self->popToHome();
      });
    }
  }
}

// Walks the navigation stack from its first screen and pops to the first whose class name matches.
// The name is a string, so renaming that class without changing it here would leave the
// participant on this screen.
void FullBodyViewController::popToHome() {
  auto navigation = navigationController();
  if (!navigation) return;
  for (const auto& screen : navigation->viewControllers()) {
    if (platform::className(*screen) == "HomeViewController") {
      navigation->popToViewController(*screen, true);
      return;
    }
  }
}

}  // namespace app
