#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "src/components/screen_request.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/failure_model.h"
#include "src/network/records/head_area_estimation_data_model.h"
#include "src/network/records/photograph_data_model.h"
#include "src/network/relay_text_or_data.h"

namespace app {

// The photo requests' decoders deliver (result, error envelope, error text); the screens take
// (error text, result), at most one of them present. These adapters make the one from the other;
// the gallery's and the photograph task's screens both use them.

// A photo save that failed without a reason (no reply, or one that could not be read) reaches its
// screen with this one text.
inline constexpr const char* kPhotoSaveFailedText = "The network connection was lost.";

// A photo save told where the server's own words never came (a read found it held, or it was
// kept whole before): the words the study confirms a saved image with.
inline constexpr const char* kPhotoSavedText = "Image saved successfully";

// A photo save: the result; a refusal with its reason as a result that was not saved, in the back
// end's words, so the screen tells it as the refusal it is and not as a network fault; any other
// failure "The network connection was lost.".
void handleUploadCompletion(
    const std::optional<ConsentDataModel>& result, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText,
    const std::function<void(std::optional<std::string>, std::optional<ConsentModel>)>& completion);

// The same for a save's failure as the request road reports it: a refusal in the back end's words
// is a save not made; any other failure the one text above.
void handleUploadFailure(const RequestFailure& failure,
                         const std::function<void(std::optional<std::string>, std::optional<ConsentModel>)>& completion);

// The stored photographs: the envelope's message, else the error text, else the model; with none
// of them the completion is not called.
void handlePhotographsResponse(
    const std::optional<PhotographDataModel>& result, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText,
    const std::function<void(std::optional<std::string>, std::optional<PhotographModel>)>& completion);

// The saved head-area estimate, by the same rule as the stored photographs.
void handleHeadAreaEstimationResponse(
    const std::optional<HeadAreaEstimationDataModel>& result, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText,
    const std::function<void(std::optional<std::string>, std::optional<HeadEstimationAreaModel>)>& completion);

// A download: the envelope's message, else the error text, else the bytes as they came.
void forwardResultOrError(
    const std::optional<platform::Data>& result, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText,
    const std::function<void(std::optional<std::string>, std::optional<platform::Data>)>& completion);

}  // namespace app
