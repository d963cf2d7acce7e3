#pragma once

#include <memory>
#include <set>

#include "platform/graphics/image.h"
#include "platform/ui/controllers/bar_items.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view_controller.h"

namespace platform {

class UIImagePickerController;

enum class UIImagePickerControllerSourceType { photoLibrary, camera, savedPhotosAlbum };

// What a finished pick hands over: the picture as taken or chosen, and the edited one when the
// picker allows editing.
struct UIImagePickerMediaInfo {
  std::shared_ptr<UIImage> originalImage;
  std::shared_ptr<UIImage> editedImage;
};

class UIImagePickerControllerDelegate {
 public:
  virtual ~UIImagePickerControllerDelegate() = default;
  virtual void didFinishPickingMedia(UIImagePickerController& picker, const UIImagePickerMediaInfo& info) = 0;
  virtual void imagePickerControllerDidCancel(UIImagePickerController& picker) = 0;
};

// The system picker: the photo library or the camera. Its camera takes pictures from the
// camera feed; which sources exist and what the library offers are set by tests. A camera
// picture comes to the delegate on a later turn of the main loop.
class UIImagePickerController : public UIViewController {
 public:
  UIImagePickerController();

  static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);
  // All sources available, and the library holds the generated camera frame.
  static void setAvailableSourceTypes(std::set<UIImagePickerControllerSourceType> types);
  static void setLibraryImage(std::shared_ptr<UIImage> image);
  static void resetSources();

  UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
  // The camera only where it is available.
  void setSourceType(UIImagePickerControllerSourceType type);
  bool allowsEditing = false;
  bool showsCameraControls = true;
  // Installed over the camera picture, and shown only while the source is the camera.
  std::shared_ptr<UIView> cameraOverlayView() const { return overlay_; }
  void setCameraOverlayView(std::shared_ptr<UIView> overlay);
  std::weak_ptr<UIImagePickerControllerDelegate> delegate;
  // Where a popover presentation points; kept for the record.
  std::shared_ptr<UIBarButtonItem> popoverBarButtonItem;

  void loadView() override;
  // The camera shows what the camera feed sees under the overlay.
  void viewWillAppear(bool animated) override;

  // Camera source only: takes one picture. Ignored while not shown.
  void takePicture();
  int pictureCount() const { return pictures_; }
  // What the user does in the picker's own screens.
  void simulatePickFromLibrary();
  void simulateCancel();

 private:
  void finish(std::shared_ptr<UIImage> image);

  UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::photoLibrary;
  std::shared_ptr<UIView> overlay_;
  std::shared_ptr<UIImageView> livePicture_;
  int pictures_ = 0;
};

}  // namespace platform
