/*
 * Registers the camera and picker screens, each under the storyboard name and scene identifier it
 * is looked up by.
 */
#include "src/camera/camera_scenes.h"

#include "src/camera/custom_camera_view_controller.h"
#include "src/camera/custom_picker_view_controller.h"
#include "src/base/screen_registration.h"

namespace app {

void registerCameraScenes() {
  registerScreen<CustomCameraViewController>("Main", "CustomCameraViewController");
  registerScreen<CustomPickerViewController>("Main", "CustomPickerViewController");
}

}  // namespace app
