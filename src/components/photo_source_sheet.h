#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/view_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/camera_opening.h"

namespace app {

// What each button of the "Select Option" sheet does.
struct PhotoSourceActions {
  std::function<void()> camera;
  std::function<void()> gallery;
  std::function<void()> cancel;
};

// The "Select Option" action sheet of a photograph screen: the choices in order, then "Cancel"
// (which runs `cancel`), presented animated from `screen`.
void presentSelectOptionSheet(platform::UIViewController& screen, std::vector<AlertChoice> choices,
                              AlertHandler cancel = nullptr);

// The sheet by which a photograph screen asks where the photograph comes from: "Camera",
// "Gallery", "Cancel".
void presentPhotoSourceSheet(platform::UIViewController& screen, PhotoSourceActions actions);

// The photo library, editing allowed, full screen, reporting to `delegate`, presented animated
// from `screen`.
std::shared_ptr<platform::UIImagePickerController> presentPhotoLibrary(
    platform::UIViewController& screen, std::weak_ptr<platform::UIImagePickerControllerDelegate> delegate);

// The loading indicator, then the sheet: "Camera" opens the app's camera and "Gallery" the photo
// library, both reporting to `owner`; every choice removes the indicator.
template <class Owner>
void offerPhotoSources(const std::shared_ptr<Owner>& owner) {
  showLoader(owner->view());
  std::weak_ptr<Owner> weak = owner;
  presentPhotoSourceSheet(*owner, {.camera =
                                       [weak] {
                                         auto self = weak.lock();
                                         if (!self) return;
                                         presentCustomCamera(*self, self);
                                         hideLoader(self->view());
                                       },
                                   .gallery =
                                       [weak] {
                                         auto self = weak.lock();
                                         if (!self) return;
                                         presentPhotoLibrary(*self, self);
                                         hideLoader(self->view());
                                       },
                                   .cancel =
                                       [weak] {
                                         if (auto self = weak.lock()) hideLoader(self->view());
                                       }});
}

}  // namespace app
