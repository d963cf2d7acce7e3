/*
 * Checks the folders an app keeps under its data root: where they lie, that they open to their
 * owner alone, and what happens when one cannot be made. Permissions are read back from the disk,
 * and failures are collected through a log sink or an error_code. The data root is global, so the
 * test that moves it puts it back.
 */
#include "platform/foundation/app_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "tests/support/app_test.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class AppFoldersTest : public testing_support::AppTest {};

TEST_F(AppFoldersTest, EveryFolderAndTheDataRootAreTheOwnersOnly) {
  const fs::path root = dataFolder() / "fresh" / "velm-qir";
  AppFolders::setDataRoot(root);
  const std::vector<fs::path> made = {AppFolders::documents(), AppFolders::caches(), AppFolders::temporary(),
                                      AppFolders::library()};
  for (const fs::path& folder : {root, root / "Documents", root / "Library", root / "Library" / "Caches", root / "tmp"}) {
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
  }
  EXPECT_EQ(made[1], root / "Library" / "Caches");

  // A store's folder several levels down: each level made on the way is the owner's only, and a
  // folder that was there keeps its permissions.
  fs::permissions(root / "Library", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  std::error_code error;
  // Library was widened to 0750 above; the two missing levels below it are made here as 0700, and
  // Library is expected to stay 0750.
  AppFolders::makeOwnerOnlyFolder(root / "Library" / "cloud" / "storage", error);
  ASSERT_FALSE(error) << error.message();
  for (const fs::path& folder : {root / "Library" / "cloud", root / "Library" / "cloud" / "storage"}) {
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
  }
  EXPECT_EQ(fs::status(root / "Library").permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  AppFolders::setDataRoot(dataFolder());
}

TEST_F(AppFoldersTest, AFolderThatCannotBeMadeIsReportedNotThrown) {
  // A plain file under the folder's name blocks it. The file at Library blocks Library/Caches as
  // well, which makes one log line for each of the three calls.
  for (const char* name : {"Documents", "Library", "tmp"}) std::ofstream(dataFolder() / name) << "a file";
  std::vector<std::string> logged;
  Log::setSink([&](Log::Level, std::string_view line) { logged.emplace_back(line); });
  EXPECT_EQ(AppFolders::documents(), dataFolder() / "Documents");
  AppFolders::caches();
  AppFolders::temporary();
  Log::setSink(nullptr);
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0].rfind("Could not make the folder Documents: ", 0), 0u) << logged[0];
  std::error_code error;
  AppFolders::library(error);
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace platform
