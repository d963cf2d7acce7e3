#include "src/gallery/gallery_scenes.h"

#include "src/gallery/camera_view_controller.h"
#include "src/gallery/detail_affected_area_view_controller.h"
#include "src/gallery/photo_details_view_controller.h"
#include "src/gallery/photo_gallery_view_controller.h"
#include "src/gallery/profile_photos_view_controller.h"
#include "src/gallery/select_affected_area_view_controller.h"
#include "src/gallery/week_wise_photos_view_controller.h"
#include "src/base/screen_registration.h"

namespace app {

void registerGalleryScenes() {
  registerScreen<PhotoGalleryViewController>("PhotoGallery", "PhotoGalleryViewController");
  registerScreen<WeekWisePhotosViewController>("PhotoGallery", "WeekWisePhotosViewController");
  registerScreen<PhotoDetailsViewController>("PhotoGallery", "PhotoDetailsViewController");
  registerScreen<SelectAffectedAreaViewController>("Main", "SelectAffectedAreaViewController");
  registerScreen<CameraViewController>("Main", "CameraViewController");
  registerScreen<DetailAffectedAreaViewController>("Main", "DetailAffectedAreaViewController");
  registerScreen<ProfilePhotosViewController>("Settings", "ProfilePhotosViewController");
}

}  // namespace app
