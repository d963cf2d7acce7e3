#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/graphics/image.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/http_task.h"
#include "src/network/records/head_area_estimation_data_model.h"
#include "src/network/records/photograph_data_model.h"

namespace app {

// The photograph task's calls. Each completion runs exactly once, on the main loop, with an error
// text or a result: a reply that yields neither reads as a reply that could not be understood.

using PhotographsCompletion = std::function<void(std::optional<std::string>, std::optional<PhotographModel>)>;
using UploadCompletion = std::function<void(std::optional<std::string>, std::optional<ConsentModel>)>;
using ImageDataCompletion = std::function<void(std::optional<std::string>, std::optional<platform::Data>)>;
using EstimationCompletion = std::function<void(std::optional<std::string>, std::optional<HeadEstimationAreaModel>)>;

// The stored photographs of the selected study (the flare task's when `flare`).
void loadPhotographs(bool flare, PhotographsCompletion completion);

// Saves one photograph: `body` holds "description", "id", "partImage", "title" and, for a
// replacement, "prevFileName". Every failure reads "The network connection was lost.".
void uploadPhotograph(bool flare, TextParameters body, UploadCompletion completion);

// The bytes of a stored photograph.
void downloadPhotograph(const std::string& imagePath, ImageDataCompletion completion);

// Saves the head-area self-estimation.
void saveHeadAreaEstimation(TextParameters body, EstimationCompletion completion);

// Work that follows a photograph taken or approved (its upload, the source sheet after a retake)
// runs this many seconds later, once the camera or picker has closed.
inline constexpr double kPhotoFollowUpDelay = 0.5;

}  // namespace app
