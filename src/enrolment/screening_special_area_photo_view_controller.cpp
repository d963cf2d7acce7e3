/*
 * Lets a participant choose a side of the body, tap an area and send a photograph of it. A tap
 * sets photoDes from the side shown and opens the camera or gallery sheet; the picked image
 * becomes a request body in submitPhoto, and uploadPartImage sends it. The reply is an error,
 * which leads to a read back, a refusal, or a save, which closes the screen after an alert. The
 * delegate hears of the start and the save's outcome through a weak pointer of its own,
 * independent of the screen's reply handling.
 */
#include "src/enrolment/screening_special_area_photo_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screening_photo_list.h"
#include "src/components/screen_header.h"
#include "src/base/camera_opening.h"
#include "src/components/photo_source_sheet.h"
#include "src/components/photograph_in_doubt.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/enrolment/part_image_body.h"
#include "src/enrolment/save_outcome.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

std::shared_ptr<platform::UIButton> makeAreaButton(CGRect frame, const std::string& title, const std::string& id) {
  auto button = makeButton(frame, title, id);
  // Black at 35 percent opacity, so the body picture shows through the button.
  button->setBackgroundColor(UIColor{0, 0, 0, 0.35});
  return button;
}

}  // namespace

void SpecialAreaPhotoViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  const ScreenHeader header = makeScreenHeader("Special Areas of Interest", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  // Two tabs of 175 with a gap of 8 fill the 390 width between margins of 16: 16 + 175 + 8 + 175 +
  // 16. Their buttons start at 0, 0 because they are placed inside the tabs, not the root.
  fronLblView = std::make_shared<platform::UIView>(CGRect{16, 112, 175, 40});
  backLblView = std::make_shared<platform::UIView>(CGRect{199, 112, 175, 40});
  frontBodyBtn = makeButton(CGRect{0, 0, 175, 40}, "Front", "frontBodyBtn");
  backBodyBtn = makeButton(CGRect{0, 0, 175, 40}, "Back", "backBodyBtn");
  fronLblView->addSubview(frontBodyBtn);
  backLblView->addSubview(backBodyBtn);
  bodyImageView = std::make_shared<platform::UIImageView>(CGRect{70, 170, 250, 560});
  bodyImageView->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  upperFrontBodySectionBtn = makeAreaButton(CGRect{120, 200, 150, 110}, "Upper body", "upperFrontBodySectionBtn");
  middleFrontBodySectionBtn = makeAreaButton(CGRect{120, 320, 150, 110}, "Middle body", "middleFrontBodySectionBtn");
  lowerFrontBodySectionBtn = makeAreaButton(CGRect{120, 500, 150, 150}, "Lower body", "lowerFrontBodySectionBtn");
  // The three back buttons have the same frames as the front ones, so showing both sets would
  // stack them on each other.
  upperBackBodySectionBtn = makeAreaButton(CGRect{120, 200, 150, 110}, "Upper back", "upperBackBodySectionBtn");
  middleBackBodySectionBtn = makeAreaButton(CGRect{120, 320, 150, 110}, "Middle back", "middleBackBodySectionBtn");
  lowerBackBodySectionBtn = makeAreaButton(CGRect{120, 500, 150, 150}, "Lower back", "lowerBackBodySectionBtn");
  // Sits in the gap between the middle button, which ends at 320 + 110 = 430, and the lower one,
  // which starts at 500.
  groinBodySectionBtn = makeAreaButton(CGRect{145, 440, 100, 50}, "Groin", "groinBodySectionBtn");
  // Later subviews lie above earlier ones, so the area buttons follow the picture they cover;
  // added before it they would be hidden and get no taps.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, fronLblView, backLblView, bodyImageView, upperFrontBodySectionBtn, middleFrontBodySectionBtn,
           lowerFrontBodySectionBtn, upperBackBodySectionBtn, middleBackBodySectionBtn, lowerBackBodySectionBtn,
           groinBodySectionBtn}) {
    root->addSubview(child);
  }
}

void SpecialAreaPhotoViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<SpecialAreaPhotoViewController>();
  using Self = SpecialAreaPhotoViewController;
  const auto tap = platform::UIControlEventTouchUpInside;
  frontBodyBtn->addTarget(self, &Self::frontBodyButtonPressed, tap);
  backBodyBtn->addTarget(self, &Self::backBodyButtonPressed, tap);
  // These three buttons serve both sides of the body; which side a tap means is read from isFront
  // at that moment.
  upperFrontBodySectionBtn->addTarget(self, &Self::upperBodyBtnAction, tap);
  middleFrontBodySectionBtn->addTarget(self, &Self::middleBodyBtnAction, tap);
  lowerFrontBodySectionBtn->addTarget(self, &Self::lowerBodyBtnAction, tap);
  groinBodySectionBtn->addTarget(self, &Self::groinBodyBtnAction, tap);
  backBtn->addTarget(self, &Self::backBtnAction, tap);
  backBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  // Brings the tabs and picture in line with isFront, which starts as false unless it was set
  // before the view loaded. It needs the views made in loadView.
  showBodySide();
}

