#pragma once

#include <memory>

#include "platform/ui/view_controller.h"
#include "src/base/custom_camera_delegate.h"

namespace app {

class CustomCameraViewController;

// How a screen opens the app's camera.
struct CameraOpening {
  // Ask first whether the device has a camera; without one, say so and open nothing.
  bool checksForCamera = true;
  // The body map's destination sheet (see `CustomCameraViewController`).
  bool isFromCamera = false;
  bool isFromOptionalPhotos = false;
};

// The one road to the camera: the scene "CustomCameraViewController" of "Main", full screen,
// reporting to `delegate`, presented animated from `opener`. None when the device has no camera
// (the alert "No Camera" then tells the participant) or the scene is missing. The opener hides
// its own loading indicator around the call.
std::shared_ptr<CustomCameraViewController> presentCustomCamera(platform::UIViewController& opener,
                                                                 std::shared_ptr<CustomCameraDelegate> delegate,
                                                                 const CameraOpening& opening = {});

}  // namespace app
