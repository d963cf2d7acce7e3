// The file store, the authentication and the realtime database of the cloud stand-in.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/cloud/auth.h"
#include "platform/cloud/database.h"
#include "platform/cloud/firebase_app.h"
#include "platform/cloud/storage.h"
#include "platform/foundation/app_folders.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "tests/support/app_test.h"

namespace platform {
namespace {

class CloudServicesTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    FirebaseApp::reset();
    Storage::reset();
    Auth::auth().reset();
    Database::reset();
  }
  // Returns nullopt for success, else the failure text. Starting from "not answered" means a put
  // whose completion never ran cannot pass for a success.
  std::optional<std::string> upload(const std::function<void(StorageCompletion)>& put) {
    std::optional<std::string> error = "not answered";
    put([&](const auto&, const auto& failure) { error = failure; });
    RunLoop::main().runUntilIdle();
    return error;
  }
  // Gives the address first and the error second. Both stay empty if no answer came, so a check on
  // either half fails then too.
  std::pair<std::optional<std::string>, std::optional<std::string>> downloadURL(const StorageReference& object) {
    std::pair<std::optional<std::string>, std::optional<std::string>> answer;
    object.downloadURL([&](const auto& url, const auto& error) { answer = {url, error}; });
    RunLoop::main().runUntilIdle();
    return answer;
  }
};

TEST_F(CloudServicesTest, StoredDataHasItsTypeAndAnEscapedDownloadAddress) {
  FirebaseApp::configure({.projectID = "p", .storageBucket = "b.appspot.com"});
  // The doubled slash collapses to one separator, so the object is stored and looked up as
  // "u1/1700000000000.png".
  const auto object = Storage::storage().reference().child("u1//1700000000000.png");
  EXPECT_EQ(object.fullPath(), "u1/1700000000000.png");
  EXPECT_FALSE(upload([&](auto done) { object.putData({1, 2, 3}, StorageMetadata{"image/jpeg"}, done); }));
  EXPECT_EQ(Storage::object("u1/1700000000000.png"), (Data{1, 2, 3}));
  EXPECT_EQ(Storage::metadata("u1/1700000000000.png")->contentType, "image/jpeg");
  const auto address = downloadURL(object).first;
  // The slash inside the object's path becomes %2F, which keeps the whole path a single segment
  // after "/o/".
  EXPECT_EQ(address, "https://cloud-files.localhost/v0/b/b.appspot.com/o/u1%2F1700000000000.png?alt=media");
  EXPECT_TRUE(downloadURL(Storage::storage().reference().child("u1/missing")).second);

  // The address opens on this machine, with the stored bytes and type; nothing else does.
  const auto fetch = [](const std::string& url) {
    std::optional<HTTPReply> reply;
    HTTPClient::shared().send(URLRequest(url), [&](HTTPReply answer) { reply = std::move(answer); });
    // Waits for the reply itself, with a limit of 5, rather than for an idle loop; an unanswered
    // request leaves the optional empty, and the ASSERTs stop the test before it is read.
    RunLoop::main().runUntil([&] { return reply.has_value(); }, 5);
    return reply;
  };
  const auto served = fetch(*address);
  ASSERT_TRUE(served && served->response);
  EXPECT_EQ(served->response->statusCode, 200);
  EXPECT_EQ(served->data, (Data{1, 2, 3}));
  EXPECT_EQ(served->response->headers.value("Content-Type"), "image/jpeg");
  // In turn: an object never stored, a path that decodes to "../storage.json" (the index beside
  // the objects' folder), and the stored object asked of another bucket. Each must still get a
  // real HTTP answer, a 404.
  for (const char* other : {"https://cloud-files.localhost/v0/b/b.appspot.com/o/u1%2Fmissing?alt=media",
                            "https://cloud-files.localhost/v0/b/b.appspot.com/o/..%2Fstorage.json?alt=media",
                            "https://cloud-files.localhost/v0/b/other-bucket/o/u1%2F1700000000000.png?alt=media"}) {
    const auto refused = fetch(other);
    ASSERT_TRUE(refused && refused->response) << other;
    EXPECT_EQ(refused->response->statusCode, 404) << other;
  }
}

TEST_F(CloudServicesTest, FilesUploadFromTheirEscapedAddressAndNeverLeaveTheStore) {
  const auto file = dataFolder() / "my report.pdf";
  std::ofstream(file) << "pdf";
  // The ".." segments are dropped, not resolved: resolving them would climb out of "u1" and above
  // the store. The "%20" stays as it is, since an object path is not an escaped address.
  const auto object = Storage::storage().reference().child("u1/../../1_my%20report.pdf");
  EXPECT_EQ(object.fullPath(), "u1/1_my%20report.pdf");
  // Here "%20" is an escape: the file on disk has a space in its name, so the upload succeeds only
  // if the file address is decoded first.
  EXPECT_FALSE(upload([&](auto done) { object.putFile("file://" + (dataFolder() / "my%20report.pdf").string(), std::nullopt, done); }));
  EXPECT_EQ(Storage::objectPaths(), (std::vector<std::string>{"u1/1_my%20report.pdf"}));
  EXPECT_TRUE(upload([&](auto done) { object.putFile("file:///no/such/file", std::nullopt, done); }));

  Storage::failNextUpload("quota exceeded");
  EXPECT_EQ(upload([&](auto done) { object.putData({1}, std::nullopt, done); }), "quota exceeded");
  // The object was stored above, so the scripted failure is the only reason for this error, and
  // the next request gets its address.
  Storage::failNextDownloadURL("unauthorized");
  EXPECT_EQ(downloadURL(object).second, "unauthorized");
  EXPECT_TRUE(downloadURL(object).first) << "a failure is scripted once";
}

