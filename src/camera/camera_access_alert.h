#pragma once

#include "src/base/alerts.h"

namespace app {

// Tells a participant who refused camera access where to turn it on: "OK" runs `onDismiss`,
// "Settings" opens the app's page of the system settings when the system can open it.
void showCameraAccessAlert(AlertHandler onDismiss);

}  // namespace app
