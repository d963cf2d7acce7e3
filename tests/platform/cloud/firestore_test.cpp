/*
 * Exercises a document store that keeps its collections in one JSON file under the data folder and
 * answers writes and listeners through the main run loop. A test queues work with addDocument,
 * commit or addSnapshotListener, drains RunLoop::main(), and then compares what its callbacks
 * captured. The later tests go past the API: storeFile, contentsOf and storedTexts look at the
 * file itself, and relaunch makes the store read it again. Callbacks write into locals by
 * reference, so the loop has to be drained while those locals are in scope.
 */
#include "platform/cloud/firestore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/cloud/cloud_folder.h"
#include "platform/cloud/timestamp.h"
#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "tests/support/app_test.h"

namespace platform {
namespace {

class FirestoreTest : public testing_support::AppTest {
 protected:
  // The base fixture is set up first, then the clock is pinned so that a server timestamp resolves
  // to exactly 1'700'000'000, which tests compare against. The store is reached through static
  // calls and shared between tests, hence the reset.
  void SetUp() override {
    AppTest::SetUp();
    useTestClock(Date(1'700'000'000));
    Firestore::reset();
  }
  CollectionReference messages() const { return Firestore::firestore()->collection("/chatrooms/u1/messages"); }
  // Every snapshot the listener hears, as the ids and "createdAt" values in order.
  std::shared_ptr<ListenerRegistration> record(std::vector<std::vector<std::string>>& heard) {
    // Ordering by createdAt also filters: a document without that field is left out of the
    // snapshot. The listener appends to heard by reference, so the caller declares heard before
    // the registration and lets it outlive the listening.
    return messages().order("createdAt").addSnapshotListener([&heard](const auto& snapshot, const auto&) {
      std::vector<std::string> ids;
      for (const auto& document : snapshot->documents) {
        ids.push_back(document.documentID + (document.data["createdAt"].is_null() ? "(pending)" : ""));
      }
      heard.push_back(ids);
    });
  }
};

TEST_F(FirestoreTest, AnAddedDocumentIsHeardPendingThenWithItsServerTimeAndOrdered) {
  // Stored out of order, so a correct snapshot has to sort them. Both times lie before the pinned
  // clock (1'699'999'000 < 1'700'000'000), which is why the document added below comes last.
  Firestore::setDocument("chatrooms/u1/messages", "late", {{"createdAt", Timestamp::value(Date(1'699'999'000))}});
  Firestore::setDocument("chatrooms/u1/messages", "early", {{"createdAt", Timestamp::value(Date(1'600'000'000))}});
  Firestore::setDocument("chatrooms/u1/messages", "undated", {{"text", "no time"}});
  std::vector<std::vector<std::string>> heard;
  auto registration = record(heard);
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (std::vector<std::string>{"early", "late"})) << "a document without the field is not matched";

  // Two layers tell three states apart: an empty outer value means the callback has not run, an
  // empty inner value means success, and a filled inner value is the error text.
  std::optional<std::optional<std::string>> outcome;
  const auto added = messages().addDocument({{"text", "hi"}, {"createdAt", FieldValue::serverTimestamp()}},
                                            [&](const auto& error) { outcome = error; });
  RunLoop::main().runUntilIdle();
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(*outcome);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1].back(), added.documentID() + "(pending)");
  EXPECT_EQ(heard[2].back(), added.documentID());
  const auto stored = Firestore::documents("chatrooms/u1/messages").back().data;
  EXPECT_EQ(Timestamp::date(stored["createdAt"])->timeIntervalSince1970(), 1'700'000'000);
  EXPECT_EQ(stored["text"], "hi");

  registration->remove();
  Firestore::setDocument("chatrooms/u1/messages", "more", {{"createdAt", Timestamp::value(Date(1))}});
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(heard.size(), 3u) << "a removed listener hears nothing";
}

TEST_F(FirestoreTest, ACollectionFirstOpenedGetsTheDocumentsTheSeedNamesForItsPath) {
  const auto folder = CloudFolder::path();
  ASSERT_TRUE(folder);
  // The seed's key is a path pattern in which * stands for one segment, and the __serverTimestamp
  // marker becomes the clock's time when the collection is first opened. The file has to be in the
  // cloud folder before the paths below are heard.
  std::ofstream(*folder / "firestore-seed.json")
      << R"({"chatrooms/*/messages":[{"id":"welcome","data":{"text":"Welcome","createdAt":{"__serverTimestamp":true}}}]})";
  Firestore::setDocument("chatrooms/u1/messages", "own", {{"text", "already here"}});
  const auto idsHeard = [](const std::string& path) {
    std::vector<std::string> ids;
    auto registration = Firestore::firestore()->collection(path).addSnapshotListener([&ids](const auto& snapshot, const auto&) {
      for (const auto& document : snapshot->documents) ids.push_back(document.documentID);
    });
    RunLoop::main().runUntilIdle();
    return ids;
  };
  EXPECT_EQ(idsHeard("/chatrooms/u2/messages/"), std::vector<std::string>{"welcome"});
  EXPECT_EQ(Timestamp::date(Firestore::documents("chatrooms/u2/messages").at(0).data["createdAt"])->timeIntervalSince1970(),
            1'700'000'000)
      << "stamped as the room opens";
  EXPECT_EQ(idsHeard("chatrooms/u1/messages"), std::vector<std::string>{"own"}) << "an existing room is left alone";
  EXPECT_TRUE(idsHeard("chatrooms/u2/messages/extra").empty()) << "only paths of the pattern's shape";
  EXPECT_TRUE(idsHeard("tickets/u2/messages").empty());
}

TEST_F(FirestoreTest, FailedWritesChangeNothingAndABatchIsAllOrNothing) {
  Firestore::setDocument("chatrooms/u1/messages", "a", {{"text", "a"}});
  Firestore::setDocument("chatrooms/u1/messages", "b", {{"text", "b"}});
  // The failure is spent on a single write: the batch after it fails for a reason of its own, and
  // the last one goes through.
  Firestore::failNextWrite("PERMISSION_DENIED");
  std::optional<std::string> addError;
  messages().addDocument({{"text", "c"}}, [&](const auto& error) { addError = error; });
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(addError, "PERMISSION_DENIED");
  EXPECT_EQ(Firestore::documents("chatrooms/u1/messages").size(), 2u);

  std::optional<std::string> batchError;
  auto batch = Firestore::firestore()->batch();
  // Document a exists and gone does not, so the second update cannot be applied and must take the
  // first one down with it.
  batch.updateData({{"isRead", true}}, messages().document("a"))
      .updateData({{"isRead", true}}, messages().document("gone"));
  batch.commit([&](const auto& error) { batchError = error; });
  RunLoop::main().runUntilIdle();
  ASSERT_TRUE(batchError);
  EXPECT_FALSE(Firestore::documents("chatrooms/u1/messages")[0].data.contains("isRead"));

  bool committed = false;
  auto second = Firestore::firestore()->batch();
  second.updateData({{"isRead", true}}, messages().document("a"))
      .updateData({{"isRead", true}}, messages().document("b"));
  second.commit([&](const auto& error) { committed = !error; });
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(committed);
  // Both documents were stored with a text equal to their id, so comparing the two shows that
  // updateData merged isRead in and did not replace the data.
  for (const auto& document : Firestore::documents("chatrooms/u1/messages")) {
    EXPECT_EQ(document.data["isRead"], true) << document.documentID;
    EXPECT_EQ(document.data["text"], document.documentID) << "other fields stay";
  }
}

TEST_F(FirestoreTest, AFailedListenerHearsNoSnapshot) {
  std::vector<bool> snapshots;
  auto registration = messages().addSnapshotListener(
      [&](const std::optional<QuerySnapshot>& snapshot, const auto&) { snapshots.push_back(snapshot.has_value()); });
  RunLoop::main().runUntilIdle();
  Firestore::failListeners("chatrooms/u1/messages", "unavailable");
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(snapshots, (std::vector<bool>{true, false}));
}

TEST_F(FirestoreTest, DocumentsStayInTheDataFolderForTheNextLaunch) {
  messages().addDocument({{"text", "kept"}, {"createdAt", FieldValue::serverTimestamp()}});
  RunLoop::main().runUntilIdle();
  // A root with no store in it shows an empty collection, so what is read after switching back
  // comes from the file and not from memory.
  AppFolders::setDataRoot(dataFolder() / "another-install");
  EXPECT_TRUE(Firestore::documents("chatrooms/u1/messages").empty());
  AppFolders::setDataRoot(dataFolder());
  const auto documents = Firestore::documents("chatrooms/u1/messages");
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].data["text"], "kept");
  EXPECT_TRUE(Timestamp::date(documents[0].data["createdAt"]));
}

std::filesystem::path storeFile(const std::filesystem::path& dataFolder) {
  return dataFolder / "Library" / "cloud" / "firestore.json";
}

// Reads raw bytes, without newline conversion, so damaged contents compare exactly. A file that
// cannot be opened yields an empty string.
std::string contentsOf(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The texts of the stored messages, read from the file as the next launch would.
std::vector<std::string> storedTexts(const std::filesystem::path& dataFolder) {
  std::vector<std::string> texts;
  // A malformed file makes parse throw, which gtest reports as a failed test; a file without this
  // collection gives an empty list.
  const auto stored = nlohmann::json::parse(contentsOf(storeFile(dataFolder)));
  for (const auto& document : stored.value("chatrooms/u1/messages", nlohmann::json::array())) {
    texts.push_back(document["data"]["text"]);
  }
  return texts;
}

// Reads the data folder again, as a new launch does.
void relaunch(const std::filesystem::path& dataFolder) {
  // The query in between matters: it makes the store load the other folder. Without it the root
  // would change and change back with nothing read, and contents held from before could still be
  // served.
  AppFolders::setDataRoot(dataFolder / "elsewhere");
  Firestore::documents("chatrooms/u1/messages");
  AppFolders::setDataRoot(dataFolder);
}

TEST_F(FirestoreTest, ADamagedStoreIsSetAsideAndSaidSoNotOverwritten) {
  for (const char* text : {"one", "two", "three"}) messages().addDocument({{"text", text}});
  RunLoop::main().runUntilIdle();
  const auto file = storeFile(dataFolder());
  const std::string whole = contentsOf(file);
  // Half of a JSON object lacks its closing brace, so it cannot parse. The full text stays in
  // whole, to be compared with the file set aside.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
  std::vector<std::string> logged;
  // The sink holds a reference to logged, so it is removed below before logged goes out of scope.
  Log::setSink([&](Log::Level, std::string_view line) { logged.emplace_back(line); });

  relaunch(dataFolder());
  messages().addDocument({{"text", "four"}});
  RunLoop::main().runUntilIdle();
  Log::setSink(nullptr);

  EXPECT_EQ(contentsOf(file.string() + ".corrupt"), whole.substr(0, whole.size() / 2)) << "the damaged file is kept";
  EXPECT_EQ(storedTexts(dataFolder()), std::vector<std::string>{"four"});
  EXPECT_NE(std::find(logged.begin(), logged.end(), "Corrupt firestore.json set aside as firestore.json.corrupt"),
            logged.end());
}

TEST_F(FirestoreTest, ADeeplyNestedStoreIsSetAsideWithoutExhaustingTheStack) {
  // A million opening brackets would take a million nested calls in a recursive reader. The text
  // is well-formed JSON, so depth is what gets it refused.
  const std::size_t depth = 1'000'000;
  std::filesystem::create_directories(storeFile(dataFolder()).parent_path());
  std::ofstream(storeFile(dataFolder())) << R"({"chatrooms/u1/messages":[{"id":"a","data":)" << std::string(depth, '[')
                                         << std::string(depth, ']') << "}]}";
  relaunch(dataFolder());
  EXPECT_TRUE(Firestore::documents("chatrooms/u1/messages").empty());
  EXPECT_TRUE(std::filesystem::exists(storeFile(dataFolder()).string() + ".corrupt"));
}

TEST_F(FirestoreTest, AWriteTheDiskRefusesIsReportedAndNotHeard) {
  messages().addDocument({{"text", "kept"}});
  RunLoop::main().runUntilIdle();
  std::vector<std::vector<std::string>> heard;
  auto registration = record(heard);
  RunLoop::main().runUntilIdle();

  // A full disk: no file may grow past what is stored now.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default SIGXFSZ ends the process when a write passes the limit; when it is ignored, the
  // write fails with EFBIG and the store can report it.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = before;
  full.rlim_cur = std::filesystem::file_size(storeFile(dataFolder()));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  std::optional<std::optional<std::string>> outcome;
  // The text alone is larger than the limit leaves room for, and createdAt is set so that the
  // listener would match this message if it were announced.
  messages().addDocument({{"text", std::string(100'000, 'x')}, {"createdAt", FieldValue::serverTimestamp()}},
                         [&](const auto& error) { outcome = error; });
  RunLoop::main().runUntilIdle();
  // Limit and handler go back before the assertions, as a failed ASSERT returns at once and would
  // leave them in force for the next test.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousHandler);

  ASSERT_TRUE(outcome);
  EXPECT_TRUE(*outcome) << "the chat is told the message was not stored";
  EXPECT_EQ(heard.size(), 1u) << "listeners never hear a message that was not stored";
  EXPECT_EQ(Firestore::documents("chatrooms/u1/messages").size(), 1u);
  relaunch(dataFolder());
  EXPECT_EQ(storedTexts(dataFolder()), std::vector<std::string>{"kept"});
}

TEST_F(FirestoreTest, TwoProcessesOnOneDataFolderKeepEveryConfirmedMessage) {
  constexpr int perProcess = 30;
  std::vector<pid_t> children;
  for (const char* name : {"a", "b"}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int confirmed = 0;
      for (int i = 0; i < perProcess; ++i) {
        messages().addDocument({{"text", name + std::to_string(i)}}, [&](const auto& error) { confirmed += !error; });
        RunLoop::main().runUntilIdle();
      }
      // A child's gtest results do not reach the parent, so the exit status carries the verdict.
      // _exit skips destructors and exit handlers, which keeps the child from running the
      // fixture's cleanup on the shared folder.
      _exit(confirmed == perProcess ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write was confirmed";
  }
  // a0 to a29 and b0 to b29 make 60; a smaller number would mean that one process overwrote the
  // other's messages.
  EXPECT_EQ(storedTexts(dataFolder()).size(), 2u * perProcess);
}

TEST_F(FirestoreTest, AFileWhereTheCloudFolderShouldBeFailsTheWriteNotTheApp) {
  const auto cloud = storeFile(dataFolder()).parent_path();
  std::filesystem::remove_all(cloud);
  std::filesystem::create_directories(cloud.parent_path());
  std::ofstream(cloud) << "not a folder";
  relaunch(dataFolder());
  std::optional<std::optional<std::string>> outcome;
  messages().addDocument({{"text", "hi"}}, [&](const auto& error) { outcome = error; });
  RunLoop::main().runUntilIdle();
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(*outcome);
  EXPECT_TRUE(Firestore::documents("chatrooms/u1/messages").empty());
}

TEST_F(FirestoreTest, TheStoreIsReadableByItsOwnerOnly) {
  messages().addDocument({{"text", "private"}});
  RunLoop::main().runUntilIdle();
  struct stat file {};
  struct stat folder {};
  ASSERT_EQ(stat(storeFile(dataFolder()).c_str(), &file), 0);
  ASSERT_EQ(stat(storeFile(dataFolder()).parent_path().c_str(), &folder), 0);
  // The mask keeps the permission, set-id and sticky bits and drops the file type: 0100600 & 07777
  // is 0600. The folder also needs the execute bit so that its owner can enter it.
  EXPECT_EQ(file.st_mode & 07777, 0600u);
  EXPECT_EQ(folder.st_mode & 07777, 0700u);
}

}  // namespace
}  // namespace platform
