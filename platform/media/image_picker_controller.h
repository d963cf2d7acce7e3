#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/controllers/bar_items.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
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

// The system picker: the photo library or the camera. The library shows its photographs as a
// grid of tiles ("#libraryPhoto1"...) under a bar with Cancel ("#imagePickerCancel"); a tapped
// tile goes to the delegate. The library is the folder named by VELM_PHOTO_LIBRARY, else the
// demo photographs among the resources ("images/photo-library"). Its camera takes pictures from
// the camera feed; a camera picture comes to the delegate on a later turn of the main loop.
// Which sources exist, and a library of one picture, are set by tests.
class UIImagePickerController : public UIViewController {
 public:
  UIImagePickerController();

  static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);
  // All sources available, and the library holds the generated camera frame.
  static void setAvailableSourceTypes(std::set<UIImagePickerControllerSourceType> types);
  static void setLibraryImage(std::shared_ptr<UIImage> image);
  static void setLibraryFolder(std::filesystem::path folder);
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
  // The photographs the library grid shows, in its order.
  const std::vector<std::shared_ptr<UIImage>>& libraryPhotos() const { return photos_; }
  // What the user does in the picker's own screens, for tests that do not go through the grid:
  // the first library photograph (a generated picture when the library is empty), and Cancel.
  void simulatePickFromLibrary();
  void simulateCancel();

 private:
  void finish(std::shared_ptr<UIImage> image);
  std::shared_ptr<UIView> makeLibraryView(CGRect frame);
  void showLibrary();
  void pickPhoto(std::size_t index);
  // Cancel: the delegate hears of it; without one the picker closes itself.
  void cancel();

  UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::photoLibrary;
  std::shared_ptr<UIView> overlay_;
  std::shared_ptr<UIImageView> livePicture_;
  std::shared_ptr<UIView> libraryView_;
  std::shared_ptr<UIScrollView> grid_;
  std::shared_ptr<UILabel> emptyLabel_;
  std::vector<std::shared_ptr<UIImage>> photos_;
  int pictures_ = 0;
};

}  // namespace platform
