#include "platform/cloud/firestore.h"

#include <gtest/gtest.h>

#include "platform/cloud/timestamp.h"
#include "platform/foundation/app_folders.h"
#include "platform/foundation/run_loop.h"
#include "tests/support/app_test.h"

namespace platform {
namespace {

class FirestoreTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    useTestClock(Date(1'700'000'000));
    Firestore::reset();
  }
  CollectionReference messages() const { return Firestore::firestore()->collection("/chatrooms/u1/messages"); }
  // Every snapshot the listener hears, as the ids and "createdAt" values in order.
  std::shared_ptr<ListenerRegistration> record(std::vector<std::vector<std::string>>& heard) {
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
  Firestore::setDocument("chatrooms/u1/messages", "late", {{"createdAt", Timestamp::value(Date(1'699'999'000))}});
  Firestore::setDocument("chatrooms/u1/messages", "early", {{"createdAt", Timestamp::value(Date(1'600'000'000))}});
  Firestore::setDocument("chatrooms/u1/messages", "undated", {{"text", "no time"}});
  std::vector<std::vector<std::string>> heard;
  auto registration = record(heard);
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (std::vector<std::string>{"early", "late"})) << "a document without the field is not matched";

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

TEST_F(FirestoreTest, FailedWritesChangeNothingAndABatchIsAllOrNothing) {
  Firestore::setDocument("chatrooms/u1/messages", "a", {{"text", "a"}});
  Firestore::setDocument("chatrooms/u1/messages", "b", {{"text", "b"}});
  Firestore::failNextWrite("PERMISSION_DENIED");
  std::optional<std::string> addError;
  messages().addDocument({{"text", "c"}}, [&](const auto& error) { addError = error; });
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(addError, "PERMISSION_DENIED");
  EXPECT_EQ(Firestore::documents("chatrooms/u1/messages").size(), 2u);

  std::optional<std::string> batchError;
  auto batch = Firestore::firestore()->batch();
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
  AppFolders::setDataRoot(dataFolder() / "another-install");
  EXPECT_TRUE(Firestore::documents("chatrooms/u1/messages").empty());
  AppFolders::setDataRoot(dataFolder());
  const auto documents = Firestore::documents("chatrooms/u1/messages");
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].data["text"], "kept");
  EXPECT_TRUE(Timestamp::date(documents[0].data["createdAt"]));
}

}  // namespace
}  // namespace platform
