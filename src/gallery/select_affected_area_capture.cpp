// The body map's photographs: where they come from, what is sent, and where they go next.
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/reachability.h"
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
#include "src/base/photo_diary_handover.h"
#include "src/gallery/gallery_requests.h"
#include "src/base/jpeg_base64.h"
#include "src/gallery/select_affected_area_view_controller.h"
#include "src/base/chat_message_store.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"

namespace app {

namespace {

// How long the camera takes to close before a photograph with a destination is handed on.
constexpr platform::TimeInterval cameraClosingDelay = 0.8;

// A save reply as the body map reads it: the server's message or the error, else the record.
void forwardConsent(const std::optional<ConsentDataModel>& model, const std::optional<FailureModel>& envelope,
                    const std::optional<std::string>& errorText,
                    const std::function<void(std::optional<std::string>, std::optional<ConsentModel>)>& done) {
  if (envelope) return done(envelope->error.message, std::nullopt);
  if (errorText) return done(errorText, std::nullopt);
  done(std::nullopt, model ? std::optional<ConsentModel>(model->data) : std::nullopt);
}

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
  if (!png.empty()) platform::UserDefaults::standard().set(png, SessionKey::affectedImg);
}

void SelectAffectedAreaViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  if (!image || !takeUploadForm(*image)) return;
  if (isOptionalMode()) return takeOptionalPhoto();
  keepAsThumbnail(image);
}

void SelectAffectedAreaViewController::didCancelPickingImage() { resetBodyImage(); }

void SelectAffectedAreaViewController::didFinishPickingImageCamera(const std::shared_ptr<platform::UIImage>& image,
                                                                   const std::string& selFeature) {
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  platform::RunLoop::main().postAfter(cameraClosingDelay, [weak, image, selFeature] {
    if (auto self = weak.lock()) self->handOverCameraPhoto(image, selFeature);
  });
}

void SelectAffectedAreaViewController::handOverCameraPhoto(const std::shared_ptr<platform::UIImage>& photo,
                                                           const std::string& word) {
  if (!platform::Reachability::shared().isReachable()) {
    hideLoader(view());
    return showAlert("Please check network connection.", "", "Retry");
  }
  if (!photo || !takeUploadForm(*photo)) return;
  if (isOptionalMode()) return takeOptionalPhoto();
  keepAsThumbnail(photo);
  if (word == "Gallery") {
    uploadAffectedImage(selBodyImg, rules.photoDes);
    savePhotoToGallery();
  } else if (word == "Diary") {
    uploadAffectedImage(selBodyImg, rules.photoDes);
    openDiary(photo);
  } else if (word == "Chat") {
    uploadAffectedImage(selBodyImg, rules.photoDes);
    sendPhotoToChat(photo);
  } else if (word == "Adverse") {
    uploadAffectedImage(selBodyImg, rules.photoDes);
    openAdverseEvent(jpegBase64(*photo).value_or(""), photo);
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
  auto sheet = std::make_shared<platform::UIAlertController>("Select Option", std::nullopt,
                                                             platform::UIAlertController::Style::actionSheet);
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  auto add = [&sheet, weak](const char* title, platform::UIAlertAction::Style style,
                            std::function<void(SelectAffectedAreaViewController&)> action) {
    sheet->addAction(std::make_shared<platform::UIAlertAction>(title, style, [weak, action](platform::UIAlertAction&) {
      if (auto self = weak.lock()) action(*self);
    }));
  };
  const auto normal = platform::UIAlertAction::Style::defaultStyle;
  add("Keep (Save to Gallery)", normal, [](SelectAffectedAreaViewController& self) {
    self.uploadAffectedImage(self.selBodyImg, self.rules.photoDes);
    self.savePhotoToGallery();
  });
  add("Keep and attach to My Diary", normal, [photo](SelectAffectedAreaViewController& self) {
    self.uploadAffectedImage(self.selBodyImg, self.rules.photoDes);
    self.openDiary(photo);
  });
  add("Keep and start Side Effect", normal, [](SelectAffectedAreaViewController& self) {
    self.openAdverseEvent(self.selBodyImg, self.thumbnailImgView->image());
  });
  add("Cancel", platform::UIAlertAction::Style::cancel, [](SelectAffectedAreaViewController&) {});
  present(sheet, true);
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

void SelectAffectedAreaViewController::uploadAffectedImage(const std::string& partImage,
                                                           const std::string& description) {
  showLoader(view());
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  Router router;
  router.requestJSON(WebApiType::SaveAffectedImage(
                         {{"description", description}, {"imageType", "AFFECTEDAREAS"}, {"partImage", partImage}}),
                     [weak](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
                       DataViewModel::decodeAffectedImageReply(
                           body, response, failure,
                           [weak](std::optional<ConsentDataModel> model, std::optional<FailureModel> envelope,
                                  std::optional<std::string> errorText) {
                             forwardConsent(
                                 model, envelope, errorText,
                                 [weak](std::optional<std::string> error, std::optional<ConsentModel> reply) {
                                   if (auto self = weak.lock()) self->handleAffectedImageReply(error, reply);
                                 });
                           });
                     });
}

void SelectAffectedAreaViewController::handleAffectedImageReply(const std::optional<std::string>& errorText,
                                                                const std::optional<ConsentModel>& reply) {
  hideLoader(view());
  if (errorText) return showPhotoRequestError(*errorText);
  if (reply && reply->isSuccess) {
    selBodyImg.clear();
    rules.photoDes.clear();
  }
}

void SelectAffectedAreaViewController::savePhotoToGallery() {
  const auto study = storedStudyId();
  if (!study) return;
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  Router router;
  router.requestJSON(WebApiType::SaveAffectedImgToPhotoGallery(
                         {{"description", rules.photoDes}, {"studyId", *study}, {"partImage", selBodyImg}}),
                     [weak](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
                       DataViewModel::decodeGalleryImageReply(
                           body, response, failure,
                           [weak](std::optional<ConsentDataModel> model, std::optional<FailureModel> envelope,
                                  std::optional<std::string> errorText) {
                             forwardConsent(model, envelope, errorText,
                                            [weak](std::optional<std::string>, std::optional<ConsentModel> reply) {
                                              if (auto self = weak.lock()) self->handleGalleryReply(reply);
                                            });
                           });
                     });
}

void SelectAffectedAreaViewController::handleGalleryReply(const std::optional<ConsentModel>& reply) {
  hideLoader(view());
  if (!reply || !reply->isSuccess) return;
  selBodyImg.clear();
  rules.photoDes.clear();
  showAlertThenContinue(reply->responseMessage, "");
}

void SelectAffectedAreaViewController::showAlertThenContinue(const std::string& title, const std::string& message) {
  auto alert = std::make_shared<platform::UIAlertController>(title, message, platform::UIAlertController::Style::alert);
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  alert->addAction(std::make_shared<platform::UIAlertAction>("OK", platform::UIAlertAction::Style::defaultStyle,
                                                             [weak](platform::UIAlertAction&) {
                                                               if (auto self = weak.lock()) self->continueAfterAlert();
                                                             }));
  present(alert, true);
}

void SelectAffectedAreaViewController::continueAfterAlert() {
  if (isOptionalMode()) returnToScene(*this, "Photograph", "PhotographViewController");
}

}  // namespace app
