/*
 * Presents an action sheet that offers camera, gallery or cancel, and a picker for the photo
 * library. Both functions return once the presentation is asked for, and the outcome arrives later
 * through the handlers or the delegate.
 */
#include "src/adverse_events/photo_source.h"

#include "platform/ui/controllers/alert_controller.h"

namespace app {

void presentPhotoSourceSheet(platform::UIViewController& screen, std::function<void()> camera,
                             std::function<void()> gallery, std::function<void()> cancel) {
  using platform::UIAlertAction;
  auto sheet = std::make_shared<platform::UIAlertController>("Select Option", std::nullopt,
                                                             platform::UIAlertController::Style::actionSheet);
  // Wraps a handler as an alert action and tests it first, since calling an empty std::function
  // throws. A caller may therefore pass {} for a choice that needs no work.
  const auto run = [](std::function<void()> handler) {
    return [handler = std::move(handler)](UIAlertAction&) {
      if (handler) handler();
    };
  };
  sheet->addAction(
      std::make_shared<UIAlertAction>("Camera", UIAlertAction::Style::defaultStyle, run(std::move(camera))));
  sheet->addAction(
      std::make_shared<UIAlertAction>("Gallery", UIAlertAction::Style::defaultStyle, run(std::move(gallery))));
  sheet->addAction(std::make_shared<UIAlertAction>("Cancel", UIAlertAction::Style::cancel, run(std::move(cancel))));
  screen.present(sheet, true);
}

void presentPhotoLibrary(platform::UIViewController& screen,
                         std::weak_ptr<platform::UIImagePickerControllerDelegate> delegate) {
  auto picker = std::make_shared<platform::UIImagePickerController>();
  picker->setSourceType(platform::UIImagePickerControllerSourceType::photoLibrary);
  // The delegate comes in as a weak pointer, so the caller must keep it alive until the picker is
  // done.
  picker->delegate = std::move(delegate);
  picker->allowsEditing = true;
  screen.present(picker, true);
}

}  // namespace app
