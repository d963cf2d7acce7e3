#pragma once

#include <functional>
#include <memory>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/view_controller.h"

namespace app {

// What each button of the "Select Option" sheet does.
struct PhotoSourceActions {
  std::function<void()> camera;
  std::function<void()> gallery;
  std::function<void()> cancel;
};

// The sheet by which a photograph screen asks where the photograph comes from: "Camera",
// "Gallery", "Cancel", presented animated from `screen`.
void presentPhotoSourceSheet(platform::UIViewController& screen, PhotoSourceActions actions);

// The photo library, editing allowed, reporting to `delegate`, presented animated from `screen`.
std::shared_ptr<platform::UIImagePickerController> presentPhotoLibrary(
    platform::UIViewController& screen, std::weak_ptr<platform::UIImagePickerControllerDelegate> delegate);

}  // namespace app
