/*
 * Exercises the keychain through its JSON file: storing and rereading items, and what happens when
 * the file is corrupt, too large, unreadable for now, replaced by a folder or impossible to
 * create. Tests that plant a file drop the shared instance with reopen() and look at what the new
 * one reads, since an open keychain can answer from items it holds in memory. A log sink shows
 * that failures are reported and that stored values stay out of the messages.
 */
#include "platform/security/keychain.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "tests/platform/foundation/exhausted_descriptors.h"
#include "tests/support/app_test.h"

namespace {

using platform::Keychain;
namespace fs = std::filesystem;

class KeychainTest : public testing_support::AppTest {
 protected:
  // Sinks set by the tests capture the fixture or locals of the test body, so the sink is removed
  // first, before the base teardown can log anything.
  void TearDown() override {
    platform::Log::setSink(nullptr);
    AppTest::TearDown();
  }

  Keychain& keychain() { return Keychain::standard(); }
  // Drops the shared instance and makes a new one, which has to read the file again. Take a new
  // reference after the call, as the tests do.
  Keychain& reopen() {
    Keychain::resetStandard();
    return Keychain::standard();
  }
  fs::path file() const { return platform::AppFolders::library() / "keychain.json"; }

  // Errors and warnings logged from now on.
  std::vector<std::string>& captureLog() {
    platform::Log::setSink([this](platform::Log::Level level, std::string_view message) {
      if (level >= platform::Log::Level::warning) logged_.emplace_back(message);
    });
    // A reference to the fixture's own list, so it goes on filling while the test runs.
    return logged_;
  }
  std::vector<std::string> logged_;
};

std::string contentsOf(const fs::path& path) {
  std::ostringstream contents;
  contents << std::ifstream(path, std::ios::binary).rdbuf();
  return contents.str();
}

TEST_F(KeychainTest, ItemsRoundTripAndSurviveAReopen) {
  EXPECT_FALSE(keychain().get("AppPasscode"));
  // The value comes first and the name second. Both are text, so swapped arguments would still
  // compile.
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
  // Removing a name that was never stored counts as success, since the item is absent afterwards
  // either way.
  EXPECT_TRUE(reopened.remove("never stored"));
  // Asks a new instance, so the removal must have reached the file.
  EXPECT_FALSE(reopen().get("isHomeScreenVisited"));
  EXPECT_EQ(keychain().get("AppPasscode"), "second");
}

TEST_F(KeychainTest, FileIsOwnerOnly) {
  ASSERT_TRUE(keychain().set("value", "key"));
  struct stat info {};
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  // The mask drops the file type bits; 0600 is read and write for the owner and nothing for group
  // or others.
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

  // Neither change can be saved, so each must leave the items in memory alone too; otherwise the
  // old value would be lost to get().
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
  // Runs from text that is not JSON, through JSON of the wrong shape, to oversized numbers, broken
  // UTF-8, a lone surrogate and 100,000 levels of nesting, which could exhaust the stack of a
  // parser that recurses. In some the "key" entry itself is fine, yet one bad neighbour condemns
  // the whole file.
  const std::vector<std::string> corrupt = {
      "garbage",
      R"({"key": 1})",
      R"(["key"])",
      R"({"key": "a", "other": 1e309})",
      R"({"key": "a", "other": 123456789012345678901234567890})",
      "{\"key\": \"\xff\xfe\"}",
      R"({"key": "\udc00"})",
      std::string(100'000, '[') + std::string(100'000, ']'),
      R"({"key": [)" + std::string(100'000, '{') + "]}",
  };
  for (const auto& contents : corrupt) {
    SCOPED_TRACE(contents.substr(0, 80));
    // The copy set aside in the previous round would otherwise satisfy the exists check below.
    fs::remove(file().string() + ".corrupt");
    // The unnamed stream closes at the end of the statement, so the content is written before
    // reopen() reads it.
    std::ofstream(file()) << contents;
    EXPECT_FALSE(reopen().get("key"));
    EXPECT_TRUE(fs::exists(file().string() + ".corrupt"));
    EXPECT_EQ(warnings, 1);
    // Set back before the save and the reread, so that a warning from either would show in the
    // next round's count.
    warnings = 0;
    EXPECT_TRUE(keychain().set("new", "key"));
    EXPECT_EQ(reopen().get("key"), "new");
  }
}

// A file grown past the keychain's size, valid as it may be, is set aside unread as a corrupt one
// is, and no change writes one: the items it would hold stay as they were.
TEST_F(KeychainTest, AFilePastItsSizeIsSetAsideAndNoChangeWritesOne) {
  // Valid JSON of a little over two million bytes, so only its size can be the reason for setting
  // it aside.
  const std::string planted = nlohmann::json{{"accessToken", std::string(2'000'000, 't')}}.dump();
  std::ofstream(file(), std::ios::binary) << planted;
  auto& logged = captureLog();
  EXPECT_FALSE(reopen().get("accessToken"));
  EXPECT_EQ(fs::file_size(file().string() + ".corrupt"), planted.size()) << "kept whole as evidence";
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("Oversized keychain.json"), std::string::npos) << logged[0];

  ASSERT_TRUE(keychain().set("kept", "accessToken"));
  const std::string saved = contentsOf(file());
  // A value of largestFile bytes cannot fit once the JSON around it is added, while half of that,
  // further down, can.
  EXPECT_FALSE(keychain().set(std::string(Keychain::largestFile, 'x'), "other"));
  EXPECT_FALSE(keychain().get("other"));
  EXPECT_EQ(contentsOf(file()), saved);
  EXPECT_EQ(reopen().get("accessToken"), "kept");
  EXPECT_TRUE(keychain().set(std::string(Keychain::largestFile / 2, 'x'), "other")) << "what fits is kept";
  EXPECT_EQ(reopen().get("other").value_or("").size(), Keychain::largestFile / 2);
}

TEST_F(KeychainTest, AFileThatCannotBeReadNowIsLeftInPlaceAndReadAgain) {
  ASSERT_TRUE(keychain().set("token value", "accessToken"));
  const std::string saved = contentsOf(file());
  Keychain& reopened = reopen();
  auto& logged = captureLog();
  {
    // The keychain cannot read its file while this object lives. The instance was made before it,
    // but loads only at its first use, which falls inside this block.
    foundation_test::ExhaustedDescriptors exhausted;
    EXPECT_FALSE(reopened.get("accessToken"));
    EXPECT_FALSE(reopened.set("other", "key")) << "a change would replace the unread items";
    EXPECT_FALSE(reopened.remove("accessToken"));
  }
  EXPECT_EQ(contentsOf(file()), saved);
  // A read that fails for now says nothing about the content, so the file must not be treated as
  // corrupt.
  EXPECT_FALSE(fs::exists(file().string() + ".corrupt"));
  ASSERT_FALSE(logged.empty());
  for (const auto& line : logged) EXPECT_EQ(line.find("token value"), std::string::npos) << "no values in logs";

  EXPECT_EQ(reopened.get("accessToken"), "token value") << "the next use reads the file";
  EXPECT_FALSE(reopened.get("key"));
}

// A folder is no file of the keychain's: set aside whole, as a corrupt file is, and the keychain
// starts empty and keeps items anew.
TEST_F(KeychainTest, AFolderInTheFilesPlaceIsSetAside) {
  fs::create_directories(file() / "inside");
  auto& logged = captureLog();
  EXPECT_FALSE(reopen().get("key"));
  // The inner folder shows that the whole tree was moved.
  EXPECT_TRUE(fs::exists(file().string() + ".corrupt/inside"));
  EXPECT_FALSE(logged.empty());
  EXPECT_TRUE(keychain().set("value", "key"));
  EXPECT_EQ(reopen().get("key"), "value");
}

TEST_F(KeychainTest, ADataFolderThatCannotBeMadeKeepsTheItemsInMemory) {
  const fs::path library = platform::AppFolders::dataRoot() / "Library";
  // A plain file under the name Library keeps the folder from being made, which leaves the
  // keychain no place to save.
  fs::remove_all(library);
  std::ofstream(library) << "a plain file";
  auto& logged = captureLog();
  Keychain& reopened = reopen();
  // Changes succeed here although nothing reaches the disk, unlike a failed save into an existing
  // folder, which refuses the change.
  EXPECT_NO_THROW({
    EXPECT_FALSE(reopened.get("key"));
    EXPECT_TRUE(reopened.set("in memory", "key"));
    EXPECT_TRUE(reopened.set("second", "other"));
    EXPECT_TRUE(reopened.remove("other"));
    EXPECT_EQ(reopened.get("key"), "in memory");
    EXPECT_FALSE(reopened.get("other"));
  });
  EXPECT_EQ(logged.size(), 1u) << "reported once";
  EXPECT_EQ(contentsOf(library), "a plain file");
}

}  // namespace
