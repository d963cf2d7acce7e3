#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/timer.h"
#include "platform/media/image_picker_controller.h"
#include "platform/ui/controllers/toolbar.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// A screen around the system picker: pictures from the photo library, or from the camera through
// an overlay of its own (take one now, one after 5 s, one every 5 s, done), shown in its image
// view as a still or, for several, as an endless slide show. Scene "CustomPickerViewController"
// of the storyboard "Main"; nothing in the app opens it.
class CustomPickerViewController : public platform::UIViewController,
                                   public platform::UIImagePickerControllerDelegate,
                                   public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // The pictures taken or picked here: nothing sends them anywhere.
  std::vector<UnsentThing> unsentThings() const override;

  // Actions.
  void showImagePickerForCamera();
  void showImagePickerForPhotoPicker();
  void takePhoto();
  void delayedTakePhoto();
  void startTakingPicturesAtIntervals();
  void stopTakingPicturesAtIntervals();
  void done();

  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  // Outlets.
  std::shared_ptr<platform::UIImageView> imageView;
  std::shared_ptr<platform::UIBarButtonItem> cameraButton;
  std::shared_ptr<platform::UIBarButtonItem> photoLibraryButton;
  std::shared_ptr<platform::UIView> overlayView;
  std::shared_ptr<platform::UIBarButtonItem> takePictureButton;
  std::shared_ptr<platform::UIBarButtonItem> startStopButton;
  std::shared_ptr<platform::UIBarButtonItem> delayedPhotoButton;
  std::shared_ptr<platform::UIBarButtonItem> doneButton;
  std::shared_ptr<platform::UIToolbar> toolbar;
  std::shared_ptr<platform::UIToolbar> overlayToolbar;

  std::shared_ptr<platform::UIImagePickerController> imagePickerController =
      std::make_shared<platform::UIImagePickerController>();
  // The delayed or interval timer; none (not valid) until one is started.
  std::shared_ptr<platform::Timer> cameraTimer;
  std::vector<std::shared_ptr<platform::UIImage>> capturedImages;

  static constexpr platform::TimeInterval kCaptureDelay = 5.0;

 private:
  void showCameraAfterAuthorization(const std::shared_ptr<platform::UIBarButtonItem>& button);
  void showImagePicker(platform::UIImagePickerControllerSourceType sourceType,
                       const std::shared_ptr<platform::UIBarButtonItem>& button);
  void finishAndShowCapturedImages();
  void showCapturedImages();
  void setCaptureButtonsEnabled(bool enabled, bool includingStartStop);
  void setStartStop(const char* title, void (CustomPickerViewController::*action)());
  bool cameraTimerIsValid() const { return cameraTimer && cameraTimer->isValid(); }
};

}  // namespace app
