/*
 * Builds the request that uploads daily health records and reads the reply that comes back.
 * Records become a JSON array with one object per day, which healthUploadRequest wraps in a POST
 * with the bearer token, the zone and the idempotency key. The reply can be read in two ways:
 * healthUploadSucceeded boils it down to a yes or no, while decodeHealthUploadReply sorts it into
 * a model, a refusal or an error text for a callback.
 */
#include "src/health/health_upload_request.h"

#include <cmath>
#include <limits>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/log.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/idempotency_key.h"

namespace app {
namespace {

// A measure cut toward zero; values a health store never gives (not finite, too large) count as 0.
std::string wholeText(std::optional<double> value) {
  const double v = value.value_or(0);
  // Casting a double outside the range of int64 is undefined, and 9.2e18 lies just under that
  // type's maximum of about 9.22e18. With 7.9 the result is "7", with no value or NaN it is "0".
  if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return "0";
  return std::to_string(static_cast<std::int64_t>(std::trunc(v)));
}

}  // namespace

nlohmann::json healthUploadBody(const std::vector<healthKitDataModel>& records) {
  const std::string studyId = Stored::studySelected.valueOr("");
  const auto userId = Stored::userId.value();
  auto body = nlohmann::json::array();
  for (const auto& record : records) {
    nlohmann::json day = {
        {"steps", wholeText(record.stepsCount)},
        {"exercise", wholeText(record.excersice)},
        {"move", wholeText(record.move)},
        {"stand", wholeText(record.standHours)},
        {"status", "InBed:Asleep"},
        {"time", std::to_string(record.time.value_or(0)) + ":" + std::to_string(record.asleepTime.value_or(0))},
        {"studyId", studyId},
    };
    // A missing date or user id leaves its key out of the object, whereas a missing study is sent
    // as an empty text.
    if (record.date) day["date"] = *record.date;
    if (userId) day["userId"] = *userId;
    body.push_back(std::move(day));
  }
  return body;
}

platform::URLRequest healthUploadRequest(const std::vector<healthKitDataModel>& records, const std::string& zone,
                                         const std::string& idempotencyKey) {
  platform::URLRequest request(AppConfig::shared().apiBaseURL + healthUploadPath, "POST");
  request.timeoutInterval = 60;
  request.headers.set("Content-Type", "application/json");
  // The token is read while the request is built, so a request kept for later still carries the
  // token of that moment.
  request.headers.set("Authorization", "Bearer " + SessionStore::accessToken());
  request.headers.set(healthZoneHeader, zone);
  request.setJSONBody(healthUploadBody(records));
  addIdempotencyKey(request.headers, idempotencyKey);
  return request;
}

// Each layer may be missing: no body, a body that does not decode, no data or no success flag all
// count as failure.
bool healthUploadSucceeded(const ReplyBody& body) {
  if (!body) return false;
  const auto decoded = platform::JSONDecoder::decode<BulkHealthModel>(*body);
  return decoded.ok() && decoded.value().data && decoded.value().data->isSuccess.value_or(false);
}

void decodeHealthUploadReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                             const ModelCallback<BulkHealthModel>& callback) {
  if (!body) return callback(std::nullopt, std::nullopt, failure ? std::optional(failure->localizedDescription()) : std::nullopt);
  // A refusal says why in the back end's error envelope; the screen tells that reason.
  if (auto refusal = platform::JSONDecoder::decode<FailureModel>(*body); refusal.ok()) {
    // The refusal is tried first, so a body that fits FailureModel is never read as a
    // BulkHealthModel.
    return callback(std::nullopt, std::move(refusal).value(), std::nullopt);
  }
  auto decoded = platform::JSONDecoder::decode<BulkHealthModel>(*body);
  if (!decoded.ok()) {
    platform::Log::info("erroMsg " + decoded.error().localizedDescription());
    return callback(BulkHealthModel{}, std::nullopt, std::nullopt);
  }
  callback(std::move(decoded).value(), std::nullopt, std::nullopt);
}

}  // namespace app
