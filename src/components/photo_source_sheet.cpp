/*
 * Builds the option sheet and the photo library picker that a screen presents, the
 * camera-or-gallery sheet being the general one with two fixed choices.
 */
#include "src/components/photo_source_sheet.h"

namespace app {

void presentSelectOptionSheet(platform::UIViewController& screen, std::vector<AlertChoice> choices,
                              AlertHandler cancel) {
  // Added to this function's own copy of the list, so the caller's choices stay as they were.
  choices.push_back(AlertChoice{"Cancel", std::move(cancel), AlertChoice::Role::cancel});
  presentChoices(screen, ChoiceStyle::actionSheet, "Select Option", std::nullopt, choices);
}

void presentPhotoSourceSheet(platform::UIViewController& screen, PhotoSourceActions actions) {
  presentSelectOptionSheet(screen, {{"Camera", std::move(actions.camera)}, {"Gallery", std::move(actions.gallery)}},
                           std::move(actions.cancel));
}

std::shared_ptr<platform::UIImagePickerController> presentPhotoLibrary(
    platform::UIViewController& screen, std::weak_ptr<platform::UIImagePickerControllerDelegate> delegate) {
  auto picker = std::make_shared<platform::UIImagePickerController>();
  picker->setSourceType(platform::UIImagePickerControllerSourceType::photoLibrary);
  // The picker does not own its delegate: the caller must keep it alive to hear the outcome.
  picker->delegate = std::move(delegate);
  picker->allowsEditing = true;
  // Has to be set before present, which reads it.
  picker->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  screen.present(picker, true);
  return picker;
}

}  // namespace app
