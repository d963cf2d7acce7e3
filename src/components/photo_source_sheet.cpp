#include "src/components/photo_source_sheet.h"

#include "platform/ui/controllers/alert_controller.h"

namespace app {

using platform::UIAlertAction;

void presentPhotoSourceSheet(platform::UIViewController& screen, PhotoSourceActions actions) {
  auto sheet = std::make_shared<platform::UIAlertController>("Select Option", std::nullopt,
                                                             platform::UIAlertController::Style::actionSheet);
  auto run = [](std::function<void()> action) {
    return [action = std::move(action)](UIAlertAction&) {
      if (action) action();
    };
  };
  sheet->addAction(std::make_shared<UIAlertAction>("Camera", UIAlertAction::Style::defaultStyle, run(actions.camera)));
  sheet->addAction(
      std::make_shared<UIAlertAction>("Gallery", UIAlertAction::Style::defaultStyle, run(actions.gallery)));
  sheet->addAction(std::make_shared<UIAlertAction>("Cancel", UIAlertAction::Style::cancel, run(actions.cancel)));
  screen.present(sheet, true);
}

std::shared_ptr<platform::UIImagePickerController> presentPhotoLibrary(
    platform::UIViewController& screen, std::weak_ptr<platform::UIImagePickerControllerDelegate> delegate) {
  auto picker = std::make_shared<platform::UIImagePickerController>();
  picker->setSourceType(platform::UIImagePickerControllerSourceType::photoLibrary);
  picker->delegate = std::move(delegate);
  picker->allowsEditing = true;
  picker->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  screen.present(picker, true);
  return picker;
}

}  // namespace app