// Derives everything that depends on the side from isFront, so the tab actions only set the flag
// and call this. The chosen tab is white on black, the other navy on white.
void SpecialAreaPhotoViewController::showBodySide() {
  // Hidden on either side, since the front buttons take the taps for both.
  for (const auto& hidden : {upperBackBodySectionBtn, middleBackBodySectionBtn, lowerBackBodySectionBtn}) {
    hidden->setHidden(true);
  }
  groinBodySectionBtn->setHidden(!isFront);
  fronLblView->setBackgroundColor(isFront ? UIColor::black() : UIColor::white());
  backLblView->setBackgroundColor(isFront ? UIColor::white() : UIColor::black());
  frontBodyBtn->setTitleColor(isFront ? UIColor::white() : appNavy(), platform::UIControlStateNormal);
  backBodyBtn->setTitleColor(isFront ? appNavy() : UIColor::white(), platform::UIControlStateNormal);
  bodyImageView->setImage(platform::UIImage::named(isFront ? "front-image" : "back-body"));
}

void SpecialAreaPhotoViewController::frontBodyButtonPressed() {
  isFront = true;
  showBodySide();
}

void SpecialAreaPhotoViewController::backBodyButtonPressed() {
  isFront = false;
  showBodySide();
}

// Only the side reaches the back end; which area was tapped is not recorded.
void SpecialAreaPhotoViewController::chooseSideArea() {
  // With the front shown, a tap on the middle or the lower area gives the same
  // "special_front_body". It is set before the sheet opens because cameraPhotograph and
  // submitPhoto read it later.
  photoDes = isFront ? "special_front_body" : "special_back_body";
  showPhotoSourceSheet();
}

void SpecialAreaPhotoViewController::upperBodyBtnAction() { chooseSideArea(); }
void SpecialAreaPhotoViewController::middleBodyBtnAction() { chooseSideArea(); }
void SpecialAreaPhotoViewController::lowerBodyBtnAction() { chooseSideArea(); }

void SpecialAreaPhotoViewController::groinBodyBtnAction() {
  // The button is visible only while the front is shown, so there is no back value to choose here.
  if (isFront) photoDes = "special_front_body";
  showPhotoSourceSheet();
}

void SpecialAreaPhotoViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SpecialAreaPhotoViewController::showPhotoSourceSheet() {
  // The sheet's actions hold the screen weakly, so an open sheet does not keep it alive and an
  // action run after it is gone does nothing.
  std::weak_ptr<SpecialAreaPhotoViewController> weak = sharedAs<SpecialAreaPhotoViewController>();
  presentPhotoSourceSheet(
      *this, {.camera =
                  [weak] {
                    if (auto screen = weak.lock()) {
                      presentCustomCamera(*screen, std::static_pointer_cast<CustomCameraDelegate>(screen));
                    }
                  },
              .gallery =
                  [weak] {
                    if (auto screen = weak.lock()) {
                      presentPhotoLibrary(*screen,
                                          std::static_pointer_cast<platform::UIImagePickerControllerDelegate>(screen));
                    }
                  },
              .cancel = {}});
}

UnsentThing SpecialAreaPhotoViewController::cameraPhotograph() const {
  // photoDes is empty until an area is tapped and again after a save; the caption is then left
  // empty instead of being looked up.
  return photographOf(photoDes.empty() ? std::string() : screeningCaptionOf(photoDes));
}

void SpecialAreaPhotoViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  if (image) submitPhoto(*image);
}

void SpecialAreaPhotoViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                           const platform::UIImagePickerMediaInfo& info) {
  if (!info.originalImage) return;
  submitPhoto(*info.originalImage);
  picker.dismiss(true);
}

void SpecialAreaPhotoViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
}

void SpecialAreaPhotoViewController::submitPhoto(const platform::UIImage& photo) {
  // When no body can be made from the photograph, nothing is sent and the delegate is not told of
  // a start.
  if (auto body = partImageBody(photo, photoDes, speacialAreaId)) uploadPartImage(*body);
}

