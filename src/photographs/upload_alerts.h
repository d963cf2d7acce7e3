#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/network/records/consent_data_model.h"

namespace app {

// A failed photo save: the indicators of `screen` and of the front-most screen go, then the
// participant reads one of the network titles (chosen by the words of the error text) with "Retry".
void showUploadError(platform::UIViewController& screen, const std::optional<std::string>& errorText);

// A save the back end refused: its own message, so the participant knows the photo is not stored.
void showSaveRefusal(const ConsentModel& result);

// The server holds an earlier picture where the last one was sent: the last one was not saved,
// and Retry sends it again.
void showEarlierPictureHeld(std::function<void()> sendAgain);

}  // namespace app
