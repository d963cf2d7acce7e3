#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/url_request.h"
#include "src/network/records/bulk_health_model.h"
#include "src/network/reply_callbacks.h"
#include "src/network/told_headers.h"
#include "src/health/health_kit_data_model.h"

namespace app {

// The path of the health-data upload under the back end's "/api/" prefix.
inline constexpr const char* healthUploadPath = "appleHealth/saveAppleHeathAndSleepData";

// One object per day, every member a text; reads "studySelected" and "userId" now.
nlohmann::json healthUploadBody(const std::vector<healthKitDataModel>& records);

// The POST of the body with the stored bearer token, built by hand beside the catalogue calls, its
// days split by `zone`. `idempotencyKey` names the upload for the back end until a reply confirms it.
platform::URLRequest healthUploadRequest(const std::vector<healthKitDataModel>& records, const std::string& zone,
                                         const std::string& idempotencyKey);

// The upload's reply for a screen: a body decodes as a BulkHealthModel, one that does not as a
// model without data (the participant reads "Something went wrong"); without a body, the
// transfer's failure.
void decodeHealthUploadReply(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                             const ModelCallback<BulkHealthModel>& callback);

// Whether the reply's body decodes as a BulkHealthModel whose data reports success.
bool healthUploadSucceeded(const ReplyBody& body);

}  // namespace app
