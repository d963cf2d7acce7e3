#pragma once

#include <memory>

#include "platform/ui/view_controller.h"
#include "src/base/custom_camera_delegate.h"

namespace app {

// How a screen opens the app's camera.
struct CameraOpening {
  // Ask first whether the device has a camera; without one, say so and open nothing.
  bool checksForCamera = true;
  // The body map's destination sheet (see `CustomCameraViewController`).
  bool isFromCamera = false;
  bool isFromOptionalPhotos = false;
};

// What the camera scene takes from the screen that opens it; the camera feature's screen
// implements it, so that openers need not know the camera's type.
class CustomCameraTarget {
 public:
  virtual ~CustomCameraTarget() = default;
  virtual void prepareCamera(std::shared_ptr<CustomCameraDelegate> delegate, const CameraOpening& opening) = 0;
};

// The one road to the camera: the scene "CustomCameraViewController" of "Main", full screen,
// reporting to `delegate`, presented animated from `opener`. None when the device has no camera
// (the alert "No Camera" then tells the participant) or the scene is missing. The opener hides
// its own loading indicator around the call.
std::shared_ptr<platform::UIViewController> presentCustomCamera(platform::UIViewController& opener,
                                                                std::shared_ptr<CustomCameraDelegate> delegate,
                                                                const CameraOpening& opening = {});

}  // namespace app
