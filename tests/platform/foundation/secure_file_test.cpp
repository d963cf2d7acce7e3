#include "platform/foundation/secure_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "tests/support/app_test.h"
#include "tests/support/planted_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class SecureFileTest : public testing_support::AppTest {
 protected:
  void TearDown() override {
    SecureFile::interruptBeforeRenameForTesting(nullptr);
    AppTest::TearDown();
  }
  static std::string contentsOf(const fs::path& path) {
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
  }
  static std::vector<fs::path> temporaryCopiesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (SecureFile::isTemporaryCopy(entry.path())) found.push_back(entry.path());
    }
    return found;
  }
};

// The process ends (killed) once the copy is whole, before it takes the file's place: the file
// keeps its old bytes and the copy stays behind, hidden, until the next start sweeps it.
TEST_F(SecureFileTest, AWriteEndedBeforeTheRenameLeavesTheOldFileAndAHiddenCopy) {
  const fs::path file = AppFolders::documents() / "Walk.m4a";
  ASSERT_TRUE(SecureFile::write(file, "first take"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SecureFile::interruptBeforeRenameForTesting([](const fs::path&) {
      ::raise(SIGKILL);
      return true;
    });
    SecureFile::write(file, "second take");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(contentsOf(file), "first take");
  const auto copies = temporaryCopiesIn(file.parent_path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(contentsOf(copies[0]), "second take") << "a whole copy of what was being written";
  EXPECT_EQ(copies[0].filename().string().front(), '.');

  SecureFile::sweepTemporaryCopies();
  EXPECT_TRUE(temporaryCopiesIn(file.parent_path()).empty());
  EXPECT_EQ(contentsOf(file), "first take");
}

// A write the disk refuses at the last step leaves the file as it was and no copy.
TEST_F(SecureFileTest, AWriteFailedBeforeTheRenameLeavesNoCopy) {
  const fs::path file = AppFolders::library() / "keychain.json";
  ASSERT_TRUE(SecureFile::write(file, "{}"));
  SecureFile::interruptBeforeRenameForTesting([](const fs::path&) { return false; });
  EXPECT_FALSE(SecureFile::write(file, R"({"accessToken":"t"})"));
  EXPECT_EQ(contentsOf(file), "{}");
  EXPECT_TRUE(temporaryCopiesIn(file.parent_path()).empty());
}

// Every copy a cut-short write leaves in the app's folders goes at the start, whoever wrote it
// (a store, a recording, the cloud stand-in), with the scratch files of "tmp". The earlier naming
// ("<name>." and six) cannot be told from a participant's document, recordings' included, so it
// stays; a store's goes when the store locates its file.
TEST_F(SecureFileTest, TheStartSweepsTemporaryCopiesAndScratchFilesAndNoDocument) {
  const fs::path root = AppFolders::dataRoot();
  const std::vector<fs::path> swept = {
      "Library/.keychain.json.partial-Ab3xZ9", "Documents/.Morning walk.m4a.partial-x1Y2z3",
      "Library/cloud/storage/chat/.a.jpg.partial-q9W8e7", "Library/Held recordings/x/1/.Walk.m4a.partial-000000",
      "tmp/voice-note.m4a", "tmp/scratch/part"};
  const std::vector<fs::path> documents = {"Documents/Dr.Morgan",       "Documents/notes.backup",
                                           "Documents/Visit 2.Report",  "Documents/Notes.abcdefg",
                                           "Documents/visit.m4a.Morgan", "Documents/Morning walk.m4a.x1Y2z3"};
  const std::vector<fs::path> kept = {
      "Library/keychain.json",   "Library/keychain.json.corrupt", "Documents/Morning walk.m4a",
      "Library/.partial-Ab3xZ9", "Library/Held recordings/x/1/Dr.Morgan", "Library/Held recordings/x/1/Walk.m4a.x1Y2z3",
      "session.txt.Ab3xZ9"};
  for (const auto& list : {swept, documents, kept}) {
    for (const auto& relative : list) {
      fs::create_directories((root / relative).parent_path());
      std::ofstream(root / relative) << "a file";
    }
  }
  SecureFile::sweepTemporaryCopies();
  for (const auto& relative : swept) EXPECT_FALSE(fs::exists(root / relative)) << relative;
  for (const auto& relative : kept) EXPECT_TRUE(fs::exists(root / relative)) << relative;
  for (const auto& relative : documents) EXPECT_TRUE(fs::exists(root / relative)) << relative;
}

// A store's copies in the earlier naming go when it finds its file, and only its own.
TEST_F(SecureFileTest, AStoreRemovesItsEarlierCopiesWhenItLocatesItsFile) {
  const fs::path library = AppFolders::library();
  for (const char* name : {"keychain.json.Ab3xZ9", "keychain.json.q9W8e7", "keychain.json.Ab3xZ", "user_defaults.json.Ab3xZ9"}) {
    std::ofstream(library / name) << "a file";
  }
  ASSERT_EQ(SecureFile::locate("keychain.json"), library / "keychain.json");
  EXPECT_FALSE(fs::exists(library / "keychain.json.Ab3xZ9"));
  EXPECT_FALSE(fs::exists(library / "keychain.json.q9W8e7"));
  EXPECT_TRUE(fs::exists(library / "keychain.json.Ab3xZ")) << "five letters: not mkstemp's";
  EXPECT_TRUE(fs::exists(library / "user_defaults.json.Ab3xZ9")) << "another store's, until it looks";
}

// A file no bigger than its store allows is handed to the decoder; one past it is set aside
// without a byte read, so the store starts empty at once whatever the file has grown to.
TEST_F(SecureFileTest, AFilePastItsStoresSizeIsSetAsideUnread) {
  const fs::path file = AppFolders::library() / "kept.json";
  const struct {
    std::size_t size;
    SecureFile::LoadOutcome outcome;
  } cases[] = {{16, SecureFile::LoadOutcome::loaded}, {17, SecureFile::LoadOutcome::setAside}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::ofstream(file, std::ios::binary) << std::string(c.size, 'k');
    std::size_t decoded = 0;
    EXPECT_EQ(SecureFile::load(file, [&decoded](std::string_view bytes) { decoded = bytes.size(); }, 16), c.outcome);
    const bool setAside = c.outcome == SecureFile::LoadOutcome::setAside;
    EXPECT_EQ(decoded, setAside ? 0u : c.size);
    EXPECT_EQ(fs::exists(file), !setAside);
    EXPECT_EQ(fs::exists(file.string() + ".corrupt"), setAside) << "kept as evidence";
    if (setAside) {
      EXPECT_EQ(fs::file_size(file.string() + ".corrupt"), c.size);
    }
  }
}

// A read bounded by its caller takes a file up to the bound and answers EFBIG past it, at once and
// leaving the file where it is: a file planted far past the bound (sparse, taking no disk) is
// never taken into memory.
TEST_F(SecureFileTest, ABoundedReadTakesNothingPastItsBound) {
  const fs::path file = AppFolders::documents() / ".note";
  const struct {
    std::uintmax_t size;
    int answer;
  } cases[] = {{16, 0}, {17, EFBIG}, {std::uintmax_t{300} << 20, EFBIG}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::ofstream(file, std::ios::binary) << std::string(16, 'n');
    fs::resize_file(file, c.size);
    Data bytes;
    EXPECT_EQ(SecureFile::read(file, bytes, 16), c.answer);
    if (c.answer == 0) {
      EXPECT_EQ(bytes.size(), c.size);
    }
    EXPECT_LE(bytes.capacity(), 64u * 1024) << "nothing past the bound was taken";
    EXPECT_EQ(fs::file_size(file), c.size);
  }
}

// A pipe, a folder or a link at a store's name is no file of the store's: it is set aside as a
// corrupt file is, unread and never waited on, and the store starts empty. A plain read of one
// answers EINVAL at once.
TEST_F(SecureFileTest, WhatIsNoRegularFileIsSetAsideWithoutWaitingOnIt) {
  using testing_support::Planted;
  for (const Planted kind : {Planted::pipe, Planted::folder, Planted::link}) {
    SCOPED_TRACE(testing_support::nameOf(kind));
    const fs::path file = AppFolders::library() / "keychain.json";
    testing_support::plant(kind, file);
    std::string read;
    auto outcome = SecureFile::LoadOutcome::loaded;
    bool decoded = false;
    EXPECT_TRUE(testing_support::endsWithoutWaitingOnPipes(
        [&] {
          EXPECT_EQ(SecureFile::read(file, read), EINVAL);
          outcome = SecureFile::load(file, [&decoded](std::string_view) { decoded = true; });
        },
        {file}));
    EXPECT_EQ(outcome, SecureFile::LoadOutcome::setAside);
    EXPECT_FALSE(decoded);
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".corrupt"))) << "kept as evidence";
    fs::remove_all(file.string() + ".corrupt");
  }
}

}  // namespace
}  // namespace platform
