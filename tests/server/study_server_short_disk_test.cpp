// An upgrade on a disk with room for its migrations but not for writing the file anew: the start
// answers all the same, says so, and a later start with room writes the file anew.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "server/database.h"
#include "server/migrations.h"
#include "tests/support/study_server_process.h"

namespace study_server_test {
namespace {

namespace fs = std::filesystem;
using testing_support::StudyServerProcess;

constexpr int participants = 1500;
constexpr const char* planted = "planted-chat-token-kept-in-the-clear";
constexpr const char* couldNot = "The database could not be written anew after its upgrade";
constexpr const char* written = "The database was written anew after its upgrade";

fs::path freshFolder(const char* kind) {
  std::random_device random;
  return fs::temp_directory_path() / (std::string("velm-upgrade-") + kind + "-" + std::to_string(random()));
}

void execute(sqlite3* database, const std::string& sql) {
  char* message = nullptr;
  const int status = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message);
  ASSERT_EQ(status, SQLITE_OK) << (message ? message : "") << " in " << sql;
}

// A data folder as the server before the participant information was handed in kept it, without
// the health days' zones and the photograph task in view later upgrades add: its participants
// have answered it all, which the upgrade hands in for each, growing the file. The file is
// written compactly, so writing it anew takes its whole size again, and holds a chat token an
// earlier server deleted before it overwrote what it deleted.
void keepAsBeforeTheUpgrade(const fs::path& folder) {
  fs::create_directories(folder);
  const fs::path file = folder / "study.sqlite3";
  { study_server::Database newest(file); }
  const auto& migrations = study_server::migrations();
  const auto handedIn = std::find_if(migrations.begin(), migrations.end(), [](std::string_view text) {
    return text.find("'medicalHistoryDone'") != std::string_view::npos;
  });
  ASSERT_NE(handedIn, migrations.end());
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
  execute(database,
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(participants) +
              ") INSERT INTO users (email, password_salt, password_hash, verified, created_at) "
              "SELECT 'p' || i || '@example.org', '00', 'x', 1, 0 FROM n; "
              "INSERT INTO answers (user_id, questionnaire, task_id, position, answer, description, answered_at) "
              "SELECT users.id, 'medicalHistory', 0, step.i, 'Yes', 'Yes', 0 FROM users, "
              "(SELECT 0 AS i UNION ALL SELECT 1 UNION ALL SELECT 2) AS step; "
              "DELETE FROM records WHERE kind = 'medicalHistoryDone'; ALTER TABLE records DROP COLUMN zone; "
              "DROP TABLE photograph_task_in_view; VACUUM; "
              "PRAGMA secure_delete=OFF; INSERT INTO chat_tokens (user_id, token, created_at) VALUES (1, '" +
              std::string(planted) + "', 0); DELETE FROM chat_tokens; PRAGMA user_version=" +
              std::to_string(handedIn - migrations.begin()) + ";");
  sqlite3_close(database);
}

bool fileHolds(const fs::path& file, const std::string& text) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return bytes.find(text) != std::string::npos;
}

// The upgrade as it stands, read without writing: the schema's version and the participants
// handed in.
std::pair<int, int> upgraded(const fs::path& folder) {
  sqlite3* database = nullptr;
  if (sqlite3_open_v2((folder / "study.sqlite3").c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(database);
    return {-1, -1};
  }
  std::pair<int, int> found{-1, -1};
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database,
                         "SELECT (SELECT user_version FROM pragma_user_version), "
                         "(SELECT COUNT(*) FROM records WHERE kind = 'medicalHistoryDone')",
                         -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    found = {sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1)};
  }
  sqlite3_finalize(statement);
  sqlite3_close(database);
  return found;
}

const std::pair<int, int> whole{static_cast<int>(study_server::migrations().size()), participants};

// Under a file-size limit of the file's own size (`ulimit -f`), neither the log nor the file can
// take the file whole again.
TEST(StudyServerShortDiskUpgradeTest, UnderAFileSizeLimitTheStartAnswersAndALaterStartWritesTheFileAnew) {
  const fs::path folder = freshFolder("limited");
  ASSERT_NO_FATAL_FAILURE(keepAsBeforeTheUpgrade(folder));
  const fs::path file = folder / "study.sqlite3";
  ASSERT_TRUE(fileHolds(file, planted));
  {
    StudyServerProcess limited(testing_support::studyServerProgram(), folder, {"--demo-code", "2468"});
    limited.limitFileSize(fs::file_size(file));
    ASSERT_TRUE(limited.start()) << limited.console();
    EXPECT_NE(limited.console().find(couldNot), std::string::npos) << limited.console();
    EXPECT_EQ(limited.console().find(written), std::string::npos) << limited.console();
    limited.stop();
  }
  EXPECT_EQ(upgraded(folder), whole) << "the upgrade stands";

  for (const bool first : {true, false}) {
    StudyServerProcess roomy(testing_support::studyServerProgram(), folder, {"--demo-code", "2468"});
    ASSERT_TRUE(roomy.start()) << roomy.console();
    EXPECT_EQ(roomy.console().find(written) != std::string::npos, first) << roomy.console();
    EXPECT_EQ(roomy.console().find(couldNot), std::string::npos) << roomy.console();
    roomy.stop();
    EXPECT_FALSE(fileHolds(file, planted)) << "written anew";
    EXPECT_EQ(upgraded(folder), whole);
  }
  fs::remove_all(folder);
}

// On a file system of its own of twice the file's size, when the test may make one (a mount in a
// user namespace of its own): the migrations fit, the file and the log written anew beside the
// file's copy do not.
TEST(StudyServerShortDiskUpgradeTest, OnADiskWithRoomForTheMigrationsOnlyTheStartAnswers) {
  const fs::path kept = freshFolder("kept");
  ASSERT_NO_FATAL_FAILURE(keepAsBeforeTheUpgrade(kept));
  const fs::path folder = freshFolder("small-disk");
  fs::create_directories(folder);
  const std::uintmax_t room = 2 * fs::file_size(kept / "study.sqlite3") / 1024;
  // The folder holds a copy of the kept one, and the server's temporary files go there too.
  const auto wrapper = testing_support::smallDiskWrapper(folder, std::to_string(room) + "k",
                                                         "cp -a \"" + kept.string() + "\"/. \"$4\"/ && TMPDIR=\"$4\"");
  if (!wrapper) {
    fs::remove_all(folder);
    fs::remove_all(kept);
    GTEST_SKIP() << "no small file system can be made here";
  }
  StudyServerProcess server(*wrapper, folder / "server",
                            {testing_support::studyServerProgram().string(), "--demo-code", "2468"});
  ASSERT_TRUE(server.start()) << server.console();
  EXPECT_NE(server.console().find(couldNot), std::string::npos) << server.console();
  EXPECT_NE(server.console().find("database or disk is full"), std::string::npos) << server.console();
  server.stop();
  fs::remove_all(folder);
  fs::remove_all(kept);
}

}  // namespace
}  // namespace study_server_test
