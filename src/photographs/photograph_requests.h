#pragma once

#include <optional>
#include <string>

#include "src/components/photo_reply_handling.h"
#include "src/components/screen_request.h"
#include "src/network/http_task.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/photograph_data_model.h"

namespace app {

// The photograph task's calls, for `requestForScreen`.

// The stored photographs of the selected study (the flare task's when `flare`), sent with
// `RouterSend::jsonPassingErrorData`.
WebApiType photographsRoute(bool flare);
DecodeFunction<PhotographDataModel> photographsDecoder(bool flare);

// One photograph of a view as the photograph screens send it; a replacement names the stored
// photograph it takes the place of.
TextParameters photographUploadBody(const std::string& title, const std::string& description,
                                    const std::string& partImage,
                                    const std::optional<std::string>& previousFileName = std::nullopt);
// Saves one photograph, its body made by `photographUploadBody`.
WebApiType photographUploadRoute(bool flare, TextParameters body);
DecodeFunction<ConsentDataModel> photographUploadDecoder(bool flare);
// The key of that photograph of that view (its "title" and "description"): sent again, the same photograph takes the
// same key until a reply accepts it; a retake is another photograph with a key of its own, and the
// view's earlier photographs let theirs go.
std::shared_ptr<SubmissionKey> photographUploadKey(bool flare, const TextParameters& body);

// Work that follows a photograph taken or approved (its upload, the source sheet after a retake)
// runs this many seconds later, once the camera or picker has closed.
inline constexpr double kPhotoFollowUpDelay = 0.5;

}  // namespace app
