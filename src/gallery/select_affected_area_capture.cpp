// The body map's photographs: where they come from, what is sent, and where they go next.
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/side_effect_handover.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/app/tab_bar_controller.h"
#include "src/base/camera_opening.h"
#include "src/components/photo_source_sheet.h"
#include "src/components/screen_request.h"
#include "src/base/photo_diary_handover.h"
#include "src/gallery/gallery_requests.h"
#include "src/gallery/held_photographs.h"
#include "platform/security/base64.h"
#include "src/base/jpeg_base64.h"
#include "src/gallery/select_affected_area_view_controller.h"
#include "src/base/chat_message_store.h"
#include "src/network/data_view_model.h"

namespace app {

namespace {

// How long the camera takes to close before a photograph with a destination is handed on.
constexpr platform::TimeInterval cameraClosingDelay = 0.8;

}  // namespace

void SelectAffectedAreaViewController::openCustomCamera() {
  CameraOpening opening;
  opening.isFromCamera = true;
  opening.isFromOptionalPhotos = isOptionalMode();
  presentCustomCamera(*this, sharedAs<SelectAffectedAreaViewController>(), opening);
}

void SelectAffectedAreaViewController::openPhotoLibrary() {
  presentPhotoLibrary(*this, std::static_pointer_cast<platform::UIImagePickerControllerDelegate>(
                                 sharedAs<SelectAffectedAreaViewController>()));
}

bool SelectAffectedAreaViewController::takeUploadForm(const platform::UIImage& photo) {
  selBodyImg = jpegBase64(photo).value_or("");
  if (!selBodyImg.empty()) return true;
  // Queued: the camera or picker that brought the photograph closes first.
  postAlert(unreadablePhotoTitle, "OK");
  return false;
}

void SelectAffectedAreaViewController::keepAsThumbnail(const std::shared_ptr<platform::UIImage>& photo) {
  thumbnailImgView->setImage(photo);
  thumbnailBtn->setHidden(false);
  const platform::Data png = photo->pngData();
  if (!png.empty()) Stored::affectedImg.set(png);
}

UnsentThing SelectAffectedAreaViewController::cameraPhotograph() const {
  return photographOf(rules.photoDes.empty() ? std::string() : bodyPartCaption(rules.photoDes));
}

void SelectAffectedAreaViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  if (!image || !takeUploadForm(*image)) return;
  if (isOptionalMode()) return takeOptionalPhoto();
  keepAsThumbnail(image);
}

void SelectAffectedAreaViewController::didCancelPickingImage() { resetBodyImage(); }

void SelectAffectedAreaViewController::offerHeldPhotograph() {
  if (isOptionalMode() || heldPhotographOffered || !selBodyImg.empty()) return;
  heldPhotographOffered = true;
  for (const HeldPhotograph& held : heldPhotographs()) {
    if (!isKeepUnfinished(held)) continue;
    const auto bytes = platform::base64Decode(held.photo);
    const auto picture = bytes ? platform::UIImage::fromData(*bytes) : nullptr;
    if (!picture) continue;
    selBodyImg = held.photo;
    // Its area highlighted on its own side, as when the camera was opened for it.
    if (rules.chooseByCode(held.area)) {
      setUpBodyMap();
      refreshPartButtons();
    }
    rules.photoDes = held.area;
    photoFromCamera = true;
    keepAsThumbnail(picture);
    return showHeldPhotographSheet(picture);
  }
}

void SelectAffectedAreaViewController::showHeldPhotographSheet(const std::shared_ptr<platform::UIImage>& photo) {
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  auto choice = [weak, photo](const char* title, const char* word) {
    return AlertChoice{title, [weak, photo, word] {
                         if (auto self = weak.lock()) self->keepCameraPhotograph(photo, word);
                       }};
  };
  // Cancel leaves it held, offered again at the next visit.
  presentChoices(*this, ChoiceStyle::actionSheet, "Select Option",
                 "Your photograph of '" + bodyPartCaption(rules.photoDes) +
                     "' from the camera is not kept yet. Keep it as you meant to when you took it.",
                 {choice("Keep (Save to Gallery)", "Gallery"), choice("Keep and attach to My Diary", "Diary"),
                  choice("Keep and start adverse event.", "Adverse"),
                  AlertChoice{"Cancel", nullptr, AlertChoice::Role::cancel}});
}

void SelectAffectedAreaViewController::didFinishPickingImageCamera(const std::shared_ptr<platform::UIImage>& image,
                                                                   const std::string& selFeature) {
  // The loader covers the body map from the camera's closing until the photograph is handed on:
  // the hand-over belongs to this screen (the diary or the report goes onto its stack, the
  // gallery's alert shows on it), so the participant may not leave it in between, and sees that
  // the photograph is being kept.
  showLoader(view());
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  platform::RunLoop::main().postAfter(cameraClosingDelay, [weak, image, selFeature] {
    auto self = weak.lock();
    if (!self) return;
    hideLoader(self->view());
    self->handOverCameraPhoto(image, selFeature);
  });
}

