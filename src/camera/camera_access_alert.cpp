/*
 * Shows a two-button alert about refused camera access; its second button asks the system whether
 * it can open the settings address before opening it, and otherwise does nothing more.
 */
#include "src/camera/camera_access_alert.h"

#include "platform/ui/application.h"

namespace app {

namespace {

constexpr const char* kSettingsURL = "app-settings:";

}  // namespace

void showCameraAccessAlert(AlertHandler onDismiss) {
  showAlertWithTwoActions(
      "Unable to access the Camera",
      "To turn on camera access, choose Settings > Privacy > Camera and turn on Camera access for this app.", "OK",
      std::move(onDismiss), "Settings", [] {
        auto& application = platform::UIApplication::shared();
        if (application.canOpenURL(kSettingsURL)) application.open(kSettingsURL);
      });
}

}  // namespace app
