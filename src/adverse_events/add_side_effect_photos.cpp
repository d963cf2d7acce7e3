// The photo question of the adverse-event questionnaire: two slots, each filled from the app's
// camera or the photo library.
#include "src/adverse_events/add_side_effect_view_controller.h"
#include "src/components/photo_source_sheet.h"
#include "src/adverse_events/photo_table_view_cell.h"
#include "src/base/camera_opening.h"

namespace app {

using platform::IndexPath;
using platform::UITableView;
using platform::UITableViewCell;

// Builds the row from the photos that rules holds, so a reload is enough to show a newly chosen
// one.
std::shared_ptr<UITableViewCell> AddSideEffectViewController::photoCell(UITableView& table, IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<PhotoTableViewCell>(PhotoTableViewCell::nibName, indexPath);
  if (!cell) return nullptr;
  // The pairs stand in slot order: index 0 is the first button and image, matching the number
  // passed to rules.photo and choosePhotoSlot.
  const std::pair<std::shared_ptr<platform::UIButton>, std::shared_ptr<platform::UIImageView>> slots[] = {
      {cell->selectPhotoBtn1, cell->userImage1}, {cell->selectPhotoBtn2, cell->userImage2}};
  for (int slot = 0; slot < 2; ++slot) {
    const auto photo = rules.photo(slot);
    const auto& [button, image] = slots[slot];
    // The bundle has no placeholder picture, so an empty slot says what it is for.
    button->setTitle(photo ? "" : "Add photo", platform::UIControlStateNormal);
    // Set for an empty slot as well, so that a reused cell does not keep the picture it showed
    // before.
    image->setImage(photo);
  }
  auto self = sharedAs<AddSideEffectViewController>();
  // A reused cell may still carry the targets of an earlier call, so they are removed before being
  // added again.
  cell->selectPhotoBtn1->removeTarget(this, platform::UIControlEventTouchUpInside);
  cell->selectPhotoBtn2->removeTarget(this, platform::UIControlEventTouchUpInside);
  cell->selectPhotoBtn1->addTarget(self, &AddSideEffectViewController::didTapPhoto1Button,
                                   platform::UIControlEventTouchUpInside);
  cell->selectPhotoBtn2->addTarget(self, &AddSideEffectViewController::didTapPhoto2Button,
                                   platform::UIControlEventTouchUpInside);
  return cell;
}

void AddSideEffectViewController::didTapPhoto1Button() { choosePhotoSlot(0); }

void AddSideEffectViewController::didTapPhoto2Button() { choosePhotoSlot(1); }

void AddSideEffectViewController::choosePhotoSlot(int slot) {
  // The picker callbacks do not say which slot they serve, so it is kept here before the sheet
  // opens and read again in storePickedPhoto.
  pickingImageIndex = slot;
  showPhotoSourceSheet();
}

void AddSideEffectViewController::showPhotoSourceSheet() {
  // The sheet's handlers hold the screen weakly: they do not keep it alive, and a choice made
  // after it is gone does nothing.
  std::weak_ptr<AddSideEffectViewController> weak = sharedAs<AddSideEffectViewController>();
  presentPhotoSourceSheet(*this, {.camera =
                                      [weak] {
                                        auto self = weak.lock();
                                        if (!self) return;
                                        // Set here because openCamera does not set the flag
                                        // itself, whereas openPhotoLibrary does, so the gallery
                                        // handler has no such line.
                                        self->isTakingImage = true;
                                        self->openCamera();
                                      },
                                  .gallery =
                                      [weak] {
                                        if (auto self = weak.lock()) self->openPhotoLibrary();
                                      },
                                  .cancel =
                                      [weak] {
                                        if (auto self = weak.lock()) self->isTakingImage = false;
                                      }});
}

void AddSideEffectViewController::openCamera() {
  presentCustomCamera(*this, std::static_pointer_cast<CustomCameraDelegate>(sharedAs<AddSideEffectViewController>()));
}

void AddSideEffectViewController::openPhotoLibrary() {
  isTakingImage = true;
  presentPhotoLibrary(*this, std::static_pointer_cast<platform::UIImagePickerControllerDelegate>(
                                 sharedAs<AddSideEffectViewController>()));
}

// Camera and library photos both end here. After a tap on the second button pickingImageIndex is
// 1, so the photo goes to rules under slot 1. It must be stored before the reload, which reads it
// back through photoCell, and before the next button is updated.
void AddSideEffectViewController::storePickedPhoto(const std::shared_ptr<platform::UIImage>& photo) {
  rules.photoChosen(pickingImageIndex, photo);
  questionTableView->reloadData();
  updateNextButton();
}

UnsentThing AddSideEffectViewController::cameraPhotograph() const {
  return UnsentThing("photograph for the adverse event");
}

void AddSideEffectViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  storePickedPhoto(image);
}

// Nothing to undo: the photos change only in storePickedPhoto, so the slot keeps what it had.
void AddSideEffectViewController::didCancelPickingImage() {}

void AddSideEffectViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                        const platform::UIImagePickerMediaInfo& info) {
  // Without an original image there is nothing to store, and the slot's present photo is not
  // overwritten with null.
  if (!info.originalImage) return;
  storePickedPhoto(info.originalImage);
  picker.dismiss(true);
}

void AddSideEffectViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
}

}  // namespace app