void SelectAffectedAreaViewController::handOverCameraPhoto(const std::shared_ptr<platform::UIImage>& photo,
                                                           const std::string& word) {
  if (refuseWhenOffline(sharedAs<SelectAffectedAreaViewController>(), {})) return;
  if (!photo || !takeUploadForm(*photo)) return;
  if (isOptionalMode()) return takeOptionalPhoto();
  photoFromCamera = true;
  keepAsThumbnail(photo);
  keepCameraPhotograph(photo, word);
}

void SelectAffectedAreaViewController::keepCameraPhotograph(const std::shared_ptr<platform::UIImage>& photo,
                                                            const std::string& word) {
  if (word == "Gallery") {
    keepPhotograph(true);
  } else if (word == "Diary") {
    keepPhotograph(false, StatedRefusal::toldByTheDiaryEntry);
    openDiary(photo);
  } else if (word == "Chat") {
    keepPhotograph(false);
    sendPhotoToChat(photo);
  } else if (word == "Adverse") {
    const std::string partImage = selBodyImg;
    keepPhotograph(false);
    isFromSideMenu = false;
    openAdverseEvent(partImage, photo);
  }
}

void SelectAffectedAreaViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                             const platform::UIImagePickerMediaInfo& info) {
  auto photo = info.editedImage ? info.editedImage : info.originalImage;
  if (!photo) return;
  if (!takeUploadForm(*photo)) return picker.dismiss(true);
  if (isOptionalMode()) {
    if (imgCount <= 2) picker.dismiss(true);
    return takeOptionalPhoto();
  }
  photoFromCamera = false;
  keepAsThumbnail(photo);
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  picker.dismiss(true, [weak, photo] {
    if (auto self = weak.lock()) self->showKeepPhotoSheet(photo);
  });
}

void SelectAffectedAreaViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  resetBodyImage();
  picker.dismiss(true);
}

void SelectAffectedAreaViewController::showKeepPhotoSheet(const std::shared_ptr<platform::UIImage>& photo) {
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  auto choice = [weak](const char* title, std::function<void(SelectAffectedAreaViewController&)> action) {
    return AlertChoice{title, [weak, action] {
                         if (auto self = weak.lock()) action(*self);
                       }};
  };
  presentSelectOptionSheet(
      *this, {choice("Keep (Save to Gallery)",
                     [](SelectAffectedAreaViewController& self) { self.keepPhotograph(true); }),
              choice("Keep and attach to My Diary",
                     [photo](SelectAffectedAreaViewController& self) {
                       self.keepPhotograph(false, StatedRefusal::toldByTheDiaryEntry);
                       self.openDiary(photo);
                     }),
              choice("Keep and start Side Effect", [](SelectAffectedAreaViewController& self) {
                self.openAdverseEvent(self.selBodyImg, self.thumbnailImgView->image());
              })});
}

void SelectAffectedAreaViewController::openDiary(const std::shared_ptr<platform::UIImage>& photo) {
  isFromSideMenu = false;
  const std::string partImage = selBodyImg;
  pushScene<PhotoDiaryTarget>(*this, "MyDiary", "PhotosDiaryViewController",
                              [&](PhotoDiaryTarget& diary) { diary.prepareWithPhoto(photo, partImage); });
}

void SelectAffectedAreaViewController::openAdverseEvent(const std::string& partImage,
                                                        const std::shared_ptr<platform::UIImage>& photo) {
  SideEffectPhotoValues values;
  values.isSkip = true;
  values.selectedImageFromPhotographModule = partImage;
  values.photoFromPhotgraphModule = photo;
  pushScene<SideEffectPhotoTarget>(*this, "SideEffect", "AddSideEffectViewController",
                                   [&](SideEffectPhotoTarget& report) { report.prepareWithPhoto(values); });
}

void SelectAffectedAreaViewController::sendPhotoToChat(const std::shared_ptr<platform::UIImage>& photo) {
  showLoader(view());
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  ChatMessageStore::sendPhoto(photo, [weak](bool stored) {
    auto self = weak.lock();
    if (!self) return;
    hideLoader(self->view());
    if (stored) return self->showAlertThenContinue("User affected area image sent to chat successfully", "");
    setTabBarItemsEnabled(*self, true);
  });
}

// Queued behind any alert still up, never refused by it.
void SelectAffectedAreaViewController::showAlertThenContinue(const std::string& title, const std::string& message) {
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  showAlertWithAction(title, message, "OK", [weak] {
    if (auto self = weak.lock()) self->continueAfterAlert();
  });
}

void SelectAffectedAreaViewController::continueAfterAlert() {
  if (isOptionalMode()) returnToScene(*this, "Photograph", "PhotographViewController");
}

}  // namespace app
