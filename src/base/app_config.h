#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/graphics/image_limits.h"
#include "platform/net/url_request.h"

namespace app {

// The program's settings: values that were constants of the phone app but belong to a
// deployment. Defaults are built in; a JSON settings file and then VELM_* environment variables
// override them (see `load`).
struct AppConfig {
  // Both end in "/api/"; catalogue paths are joined to them.
  std::string apiBaseURL = "https://api.velm-qir.org/api/";
  std::string developmentBaseURL = "https://dev-api.velm-qir.org/api/";
  // The pages the side menu links to.
  std::string privacyPolicyURL = "https://www.velm-qir.org/privacy-policy";
  std::string termsURL = "https://www.velm-qir.org/terms-and-conditions";
  // The one study access code every participant types once.
  std::string studyAccessCode = "KTW5813";
  // The payload cipher's two passwords. Stored values depend on them: never change the defaults.
  std::string cipherEncryptionPassword = "qirvelmpayloadcipherk";
  std::string cipherHmacPassword = "VelmQirSessionHmacSecret";
  // The image-quality service: its base address (the check path is joined to it) and the
  // account's user id and secret. No account is built in: the check fails until both are set.
  std::string imageQualityServiceURL = "https://api.sightengine.com/";
  std::string imageQualityUserId;
  std::string imageQualitySecret;
  // The weather and allergen service: its base address (https) and API key. There is no
  // built-in key; without one no weather request is sent.
  std::string weatherBaseURL = "https://dataservice.accuweather.com/";
  std::string weatherAPIKey;
  // The chat's cloud project: its id and the file store's bucket. The chat user comes from the
  // signed-in participant, never from a setting shared by everyone on the phone.
  std::string chatProjectID = "velm-qir";
  std::string chatStorageBucket = "velm-qir.appspot.com";
  // The largest reply body the app accepts, in bytes once decoded; a larger one fails.
  std::size_t maximumReplySize = platform::URLRequest::defaultMaximumReplySize;
  // How long, in seconds, a request to the back end may stay silent before it fails as timed out.
  std::size_t requestTimeoutSeconds = static_cast<std::size_t>(platform::URLRequest::defaultTimeoutInterval);
  // The largest picture decoded (pixels, frames, bytes of one animation); a larger one counts as
  // undecodable. Handed to the decoders when the app starts.
  platform::ImageLimits imageLimits;

  // The settings in force, loaded on first use from the process environment and the file named
  // by VELM_CONFIG_FILE (or config.json in the data folder, when present). Tests assign fields.
  static AppConfig& shared();

  // The defaults, overridden by the file's members of the same names, then by the variables
  // (VELM_API_BASE_URL, VELM_DEVELOPMENT_BASE_URL, VELM_PRIVACY_POLICY_URL, VELM_TERMS_URL,
  // VELM_STUDY_ACCESS_CODE, VELM_CIPHER_ENCRYPTION_PASSWORD, VELM_CIPHER_HMAC_PASSWORD,
  // VELM_IMAGE_QUALITY_URL, VELM_IMAGE_QUALITY_USER, VELM_IMAGE_QUALITY_SECRET, VELM_WEATHER_BASE_URL,
  // VELM_WEATHER_API_KEY, VELM_CHAT_PROJECT_ID, VELM_CHAT_STORAGE_BUCKET). A file that cannot be read as a JSON object, or a member that is not a
  // text, is reported and ignored. VELM_MAXIMUM_REPLY_SIZE sets maximumReplySize; a value that is
  // not a positive whole number is reported and ignored; so are VELM_REQUEST_TIMEOUT for
  // requestTimeoutSeconds, VELM_MAXIMUM_PICTURE_PIXELS,
  // VELM_MAXIMUM_ANIMATION_FRAMES and VELM_MAXIMUM_ANIMATION_BYTES for imageLimits.
  static AppConfig load(const std::optional<std::filesystem::path>& file,
                        const std::map<std::string, std::string>& environment);
};

}  // namespace app
