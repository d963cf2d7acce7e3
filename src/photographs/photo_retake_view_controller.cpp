#include "src/base/jpeg_base64.h"
#include "src/photographs/photo_retake_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/top_most_view_controller.h"
#include "src/base/camera_opening.h"
#include "src/components/photo_source_sheet.h"
#include "src/photographs/photograph_requests.h"
#include "src/photographs/upload_alerts.h"

namespace app {

void PhotoRetakeViewController::openPhotoReview(std::shared_ptr<platform::UIImage> image, const std::string& name,
                                                int index, platform::UIModalPresentationStyle style) {
  auto review = platform::UIStoryboard::named("PhotosView")->instantiateViewController("PhotoReviewViewController");
  auto* target = dynamic_cast<PhotoReviewTarget*>(review.get());
  auto navigation = navigationController();
  if (!target || !navigation) return;
  PhotoReviewValues values;
  values.showingImage = std::move(image);
  values.showRetakeButton = true;
  values.photoName = name;
  values.photoIndex = index;
  values.delegate = std::dynamic_pointer_cast<PhotoReviewDelegate>(sharedAs<PhotoRetakeViewController>());
  target->preparePhotoReview(values);
  review->modalPresentationStyle = style;
  navigation->present(review, false);
}

void PhotoRetakeViewController::retakePhoto(int index) {
  const bool known = prepareRetake(index);
  platform::Log::debug("retake " + std::to_string(index));
  if (!known) return;
  std::weak_ptr<PhotoRetakeViewController> weak = sharedAs<PhotoRetakeViewController>();
  platform::RunLoop::main().postAfter(kPhotoFollowUpDelay, [weak] {
    if (auto self = weak.lock()) offerPhotoSources(self);
  });
}

void PhotoRetakeViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  if (image) uploadReplacement(*image);
}

void PhotoRetakeViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                      const platform::UIImagePickerMediaInfo& info) {
  if (info.originalImage) handlePickedImage(picker, *info.originalImage);
}

void PhotoRetakeViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
  hideLoader(view());
}

void PhotoRetakeViewController::loadStoredPhotographs() {
  showLoader(view());
  std::weak_ptr<PhotoRetakeViewController> weak = sharedAs<PhotoRetakeViewController>();
  loadPhotographs(false, [weak](std::optional<std::string> error, std::optional<PhotographModel> model) {
    auto self = weak.lock();
    if (!self) return;
    hideLoader(self->view());
    self->handleStoredPhotographs(error, model);
  });
}

void PhotoRetakeViewController::uploadReplacement(const platform::UIImage& image) {
  auto text = jpegBase64(image);
  if (!text) {
    hideLoader(view());
    // After the camera or picker has closed, so the participant sees it.
    platform::RunLoop::main().postAfter(kPhotoFollowUpDelay, [] { showAlert(unreadablePhotoTitle, "", "OK"); });
    return;
  }
  showLoader(view());
  TextParameters body{{"description", photoDesc},
                      {"id", ""},
                      {"partImage", *text},
                      {"title", replacementTitle()},
                      {"prevFileName", previousImageName}};
  std::weak_ptr<PhotoRetakeViewController> weak = sharedAs<PhotoRetakeViewController>();
  uploadPhotograph(false, std::move(body),
                   [weak](std::optional<std::string> error, std::optional<ConsentModel> result) {
                     if (auto self = weak.lock()) self->handleUploadReply(error, result);
                   });
}

void PhotoRetakeViewController::handleUploadReply(const std::optional<std::string>& errorText,
                                                  const std::optional<ConsentModel>& result) {
  hideLoader(view());
  if (errorText) {
    std::weak_ptr<PhotoRetakeViewController> weak = sharedAs<PhotoRetakeViewController>();
    platform::RunLoop::main().post([weak, errorText] {
      auto self = weak.lock();
      if (!self) return;
      hideLoader(self->view());
      if (auto front = topMostViewControllerOfKeyWindow()) hideLoader(front->view());
      self->showLeaveAlert(*errorText);
    });
    return;
  }
  if (!result) return;
  if (!result->isSuccess) return showSaveRefusal(*result);
  didSaveReplacement();
  showLeaveAlert(savedTitle());
}

void PhotoRetakeViewController::showLeaveAlert(const std::string& title) {
  std::weak_ptr<PhotoRetakeViewController> weak = sharedAs<PhotoRetakeViewController>();
  showAlertWithAction(title, "", "OK", [weak] {
    if (auto self = weak.lock()) self->leaveReview();
  });
}

}  // namespace app
