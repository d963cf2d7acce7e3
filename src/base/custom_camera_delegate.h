#pragma once

#include <memory>
#include <string>

#include "platform/graphics/image.h"
#include "src/base/unsent_words.h"

namespace app {

// How the app's camera hands its result to the screen that opened it. Each call is followed by
// the camera dismissing itself.
class CustomCameraDelegate {
 public:
  virtual ~CustomCameraDelegate() = default;
  // The use button on a photograph, no destination offered: the photo as captured, orientation
  // flag and all.
  virtual void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) = 0;
  // The camera was closed, or used with no photograph.
  virtual void didCancelPickingImage() = 0;
  // The body map only: the photo redrawn upright and the destination chosen for it, "Gallery",
  // "Diary" or "Adverse".
  virtual void didFinishPickingImageCamera(const std::shared_ptr<platform::UIImage>& /*image*/,
                                           const std::string& /*selFeature*/) {}
  // The photograph on the camera's preview as the participant knows it: the area or view it shows,
  // or what it is for ("photograph of" 'Face and Neck'). A session that ends while it is on preview
  // names it so.
  virtual UnsentThing cameraPhotograph() const = 0;
};

}  // namespace app
