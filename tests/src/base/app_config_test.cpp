/*
 * Checks how the configuration is put together from three layers: built-in defaults, then a JSON
 * file, then variables, each overriding the one before. The load call receives the path and the
 * variables as arguments, so a test controls both without touching the real environment. Input
 * that cannot be used falls back to the defaults, and no file content may make loading throw.
 */
#include "src/base/app_config.h"

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/app_test.h"

namespace app {
namespace {

class AppConfigTest : public testing_support::AppTest {
 protected:
  // Each call overwrites the same file, so only the latest text can be loaded. The stream is a
  // temporary that closes at the end of its statement, which puts the text on disk before the path
  // is returned.
  std::filesystem::path writeFile(const std::string& text) {
    auto path = dataFolder() / "settings.json";
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(AppConfigTest, DefaultsHoldWithoutFileOrVariables) {
  const auto config = AppConfig::load(std::nullopt, {});
  EXPECT_EQ(config.studyAccessCode, "KTW5813");
  EXPECT_EQ(config.cipherEncryptionPassword.size(), 21u);
  EXPECT_EQ(config.cipherHmacPassword.size(), 24u);
  EXPECT_TRUE(config.apiBaseURL.ends_with("/api/"));
  EXPECT_TRUE(config.developmentBaseURL.ends_with("/api/"));
}

TEST_F(AppConfigTest, TheRequestTimeOutIsAPositiveNumberOfSeconds) {
  // Only a positive whole number is taken. "2.5" is refused as a whole and not cut to 2, and a
  // negative value must not wrap round in the unsigned field; both give 60.
  const std::pair<const char*, std::size_t> cases[] = {{"4", 4}, {"0", 60}, {"-3", 60}, {"2.5", 60}, {"soon", 60}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(AppConfig::load(std::nullopt, {{"VELM_REQUEST_TIMEOUT", text}}).requestTimeoutSeconds, expected) << text;
  }
  EXPECT_EQ(AppConfig::load(std::nullopt, {}).requestTimeoutSeconds, 60u);
}

TEST_F(AppConfigTest, FileOverridesDefaultsAndVariablesOverrideTheFile) {
  const auto file = writeFile(R"({"apiBaseURL": "http://127.0.0.1:9/api/", "studyAccessCode": "ABC1234"})");
  // Each layer wins once: the address is set only by the file, the access code by both file and
  // variable, and the HMAC password by neither.
  const auto config = AppConfig::load(file, {{"VELM_STUDY_ACCESS_CODE", "XYZ9876"}});
  EXPECT_EQ(config.apiBaseURL, "http://127.0.0.1:9/api/");
  EXPECT_EQ(config.studyAccessCode, "XYZ9876");
  EXPECT_EQ(config.cipherHmacPassword, AppConfig().cipherHmacPassword);
}

TEST_F(AppConfigTest, UnreadableOrMistypedSettingsAreIgnored) {
  // Three ways to fail: text that is not JSON, JSON whose top level is not an object, and an
  // object holding a number where text belongs.
  for (const std::string text : {"not json", "[1, 2]", R"({"apiBaseURL": 42})"}) {
    const auto config = AppConfig::load(writeFile(text), {});
    EXPECT_EQ(config.apiBaseURL, AppConfig().apiBaseURL) << text;
  }
  const auto config = AppConfig::load(dataFolder() / "missing.json", {});
  EXPECT_EQ(config.apiBaseURL, AppConfig().apiBaseURL);
}

TEST_F(AppConfigTest, HostileFilesNeverThrow) {
  const std::string local = "http://127.0.0.1:9/api/";
  // Left open on purpose: a case appends the value of "x" and the closing brace. A valid address
  // thus comes before the troublesome value and shows whether the file was kept or dropped.
  const std::string withLocal = R"({"apiBaseURL": ")" + local + R"(", "x": )";
  struct Hostile {
    const char* name;
    std::string text;
    std::string apiBaseURL;  // the file's own where it is well-formed JSON
  };
  // An exponent of 309 exceeds the range of a double and discards the file with its good address,
  // while the oversized integer and 100,000 nested arrays still leave the address usable.
  const std::vector<Hostile> files = {
      {"huge exponent", withLocal + "1e309}", AppConfig().apiBaseURL},
      {"huge integer", withLocal + "123456789012345678901234567890}", local},
      {"invalid UTF-8", "{\"apiBaseURL\": \"http://127.0.0.1:9/\xff\"}", AppConfig().apiBaseURL},
      {"lone surrogate", R"({"apiBaseURL": "http://127.0.0.1:9/\ud800"})", AppConfig().apiBaseURL},
      {"deep nesting", withLocal + std::string(100'000, '[') + std::string(100'000, ']') + "}", local},
      {"long text", R"({"apiBaseURL": ")" + std::string(1'000'000, 'a') + "\"}", std::string(1'000'000, 'a')},
      {"empty", "", AppConfig().apiBaseURL},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    AppConfig config;
    EXPECT_NO_THROW(config = AppConfig::load(writeFile(file.text), {}));
    EXPECT_EQ(config.apiBaseURL, file.apiBaseURL);
  }

  // A folder with a file's name exists but cannot be read as text, which is a different path from
  // a missing file.
  const auto folder = dataFolder() / "folder.json";
  std::filesystem::create_directories(folder);
  AppConfig config;
  EXPECT_NO_THROW(config = AppConfig::load(folder, {}));
  EXPECT_EQ(config.apiBaseURL, AppConfig().apiBaseURL);
}

}  // namespace
}  // namespace app
