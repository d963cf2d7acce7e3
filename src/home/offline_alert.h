#pragma once

#include <memory>

#include "platform/ui/view_controller.h"

namespace app {

// When the network is down: queues, on the main queue, the removal of the screen's loading
// indicator and the alert "Please check network connection." with "Retry", and answers true.
bool alertIfOffline(const std::shared_ptr<platform::UIViewController>& screen);

}  // namespace app