// What an earlier version's cut-short write left beside the store's index and its objects
// ("<name>." and six letters or digits) goes when the store opens; an object named alike stays.
TEST_F(CloudServicesTest, TheStoreRemovesItsEarlierCopiesWhenItOpens) {
  const auto root = AppFolders::dataRoot() / "an earlier phone";
  const auto cloud = root / "Library" / "cloud";
  std::filesystem::create_directories(cloud / "storage" / "chat");
  // The index maps each object's path to its content type, null where it has none. The second
  // object's name also ends in a dot and six letters, so the name's shape alone cannot tell it
  // from a leftover; its entry here does.
  std::ofstream(cloud / "storage.json") << R"({"chat/a.jpg":"image/jpeg","chat/Dr.Morgan":null})";
  const std::vector<std::string> copies = {"storage.json.Ab3xZ9", "storage/chat/a.jpg.q9W8e7"};
  const std::vector<std::string> kept = {"storage/chat/a.jpg", "storage/chat/Dr.Morgan"};
  for (const auto& list : {copies, kept}) {
    for (const auto& name : list) std::ofstream(cloud / name) << "bytes";
  }
  // The files are planted before the root moves, so the store finds them when it first opens
  // there, at the objectPaths call below. That list is in byte order, capitals before small
  // letters.
  AppFolders::setDataRoot(root);
  EXPECT_EQ(Storage::objectPaths(), (std::vector<std::string>{"chat/Dr.Morgan", "chat/a.jpg"}));
  for (const auto& name : copies) EXPECT_FALSE(std::filesystem::exists(cloud / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(cloud / name)) << name;
}

TEST_F(CloudServicesTest, CustomTokensSignInTheirUserWhoStaysSignedIn) {
  auto& auth = Auth::auth();
  auth.registerCustomToken("team-token", {"u1", "Mary Ann Smith"});
  std::optional<CloudUser> signedIn;
  auth.signIn("team-token", [&](const auto& user, const auto&) { signedIn = user; });
  RunLoop::main().runUntilIdle();
  ASSERT_TRUE(signedIn);
  EXPECT_EQ(signedIn->uid, "u1");
  EXPECT_EQ(auth.currentUser()->displayName, "Mary Ann Smith");

  // The signed-in user belongs to the data root: another folder has none, and coming back finds u1
  // again, which stands for a relaunch.
  AppFolders::setDataRoot(dataFolder() / "elsewhere");
  EXPECT_FALSE(Auth::auth().currentUser());
  AppFolders::setDataRoot(dataFolder());
  EXPECT_EQ(Auth::auth().currentUser()->uid, "u1") << "the user survives a relaunch";

  std::optional<std::string> refused;
  // Without this sign-out u1 would still be current, and the last check could not show that the
  // refused sign-in left nobody signed in.
  Auth::auth().signOut();
  Auth::auth().signIn("", [&](const auto&, const auto& error) { refused = error; });
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(refused);
  EXPECT_FALSE(Auth::auth().currentUser());

  // The completion may be null, and the user is read with no turn of the run loop between, so
  // signIn must set the current user before it returns.
  Auth::auth().signIn("demo-token", nullptr);
  const auto first = Auth::auth().currentUser()->uid;
  Auth::auth().signIn("demo-token", nullptr);
  EXPECT_EQ(Auth::auth().currentUser()->uid, first) << "an unregistered token gives a stable uid";
  EXPECT_NE(first, "demo-token");
}

TEST_F(CloudServicesTest, TheRealtimeDatabaseReadsAValueOnce) {
  Database::setValue("user_1", {{"name", "someone"}});
  nlohmann::json read = "not read";
  Database::database().reference().child("user_1").observeSingleEvent([&](const auto& value) { read = value; });
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(read["name"], "someone");
  // The variable still holds the first record, so a null afterwards proves that this callback ran
  // and that an absent path answers null.
  Database::database().reference().child("user_2").observeSingleEvent([&](const auto& value) { read = value; });
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(read.is_null());
  // A read that finds nothing counts as well, while setValue does not: two observations since the
  // reset give 2.
  EXPECT_EQ(Database::readCount(), 2);
}

}  // namespace
}  // namespace platform
