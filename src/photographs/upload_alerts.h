#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/components/read_back.h"
#include "src/network/records/consent_data_model.h"

namespace app {

// A failed photo save: the indicators of `screen` and of the front-most screen go, then the
// participant reads one of the network titles (chosen by the words of the error text) with "Retry".
void showUploadError(platform::UIViewController& screen, const std::optional<std::string>& errorText);

// A save the back end refused: its own message, so the participant knows the photo is not stored.
void showSaveRefusal(const ConsentModel& result);

// A photograph save whose reply was lost, as the read back found it: `saved` when the server holds
// the picture sent; "The photograph was not saved." when it holds an earlier one in its place,
// whose Retry runs `sendAgain`; else `unsettled`, by default the failure as `showUploadError`
// tells it.
void tellPhotographReadBack(platform::UIViewController& screen, ReadBack outcome, const std::string& failure,
                            const std::function<void()>& saved, std::function<void()> sendAgain,
                            const std::function<void()>& unsettled = nullptr);

}  // namespace app
