#pragma once

#include <functional>
#include <memory>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/view_controller.h"

namespace app {

// The action sheet "Select Option" of the adverse-event screens: "Camera", "Gallery" and "Cancel",
// each running its handler.
void presentPhotoSourceSheet(platform::UIViewController& screen, std::function<void()> camera,
                             std::function<void()> gallery, std::function<void()> cancel);

// The photo library picker, editing allowed, presented animated from the screen.
void presentPhotoLibrary(platform::UIViewController& screen,
                         std::weak_ptr<platform::UIImagePickerControllerDelegate> delegate);

}  // namespace app
