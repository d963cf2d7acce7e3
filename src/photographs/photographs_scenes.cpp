/*
 * Registers the photograph task's screens and cell nibs in one call. Each screen is bound at
 * compile time to its controller class and at run time to a pair of texts, a group and a name
 * within it. Nothing is returned or kept here, and no call uses another's result.
 */
#include "src/photographs/photographs_scenes.h"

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
#include "src/base/screen_registration.h"

namespace app {

void registerPhotographsScenes() {
  // The second text repeats the class name letter for letter in each of these calls. Renaming a
  // class does not change its text, so the two have to be looked at together.
  registerScreen<PhotographViewController>("Photograph", "PhotographViewController");
  registerScreen<FullBodyViewController>("Photograph", "FullBodyViewController");
  registerScreen<HeadAreaEstViewController>("Photograph", "HeadAreaEstViewController");
  registerScreen<CloseUpPhotographsViewController>("Photograph", "CloseUpPhotographsViewController");
  registerScreen<CustomisedCameraViewController>("Photograph", "CustomisedCameraViewController");
  registerScreen<InstructionSetupViewController>("PhotosView", "InstructionSetupViewController");
  registerScreen<InstructionSetupDetailsViewController>("PhotosView", "InstructionSetupDetailsViewController");
  // The spelling "Fullnstruction" is the same in the class and in the text; changing one alone
  // would make them differ.
  registerScreen<FullnstructionSetupViewController>("PhotosView", "FullnstructionSetupViewController");
  registerScreen<FullBodyReviewViewController>("Photograph", "FullBodyReviewViewController");
  registerScreen<CloseUpReviewViewController>("Photograph", "CloseUpReviewViewController");
  // The group does not follow from the kind of screen: this review screen is under "PhotosView",
  // the two above it under "Photograph".
  registerScreen<PhotoReviewViewController>("PhotosView", "PhotoReviewViewController");
  registerInstructionCellNibs();
  registerReviewImagesCollectionViewCellNib();
  registerInstructionsTableViewCellNib();
  registerFullBodyTableViewCellNib();
}

}  // namespace app
