/*
 * Opens the app's camera scene over a given screen. An optional device check comes first; then the
 * scene is built from the storyboard, handed its delegate and options through
 * `CustomCameraTarget`, and presented.
 */
#include "src/base/camera_opening.h"

#include "platform/media/image_picker_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"

namespace app {

std::shared_ptr<platform::UIViewController> presentCustomCamera(platform::UIViewController& opener,
                                                                std::shared_ptr<CustomCameraDelegate> delegate,
                                                                const CameraOpening& opening) {
  using platform::UIImagePickerController;
  if (opening.checksForCamera &&
      !UIImagePickerController::isSourceTypeAvailable(platform::UIImagePickerControllerSourceType::camera)) {
    showAlert("No Camera", "Sorry, this device has no camera", "Ok");
    return nullptr;
  }
  auto storyboard = platform::UIStoryboard::named("Main");
  auto camera = storyboard ? storyboard->instantiateViewController("CustomCameraViewController") : nullptr;
  // Casting null gives null, so a missing storyboard, a missing scene and a scene that does not
  // implement `CustomCameraTarget` all end in the check below, with no alert.
  auto* target = dynamic_cast<CustomCameraTarget*>(camera.get());
  if (!target) return nullptr;
  camera->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  target->prepareCamera(std::move(delegate), opening);
  opener.present(camera, true);
  return camera;
}

}  // namespace app
