/*
 * Gives the screening screens their ways of getting a picture and of packing it for upload. The
 * sheet runs the closure of the option tapped, the photo library reports to a delegate, and
 * partImageBody turns the chosen picture into the fields to send.
 */
#include "src/enrolment/photo_source.h"

#include "platform/ui/controllers/alert_controller.h"
#include "src/app/alerts.h"
#include "src/enrolment/jpeg_base64.h"

namespace app {

void presentPhotoSourceSheet(platform::UIViewController& screen, std::function<void()> camera,
                             std::function<void()> gallery, std::function<void()> cancel) {
  using platform::UIAlertAction;
  auto sheet = std::make_shared<platform::UIAlertController>("Select Option", std::nullopt,
                                                             platform::UIAlertController::Style::actionSheet);
  // The sheet stays up after this function returns, so each action holds its own copy of its
  // closure. All three closures must be callable, since an empty std::function throws when it is
  // run.
  sheet->addAction(std::make_shared<UIAlertAction>("Camera", UIAlertAction::Style::defaultStyle,
                                                   [camera](UIAlertAction&) { camera(); }));
  sheet->addAction(std::make_shared<UIAlertAction>("Gallery", UIAlertAction::Style::defaultStyle,
                                                   [gallery](UIAlertAction&) { gallery(); }));
  sheet->addAction(
      std::make_shared<UIAlertAction>("Cancel", UIAlertAction::Style::cancel, [cancel](UIAlertAction&) { cancel(); }));
  screen.present(sheet, true);
}

void presentPhotoLibrary(platform::UIViewController& screen,
                         const std::shared_ptr<platform::UIImagePickerControllerDelegate>& delegate) {
  auto picker = std::make_shared<platform::UIImagePickerController>();
  picker->setSourceType(platform::UIImagePickerControllerSourceType::photoLibrary);
  picker->delegate = delegate;
  picker->allowsEditing = true;
  picker->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  screen.present(picker, true);
}

std::optional<std::map<std::string, std::string>> partImageBody(const platform::UIImage& photo,
                                                                const std::string& description, const std::string& id) {
  // The picture is encoded before the map is built, so a failure leaves with the alert and no
  // half-filled body.
  auto picture = jpegBase64(photo);
  if (!picture) {
    showAlert(kUnreadablePictureTitle, "", "OK");
    return std::nullopt;
  }
  return std::map<std::string, std::string>{{"description", description}, {"id", id}, {"partImage", *picture}};
}

}  // namespace app
