/*
 * Checks a photograph against an outside rating service and turns the answer into a verdict with
 * an optional alert. `start` builds the whole request up front and returns a function that sends
 * it when given a completion; a refused check returns a function of the same shape that only
 * reports failure. `decode` later takes the reply, parses it and passes it to `judge` with the
 * thresholds stored at that moment. A poor photograph or an error message from the service is
 * still a verdict, so callers must look at `passed` and `alert` as well as at the failure text.
 */
#include "src/network/image_quality_service.h"

#include <charconv>

#include "platform/foundation/coding/json_serialization.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "src/base/session_store.h"
#include "src/network/base_url.h"
#include "src/network/http_start.h"

namespace app {

using platform::Log;

// The header's `extern` declaration gives this constant external linkage; without it a
// namespace-scope const would be private to its source file.
const char* const kDailyLimitText =
    "Daily usage limit reached. You are under a Free plan. Free plans have a daily usage limit. Please upgrade your "
    "plan to continue using this API: https://sightengine.com/pricing";

namespace {

constexpr double kDefaultThreshold = 0.6;

double storedThreshold(const StoredReal& threshold) { return threshold.valueOr(kDefaultThreshold); }

// A missing member and one of another type both give 0, so a score sent as the text "0.7" counts
// as 0 and falls below any positive threshold.
double numberOr0(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<double>() : 0;
}

// A number as the phone printed a Double: the shortest text that reads back, "1.0" for whole ones.
std::string decimalText(double value) {
  char buffer[32];
  const auto [end, failure] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, failure == std::errc() ? end : buffer);
  // Whole numbers print without a point, so 1 becomes "1.0", while "0.45" and "1e+22" stay as they
  // are. The "n" leaves "nan" and "inf" alone.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

// The overall score decides first: once it reaches its limit, low sharpness or brightness raises
// no alert. With all limits at 0.6, a score of 0.5, sharpness 0.4 and brightness 0.7 give the
// blurry text. A low score with both others in range gives no alert, though `judge` still leaves
// `passed` false.
std::optional<std::string> ratingAlert(double score, double sharpness, double brightness, const QualityThresholds& limits) {
  if (score >= limits.quality) return std::nullopt;
  const bool blurry = sharpness < limits.sharpness;
  const bool dark = brightness < limits.brightness;
  if (blurry && dark) return "Image is blurry & dark, please retake or choose another one.";
  if (blurry) return "Image is blurry, please retake or choose another one.";
  if (dark) return "Image is dark, please retake or choose another one.";
  return std::nullopt;
}

}  // namespace

QualityThresholds QualityThresholds::stored() {
  // The values fill the members by position, so this order must match the declaration: quality,
  // sharpness, brightness.
  return {storedThreshold(Stored::quality), storedThreshold(Stored::sharpness),
          storedThreshold(Stored::brightness)};
}

platform::MultipartFormData ImageQualityService::formData(const platform::UIImage& photo, const AppConfig& config) {
  platform::MultipartFormData form;
  form.append("models", "properties,quality");
  form.append("api_user", config.imageQualityUserId);
  form.append("api_secret", config.imageQualitySecret);
  form.appendFile("media", "velm.jpg", "image/jpg", photo.jpegData(0.0));
  return form;
}

std::optional<QualityVerdict> ImageQualityService::judge(const nlohmann::json& reply, const QualityThresholds& limits) {
  if (!reply.is_object()) return std::nullopt;
  const auto status = reply.find("status");
  if (status != reply.end() && status->is_string() && status->get<std::string>() == "success") {
    const auto quality = reply.find("quality");
    // A rating without its scores is no rating: the check failed.
    if (quality == reply.end() || !quality->is_object()) return std::nullopt;
    // The score sits inside the "quality" object, while sharpness, brightness and contrast are
    // read from the top level of the reply.
    const double score = numberOr0(*quality, "score");
    const double sharpness = numberOr0(reply, "sharpness");
    const double brightness = numberOr0(reply, "brightness");
    Log::info("Contrast = " + decimalText(numberOr0(reply, "contrast")));
    QualityVerdict verdict;
    // The order is quality, brightness, sharpness, which differs from the member order of
    // `QualityThresholds`.
    verdict.diagnostics = std::array<std::string, 3>{
        "Quality Received = " + decimalText(score) + " > " + decimalText(limits.quality),
        "Brightness = " + decimalText(brightness) + " > " + decimalText(limits.brightness),
        "Sharpness = " + decimalText(sharpness) + " > " + decimalText(limits.sharpness)};
    verdict.alert = ratingAlert(score, sharpness, brightness, limits);
    verdict.passed = score >= limits.quality;
    return verdict;
  }
  // Reached for any status but "success". The service's own message becomes the alert, with no
  // diagnostics and `passed` left false.
  const auto error = reply.find("error");
  if (error != reply.end() && error->is_object()) {
    const auto message = error->find("message");
    if (message != error->end() && message->is_string()) return QualityVerdict{message->get<std::string>(), std::nullopt};
  }
  // An object with neither a success status nor a readable error message, such as {}, ends here.
  return QualityVerdict{kDailyLimitText, std::nullopt};
}

RequestStart ImageQualityService::start(const platform::UIImage& photo) {
  const AppConfig& config = AppConfig::shared();
  auto refuse = [](const char* why) {
    Log::warning(why);
    return [](NetworkRouterCompletion completion) {
      // Posting to the main loop delivers the refusal from a later turn of it, not from inside the
      // caller's own call.
      platform::RunLoop::main().post([completion = std::move(completion)] {
        completion(std::nullopt, std::nullopt, RequestError::baseURLNotConfigured());
      });
    };
  };
  if (config.imageQualityServiceURL.empty() || config.imageQualityUserId.empty() || config.imageQualitySecret.empty()) {
    return refuse("Error: the image-quality service is not configured");
  }
  // The photograph and the account's secret travel in the body: only over https, or to this machine.
  const auto address = urlByAppendingPathComponent(config.imageQualityServiceURL, "1.0/check.json");
  if (!address) return refuse("Error: the image-quality address is neither https nor on this machine; nothing is sent");
  platform::URLRequest request(*address, "POST");
  request.setMultipartBody(formData(photo, config));
  request.maximumReplySize = config.maximumReplySize;
  // Captures only the prepared send, so neither the photo nor the config is referred to after
  // `start` returns.
  return [send = httpStart(std::move(request))](NetworkRouterCompletion completion) {
    Log::info("Image quality check POST");
    send(std::move(completion));
  };
}

void ImageQualityService::decode(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                 const ModelCallback<QualityVerdict>& callback) {
  if (failure) {
    if (failure->kind() == RequestError::Kind::transport) Log::warning("Error: " + failure->localizedDescription());
    return callback(std::nullopt, std::nullopt, failure->localizedDescription());
  }
  // A reply without a body is parsed as empty data, so it takes the same path as any other body.
  const platform::Data bytes = body.value_or(platform::Data{});
  // Fragments let a bare value such as true parse; `judge` then turns it down because it is not an
  // object.
  auto parsed = platform::JSONSerialization::jsonObject(bytes, platform::JSONSerialization::ReadingOptions::fragmentsAllowed);
  if (!parsed) {
    const std::string text = "JSON could not be serialized because of error:\n" + parsed.error().localizedDescription();
    Log::warning("Error: " + text);
    return callback(std::nullopt, std::nullopt, text);
  }
  // The status code is only logged; the verdict rests on the body.
  Log::info("Response: " + std::to_string(response ? response->statusCode : 0) + ", " + std::to_string(bytes.size()) +
            " bytes");
  auto verdict = judge(parsed.value(), QualityThresholds::stored());
  if (!verdict) {
    Log::warning("Error: the image-quality reply cannot be read");
    return callback(std::nullopt, std::nullopt, "The image-quality reply cannot be read.");
  }
  callback(std::move(verdict), std::nullopt, std::nullopt);
}

}  // namespace app
