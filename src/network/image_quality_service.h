#pragma once

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/graphics/image.h"
#include "platform/net/multipart_form_data.h"
#include "src/base/app_config.h"
#include "src/network/network_router.h"
#include "src/network/reply_callbacks.h"

namespace app {

// The scores a rating must reach; each is the number stored under "quality", "sharpness" or
// "brightness", or 0.6.
struct QualityThresholds {
  double quality = 0.6;
  double sharpness = 0.6;
  double brightness = 0.6;

  static QualityThresholds stored();
};

// What a reply means for the participant: an advisory alert title, if any, and on the rating path
// the three diagnostics lines (quality, brightness, sharpness).
struct QualityVerdict {
  std::optional<std::string> alert;
  std::optional<std::array<std::string, 3>> diagnostics;
  // On the rating path: the score reached the quality threshold.
  bool passed = false;
};

// The outside image-quality service. One multipart POST per photograph to the configured
// address + "1.0/check.json", rated on "properties,quality".
class ImageQualityService {
 public:
  // A check runs in two halves, for a screen's request road: `start` sends the photograph (or,
  // when no account is configured or the address is unsafe, calls back with a failure and sends
  // nothing); `decode` reads its reply into a verdict, or a failure text when the check failed (no
  // reply, a body that is not a JSON object, a rating without its "quality" object).
  static RequestStart start(const platform::UIImage& photo);
  static void decode(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                     const ModelCallback<QualityVerdict>& callback);

  // The request's form: "models", "api_user", "api_secret", then the photo as "media"
  // ("velm.jpg", "image/jpg") at JPEG quality 0.
  static platform::MultipartFormData formData(const platform::UIImage& photo, const AppConfig& config);
  // None when the reply is not one the screen can act on.
  static std::optional<QualityVerdict> judge(const nlohmann::json& reply, const QualityThresholds& thresholds);
};

// The refusal shown when the service gives no message of its own.
extern const char* const kDailyLimitText;

}  // namespace app
