#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/image.h"
#include "platform/media/image_picker_controller.h"
#include "platform/ui/view_controller.h"

namespace app {

// How the screening photograph screens get and send a picture.

// The sheet "Select Option": "Camera", "Gallery" and "Cancel", each running its closure.
void presentPhotoSourceSheet(platform::UIViewController& screen, std::function<void()> camera,
                             std::function<void()> gallery, std::function<void()> cancel);

// The photo library, editing allowed, full screen, reporting to `delegate`.
void presentPhotoLibrary(platform::UIViewController& screen,
                         const std::shared_ptr<platform::UIImagePickerControllerDelegate>& delegate);

// The upload body of a screening photograph: its description, the part's id and the picture.
// None when the picture gives no JPEG data; the participant is then told and nothing is sent.
std::optional<std::map<std::string, std::string>> partImageBody(const platform::UIImage& photo,
                                                                const std::string& description, const std::string& id);

}  // namespace app
