/*
 * Checks how AppConfig::load layers its sources: built-in defaults, then a JSON settings file,
 * then a map of variables that wins over both. The fixture writes the file into the test's data
 * folder, and the tests compare single fields of the loaded result with the expected text or with
 * a default-constructed AppConfig.
 */
#include "src/app/app_config.h"

#include <fstream>

#include "tests/support/app_test.h"

namespace app {
namespace {

class AppConfigTest : public testing_support::AppTest {
 protected:
  std::filesystem::path writeFile(const std::string& text) {
    auto path = dataFolder() / "settings.json";
    // The stream is a temporary, so it is flushed and closed when this statement ends, before load
    // opens the file.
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

TEST_F(AppConfigTest, FileOverridesDefaultsAndVariablesOverrideTheFile) {
  const auto file = writeFile(R"({"apiBaseURL": "http://127.0.0.1:9/api/", "studyAccessCode": "ABC1234"})");
  const auto config = AppConfig::load(file, {{"VELM_STUDY_ACCESS_CODE", "XYZ9876"}});
  EXPECT_EQ(config.apiBaseURL, "http://127.0.0.1:9/api/");
  EXPECT_EQ(config.studyAccessCode, "XYZ9876");
  // Neither source names this field, so its default must survive.
  EXPECT_EQ(config.cipherHmacPassword, AppConfig().cipherHmacPassword);
}

TEST_F(AppConfigTest, UnreadableOrMistypedSettingsAreIgnored) {
  for (const std::string text : {"not json", "[1, 2]", R"({"apiBaseURL": 42})"}) {
    const auto config = AppConfig::load(writeFile(text), {});
    EXPECT_EQ(config.apiBaseURL, AppConfig().apiBaseURL) << text;
  }
  const auto config = AppConfig::load(dataFolder() / "missing.json", {});
  EXPECT_EQ(config.apiBaseURL, AppConfig().apiBaseURL);
}

}  // namespace
}  // namespace app
