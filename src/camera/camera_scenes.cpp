#include "src/camera/camera_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/camera/custom_camera_view_controller.h"
#include "src/camera/custom_picker_view_controller.h"

namespace app {

void registerCameraScenes() {
  platform::UIStoryboard::registerScene("Main", "CustomCameraViewController",
                                        [] { return std::make_shared<CustomCameraViewController>(); });
  platform::UIStoryboard::registerScene("Main", "CustomPickerViewController",
                                        [] { return std::make_shared<CustomPickerViewController>(); });
}

}  // namespace app
