/*
 * Builds the settings in layers, each overriding the one before: the defaults in the struct, a
 * JSON file, then environment variables. Text settings run through one table that ties a file
 * member and a variable to a field, while counts come from variables alone. A bad file, member or
 * count is logged and leaves the earlier value standing. The shared instance goes through all of
 * this once, on first use.
 */
#include "src/base/app_config.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"

extern char** environ;

namespace app {
namespace {

// The pointer to member names a field without naming an object, so one constant table serves
// whichever AppConfig is being filled, from the file and from the variables alike.
struct Setting {
  const char* name;
  const char* variable;
  std::string AppConfig::*member;
};

constexpr std::array settings = {
    Setting{"apiBaseURL", "VELM_API_BASE_URL", &AppConfig::apiBaseURL},
    Setting{"developmentBaseURL", "VELM_DEVELOPMENT_BASE_URL", &AppConfig::developmentBaseURL},
    Setting{"privacyPolicyURL", "VELM_PRIVACY_POLICY_URL", &AppConfig::privacyPolicyURL},
    Setting{"termsURL", "VELM_TERMS_URL", &AppConfig::termsURL},
    Setting{"studyAccessCode", "VELM_STUDY_ACCESS_CODE", &AppConfig::studyAccessCode},
    Setting{"cipherEncryptionPassword", "VELM_CIPHER_ENCRYPTION_PASSWORD",
            &AppConfig::cipherEncryptionPassword},
    Setting{"cipherHmacPassword", "VELM_CIPHER_HMAC_PASSWORD", &AppConfig::cipherHmacPassword},
    Setting{"imageQualityServiceURL", "VELM_IMAGE_QUALITY_URL", &AppConfig::imageQualityServiceURL},
    Setting{"imageQualityUserId", "VELM_IMAGE_QUALITY_USER", &AppConfig::imageQualityUserId},
    Setting{"imageQualitySecret", "VELM_IMAGE_QUALITY_SECRET", &AppConfig::imageQualitySecret},
    Setting{"weatherBaseURL", "VELM_WEATHER_BASE_URL", &AppConfig::weatherBaseURL},
    Setting{"weatherAPIKey", "VELM_WEATHER_API_KEY", &AppConfig::weatherAPIKey},
    Setting{"chatProjectID", "VELM_CHAT_PROJECT_ID", &AppConfig::chatProjectID},
    Setting{"chatStorageBucket", "VELM_CHAT_STORAGE_BUCKET", &AppConfig::chatStorageBucket},
};

// The whole file, or none when it cannot be opened or read. Read through the stream's own
// operations, which turn a read error (a folder in the file's place) into a failed state where
// reading its buffer directly would throw.
std::optional<std::string> contentsOf(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::ostringstream contents;
  // Inserting a stream buffer that yields no characters sets the fail bit on `contents`. The peek
  // keeps an empty file from counting as unreadable: it gives an empty text, which the caller then
  // reports as not a JSON object.
  if (stream.peek() != std::ifstream::traits_type::eof()) contents << stream.rdbuf();
  if (stream.bad() || contents.fail()) return std::nullopt;
  return std::move(contents).str();
}

void applyFile(AppConfig& config, const std::filesystem::path& file) {
  const auto text = contentsOf(file);
  if (!text) {
    platform::Log::warning("Settings file " + file.string() + " cannot be read; using defaults");
    return;
  }
  // The form that answers a discarded value for any malformed text (out-of-range numbers too).
  const auto values = nlohmann::json::parse(*text, nullptr, false);
  // A discarded value is not an object either, so this one test covers both malformed text and
  // valid JSON of another kind, such as a list.
  if (!values.is_object()) {
    platform::Log::warning("Settings file " + file.string() + " is not a JSON object; using defaults");
    return;
  }
  for (const auto& setting : settings) {
    const auto found = values.find(setting.name);
    if (found == values.end()) continue;
    if (found->is_string()) {
      config.*setting.member = found->get<std::string>();
    } else {
      platform::Log::warning(std::string("Setting ") + setting.name + " is not a text; ignored");
    }
  }
}

// A count (of bytes, pixels, frames) written as a positive whole number, and nothing else.
std::optional<std::size_t> byteCount(std::string_view text) {
  std::size_t bytes = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  // Parsing stops at the first character that is no digit, so the end must be checked too: "12MB"
  // reads as 12 but ends early and is refused. "", "-5" and a number too large for size_t fail
  // outright, and "0" falls to the last test.
  if (failure != std::errc() || end != text.data() + text.size() || bytes == 0) return std::nullopt;
  return bytes;
}

// Holds a reference into the config being filled, so its table is built anew for each call and
// must not outlive that config.
struct CountSetting {
  const char* variable;
  std::size_t& value;
};

void applyCountVariables(AppConfig& config, const std::map<std::string, std::string>& environment) {
  const CountSetting counts[] = {
      {"VELM_MAXIMUM_REPLY_SIZE", config.maximumReplySize},
      {"VELM_REQUEST_TIMEOUT", config.requestTimeoutSeconds},
      {"VELM_MAXIMUM_PICTURE_PIXELS", config.imageLimits.maximumPixels},
      {"VELM_MAXIMUM_ANIMATION_FRAMES", config.imageLimits.maximumFrames},
      {"VELM_MAXIMUM_ANIMATION_BYTES", config.imageLimits.maximumAnimationBytes},
  };
  for (const auto& count : counts) {
    const auto found = environment.find(count.variable);
    if (found == environment.end()) continue;
    if (const auto value = byteCount(found->second)) {
      count.value = *value;
    } else {
      platform::Log::warning(std::string(count.variable) + " is not a positive whole number; ignored");
    }
  }
}

std::map<std::string, std::string> processEnvironment() {
  std::map<std::string, std::string> environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string line(*entry);
    // Splits at the first equals sign, so "A=b=c" gives the name "A" and the value "b=c".
    if (const auto equals = line.find('='); equals != std::string::npos) {
      environment.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return environment;
}

std::optional<std::filesystem::path> settingsFile(const std::map<std::string, std::string>& environment) {
  // A file named by the variable is returned without a check that it exists, so a wrong path ends
  // in a logged warning. A missing config.json is ordinary and passes silently.
  if (const auto named = environment.find("VELM_CONFIG_FILE"); named != environment.end()) {
    return std::filesystem::path(named->second);
  }
  auto inDataFolder = platform::AppFolders::dataRoot() / "config.json";
  if (std::filesystem::exists(inDataFolder)) return inDataFolder;
  return std::nullopt;
}

}  // namespace

AppConfig AppConfig::load(const std::optional<std::filesystem::path>& file,
                          const std::map<std::string, std::string>& environment) {
  AppConfig config;
  if (file) applyFile(config, *file);
  for (const auto& setting : settings) {
    if (const auto found = environment.find(setting.variable); found != environment.end()) {
      // A variable that is set but empty still counts and blanks the text, unlike a count, where
      // an empty value is ignored.
      config.*setting.member = found->second;
    }
  }
  applyCountVariables(config, environment);
  return config;
}

AppConfig& AppConfig::shared() {
  static AppConfig config = [] {
    const auto environment = processEnvironment();
    return load(settingsFile(environment), environment);
  }();
  return config;
}

}  // namespace app
