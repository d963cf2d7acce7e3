#include "src/gallery/gallery_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/gallery/camera_view_controller.h"
#include "src/gallery/detail_affected_area_view_controller.h"
#include "src/gallery/photo_details_view_controller.h"
#include "src/gallery/photo_gallery_view_controller.h"
#include "src/gallery/profile_photos_view_controller.h"
#include "src/gallery/select_affected_area_view_controller.h"
#include "src/gallery/week_wise_photos_view_controller.h"

namespace app {

namespace {

template <class Screen>
void registerScene(const char* storyboard, const char* identifier) {
  platform::UIStoryboard::registerScene(storyboard, identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerGalleryScenes() {
  registerScene<PhotoGalleryViewController>("PhotoGallery", "PhotoGalleryViewController");
  registerScene<WeekWisePhotosViewController>("PhotoGallery", "WeekWisePhotosViewController");
  registerScene<PhotoDetailsViewController>("PhotoGallery", "PhotoDetailsViewController");
  registerScene<SelectAffectedAreaViewController>("Main", "SelectAffectedAreaViewController");
  registerScene<CameraViewController>("Main", "CameraViewController");
  registerScene<DetailAffectedAreaViewController>("Main", "DetailAffectedAreaViewController");
  registerScene<ProfilePhotosViewController>("Settings", "ProfilePhotosViewController");
}

}  // namespace app