// Sends a ready body, both for a new photograph and for a repeat offered by readBackAfterFailure.
void SpecialAreaPhotoViewController::uploadPartImage(const std::map<std::string, std::string>& body) {
  // The selection screen counts the photograph from now on and hears how its save ended, even
  // after this screen was left: it hears from the decoding, which runs whether or not this screen lives.
  std::weak_ptr<SpecialAreaDelegate> listener = delegate;
  // Told before the request goes out, so the start cannot arrive after the outcome.
  if (auto selection = listener.lock()) selection->specialAreaUploadDidStart();
  // The row and side are copied now because the user can switch tabs while the upload runs: if it
  // starts on the front and Back is then pressed, the outcome is still reported with front as
  // true.
  const int row = selIndex;
  const bool front = isFront;
  std::weak_ptr<SpecialAreaPhotoViewController> weak = sharedAs<SpecialAreaPhotoViewController>();
  // The reply handler keeps its own copy of the body, so that a save with a lost reply can be
  // looked up, and if needed sent again, with the same content.
  viewModel.savePartImage(
      sharedAs<platform::UIViewController>(), body,
      [weak, body](std::optional<std::string> errorText, std::optional<ConsentModel> record) {
        if (auto self = weak.lock()) self->handlePartImageReply(errorText, record, body);
      },
      {.offlineTitle = std::nullopt},
      [listener, row, front](bool saved) {
        if (auto selection = listener.lock()) selection->didSaveSpecialAreaPhoto(row, saved, front);
      });
}

void SpecialAreaPhotoViewController::handlePartImageReply(const std::optional<std::string>& errorText,
                                                          const std::optional<ConsentModel>& record,
                                                          const std::map<std::string, std::string>& body) {
  // The error text is not shown: it leaves open whether the photograph was stored, and the read
  // back settles that first.
  if (errorText) return readBackAfterFailure(body);
  // Refused: told by its name, in the back end's words; the side stays to be photographed again.
  if (auto refusal = saveRefusalTitle(record)) return showAlert(cameraPhotograph().notice(), *refusal, "OK");
  // Cleared only once the save is certain; a refusal returns above and leaves the side in place.
  // The record has to hold a value by this point, as the message is read from it.
  photoDes.clear();
  showSaveResult(record->responseMessage);
}

// A save whose reply was lost may be stored: the screening photographs read back tell, and a side
// they show stored is told as saved, never as lost.
void SpecialAreaPhotoViewController::readBackAfterFailure(const std::map<std::string, std::string>& body) {
  std::weak_ptr<SpecialAreaPhotoViewController> weak = sharedAs<SpecialAreaPhotoViewController>();
  std::weak_ptr<SpecialAreaDelegate> listener = delegate;
  const int row = selIndex;
  const bool front = isFront;
  // The answer decides between two endings: a photograph not found is offered for sending again,
  // while one found is finished like an ordinary save, with a fixed text in place of the reply's
  // message.
  viewModel.findStoredPartImage(sharedAs<platform::UIViewController>(), body, [weak, listener, row, front,
                                                                             body](bool stored) {
    auto self = weak.lock();
    if (!self) return;
    if (!stored) {
      // The repeat sends the captured body, not a new photograph. It passes through
      // uploadPartImage, so the delegate hears a new start and a new outcome, and another lost
      // reply leads back here.
      return offerPhotographAgain<SpecialAreaPhotoViewController>(
          *self, photographNotSavedTitle,
          [body](SpecialAreaPhotoViewController& screen) { screen.uploadPartImage(body); });
    }
    // The delegate is told before the alert appears, so it already knows by the time OK closes
    // this screen.
    if (auto selection = listener.lock()) selection->didFindSpecialAreaPhotoStored(row, front);
    self->photoDes.clear();
    self->showSaveResult(kPhotoSavedText);
  });
}

void SpecialAreaPhotoViewController::showSaveResult(const std::string& message) {
  std::weak_ptr<SpecialAreaPhotoViewController> weak = sharedAs<SpecialAreaPhotoViewController>();
  // Leaving is tied to OK, so the message stays until it is acknowledged. The weak pointer makes a
  // late press harmless to a screen already gone.
  showAlertWithAction(message, "", "OK", [weak] {
    if (auto screen = weak.lock()) screen->backBtnAction();
  });
}

std::vector<UnsentThing> SpecialAreaPhotoViewController::unsentThings() const {
  // Gives at most one entry, the photograph the view model holds in doubt, and an empty list when
  // it holds none.
  if (auto held = viewModel.photographInDoubt()) return {*held};
  return {};
}

}  // namespace app
