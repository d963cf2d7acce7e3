#include "src/base/camera_opening.h"

#include "platform/media/image_picker_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"
#include "src/camera/custom_camera_view_controller.h"

namespace app {

std::shared_ptr<CustomCameraViewController> presentCustomCamera(platform::UIViewController& opener,
                                                                 std::shared_ptr<CustomCameraDelegate> delegate,
                                                                 const CameraOpening& opening) {
  using platform::UIImagePickerController;
  if (opening.checksForCamera &&
      !UIImagePickerController::isSourceTypeAvailable(platform::UIImagePickerControllerSourceType::camera)) {
    showAlert("No Camera", "Sorry, this device has no camera", "Ok");
    return nullptr;
  }
  auto camera = platform::UIStoryboard::named("Main")->instantiateViewController<CustomCameraViewController>(
      "CustomCameraViewController");
  if (!camera) return nullptr;
  camera->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  camera->customCameraDelegate = std::move(delegate);
  camera->isFromCamera = opening.isFromCamera;
  camera->isFromOptionalPhotos = opening.isFromOptionalPhotos;
  opener.present(camera, true);
  return camera;
}

}  // namespace app
