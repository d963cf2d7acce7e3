#include "platform/security/keychain.h"

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "tests/support/app_test.h"

namespace {

using platform::Keychain;
namespace fs = std::filesystem;

class KeychainTest : public testing_support::AppTest {
 protected:
  void TearDown() override {
    platform::Log::setSink(nullptr);
    AppTest::TearDown();
  }

  Keychain& keychain() { return Keychain::standard(); }
  Keychain& reopen() {
    Keychain::resetStandard();
    return Keychain::standard();
  }
  fs::path file() const { return platform::AppFolders::library() / "keychain.json"; }
};

TEST_F(KeychainTest, ItemsRoundTripAndSurviveAReopen) {
  EXPECT_FALSE(keychain().get("AppPasscode"));
  EXPECT_TRUE(keychain().set("first", "AppPasscode"));
  EXPECT_TRUE(keychain().set("YES", "isHomeScreenVisited"));
  EXPECT_TRUE(keychain().set("second", "AppPasscode"));
  EXPECT_TRUE(keychain().set("", "empty"));
  EXPECT_EQ(keychain().get("AppPasscode"), "second");

  Keychain& reopened = reopen();
  EXPECT_EQ(reopened.get("AppPasscode"), "second");
  EXPECT_EQ(reopened.get("isHomeScreenVisited"), "YES");
  EXPECT_EQ(reopened.get("empty"), "") << "empty text is not absence";

  EXPECT_TRUE(reopened.remove("isHomeScreenVisited"));
  EXPECT_TRUE(reopened.remove("never stored"));
  EXPECT_FALSE(reopen().get("isHomeScreenVisited"));
  EXPECT_EQ(keychain().get("AppPasscode"), "second");
}

TEST_F(KeychainTest, FileIsOwnerOnly) {
  ASSERT_TRUE(keychain().set("value", "key"));
  struct stat info {};
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(KeychainTest, AFailedSaveLeavesTheItemsAsTheyWere) {
  ASSERT_TRUE(keychain().set("kept", "key"));
  // A folder in the file's place makes the rename fail, whoever runs the test.
  fs::remove(file());
  fs::create_directories(file() / "blocker");
  std::vector<std::string> errors;
  platform::Log::setSink([&](platform::Log::Level level, std::string_view message) {
    if (level == platform::Log::Level::error) errors.emplace_back(message);
  });

  EXPECT_FALSE(keychain().set("lost", "key"));
  EXPECT_FALSE(keychain().remove("key"));
  EXPECT_EQ(keychain().get("key"), "kept");
  ASSERT_FALSE(errors.empty());
  for (const auto& error : errors) EXPECT_EQ(error.find("kept"), std::string::npos) << "no values in logs";
}

TEST_F(KeychainTest, CorruptFileIsSetAsideAndTheKeychainStartsEmpty) {
  int warnings = 0;
  platform::Log::setSink([&](platform::Log::Level level, std::string_view) {
    if (level == platform::Log::Level::warning) ++warnings;
  });
  for (const char* contents : {"garbage", R"({"key": 1})", R"(["key"])"}) {
    SCOPED_TRACE(contents);
    fs::remove(file().string() + ".corrupt");
    std::ofstream(file()) << contents;
    EXPECT_FALSE(reopen().get("key"));
    EXPECT_TRUE(fs::exists(file().string() + ".corrupt"));
    EXPECT_EQ(warnings, 1);
    warnings = 0;
    EXPECT_TRUE(keychain().set("new", "key"));
    EXPECT_EQ(reopen().get("key"), "new");
  }
}

}  // namespace
