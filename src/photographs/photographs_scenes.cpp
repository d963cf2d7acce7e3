#include "src/photographs/photographs_scenes.h"

#include "platform/ui/storyboard.h"
#include "src/components/review_images_collection_view_cell.h"
#include "src/photographs/close_up_photographs_view_controller.h"
#include "src/photographs/close_up_review_view_controller.h"
#include "src/photographs/customised_camera_view_controller.h"
#include "src/photographs/full_body_review_view_controller.h"
#include "src/photographs/full_body_table_view_cell.h"
#include "src/photographs/full_body_view_controller.h"
#include "src/photographs/fullnstruction_setup_view_controller.h"
#include "src/photographs/head_area_est_view_controller.h"
#include "src/photographs/instruction_cells.h"
#include "src/photographs/instruction_setup_details_view_controller.h"
#include "src/photographs/instruction_setup_view_controller.h"
#include "src/photographs/instructions_table_view_cell.h"
#include "src/photographs/photo_review_view_controller.h"
#include "src/photographs/photograph_view_controller.h"

namespace app {

namespace {

template <class Screen>
void registerScene(const char* storyboard, const char* identifier) {
  platform::UIStoryboard::registerScene(storyboard, identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerPhotographsScenes() {
  registerScene<PhotographViewController>("Photograph", "PhotographViewController");
  registerScene<FullBodyViewController>("Photograph", "FullBodyViewController");
  registerScene<HeadAreaEstViewController>("Photograph", "HeadAreaEstViewController");
  registerScene<CloseUpPhotographsViewController>("Photograph", "CloseUpPhotographsViewController");
  registerScene<CustomisedCameraViewController>("Photograph", "CustomisedCameraViewController");
  registerScene<InstructionSetupViewController>("PhotosView", "InstructionSetupViewController");
  registerScene<InstructionSetupDetailsViewController>("PhotosView", "InstructionSetupDetailsViewController");
  registerScene<FullnstructionSetupViewController>("PhotosView", "FullnstructionSetupViewController");
  registerScene<FullBodyReviewViewController>("Photograph", "FullBodyReviewViewController");
  registerScene<CloseUpReviewViewController>("Photograph", "CloseUpReviewViewController");
  registerScene<PhotoReviewViewController>("PhotosView", "PhotoReviewViewController");
  registerInstructionCellNibs();
  registerReviewImagesCollectionViewCellNib();
  registerInstructionsTableViewCellNib();
  registerFullBodyTableViewCellNib();
}

}  // namespace app
