/*
 * Tests where a sign-in is kept and how it ends: the access token goes through SessionStore into
 * the Keychain, other values into UserDefaults, where the Stored entries read them by type.
 * LogoutViewModel::clearUserSession takes the session out of both and runs the reset hooks, and
 * finishUnsavedSignOut completes a sign-out that never reached the disk. Both stores are shared
 * singletons, so resetStandard plays a restart and the next read shows what was really written.
 * Failed writes are played by a SecureFile hook, which must be lifted before later writes can
 * succeed.
 */
#include "src/base/session_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/secure_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/graphics/image.h"
#include "platform/security/keychain.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::Keychain;
using platform::UserDefaults;

class SessionStoreTest : public testing_support::AppTest {
 protected:
  void TearDown() override {
    // The hook outlives a single test. A test that stops at a failed ASSERT never reaches its own
    // line lifting it, and later tests would then find their writes refused.
    platform::SecureFile::interruptBeforeRenameForTesting(nullptr);
    AppTest::TearDown();
  }
};

TEST_F(SessionStoreTest, AccessTokenLivesInTheKeychainNotInThePreferences) {
  EXPECT_EQ(SessionStore::accessToken(), "");
  SessionStore::setAccessToken("token-1");
  EXPECT_EQ(SessionStore::accessToken(), "token-1");
  EXPECT_EQ(Keychain::standard().get(KeychainItem::accessToken), "token-1");
  EXPECT_FALSE(UserDefaults::standard().object(SessionKey::accessToken));

  Keychain::resetStandard();  // as after a restart
  EXPECT_EQ(SessionStore::accessToken(), "token-1");
}

TEST_F(SessionStoreTest, ATokenThatWouldForgeHeadersIsNeverStored) {
  // A good token goes in first, so a refusal shows as the old token staying, which an empty store
  // could not tell from a token that was wiped.
  SessionStore::setAccessToken("token-1");
  // The last string needs its length of 5: built from the bare literal it would end at the zero
  // byte and become "abc", with nothing forged in it.
  for (const std::string& forged : {std::string("abc\r\nX-Admin: yes"), std::string("abc\nX"), std::string("abc\0X", 5)}) {
    SessionStore::setAccessToken(forged);
    EXPECT_EQ(SessionStore::accessToken(), "token-1");
  }
}

TEST_F(SessionStoreTest, ClearUserSessionRemovesTheSessionAndKeepsWhatOutlivesIt) {
  auto& defaults = UserDefaults::standard();
  const char* session[] = {SessionKey::emailID, SessionKey::userName, SessionKey::loggedIn,
                           SessionKey::userId, SessionKey::studySelected, SessionKey::affectedImg,
                           SessionKey::optionalRightSide, SessionKey::photogrpahTaskId,
                           SessionKey::enrolmentFinished, SessionKey::firstName, SessionKey::lastName};
  for (const char* key : session) defaults.set("value", key);
  const char* survivors[] = {SessionKey::fcmToken, SessionKey::appleHealth,
                             SessionKey::isVelmPasscodeValid, SessionKey::dateOfBirth,
                             SessionKey::sideBarOpen, SessionKey::userApprovalStatus};
  for (const char* key : survivors) defaults.set(true, key);
  SessionStore::setAccessToken("token-1");
  // Two keychain items besides the token, because the sign-out must choose between them: the home
  // screen mark goes with the session, the passcode stays.
  Keychain::standard().set("enciphered-yes", KeychainItem::isHomeScreenVisited);
  Keychain::standard().set("enciphered-code", KeychainItem::appPasscode);

  LogoutViewModel().clearUserSession();

  for (const char* key : session) EXPECT_FALSE(defaults.object(key)) << key;
  for (const char* key : survivors) EXPECT_TRUE(defaults.object(key)) << key;
  EXPECT_EQ(SessionStore::accessToken(), "");
  EXPECT_FALSE(Keychain::standard().get(KeychainItem::isHomeScreenVisited));
  EXPECT_EQ(Keychain::standard().get(KeychainItem::appPasscode), "enciphered-code");
}

TEST_F(SessionStoreTest, ClearUserSessionOnAnEmptyStoreLeavesItEmpty) {
  LogoutViewModel().clearUserSession();
  EXPECT_FALSE(UserDefaults::standard().object(SessionKey::loggedIn));
  EXPECT_EQ(SessionStore::accessToken(), "");
}

TEST_F(SessionStoreTest, ResetHooksRunAfterTheKeysAreGoneAndANameRegistersOnce) {
  UserDefaults::standard().set("value", SessionKey::userId);
  std::vector<std::string> ran;
  SessionResetHooks::add("test.first", [&] { ran.push_back("replaced"); });
  // The same name again replaces the hook above, so "replaced" must not turn up in the list. This
  // hook looks up the user id while it runs: had the hooks run before the keys were removed, it
  // would record "user still there".
  SessionResetHooks::add("test.first", [&] {
    ran.push_back(UserDefaults::standard().object(SessionKey::userId) ? "user still there" : "first");
  });
  SessionResetHooks::add("test.second", [&] { ran.push_back("second"); });

  LogoutViewModel().clearUserSession();
  // The lambdas refer to the local vector ran, so they must be displaced before it goes out of
  // scope; a later sign-out would otherwise write into a dead vector.
  SessionResetHooks::add("test.first", nullptr);
  SessionResetHooks::add("test.second", nullptr);

  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SessionStoreTest, StoredValuesReadAsTheirTypeAndTellAbsentFromFalse) {
  // The back end sends the user id as a number; screens read it as text.
  UserDefaults::standard().set(std::int64_t{42}, SessionKey::userId);
  EXPECT_EQ(Stored::userId.value(), "42");
  EXPECT_EQ(storedUserId(), 42);

  // value() is an optional, so EXPECT_FALSE here means nothing is stored. A stored false is an
  // optional holding false, which is why the check after set compares with EXPECT_EQ instead.
  EXPECT_FALSE(Stored::appleHealth.value());
  Stored::appleHealth.set(false);
  EXPECT_EQ(Stored::appleHealth.value(), false);
  EXPECT_TRUE(Stored::appleHealth.isPresent());

  Stored::currentWeek.setOrRemove(std::int64_t{6});
  EXPECT_EQ(Stored::currentWeek.valueOr(0), 6);
  // An empty optional removes the key rather than storing a zero, so isPresent turns false.
  Stored::currentWeek.setOrRemove(std::nullopt);
  EXPECT_FALSE(Stored::currentWeek.isPresent());

  const platform::Data png{0x89, 'P', 'N', 'G'};
  Stored::affectedImg.set(png);
  EXPECT_EQ(Stored::affectedImg.value(), png);
  // A text read where bytes are kept is no value, not a crash.
  Stored::affectedImg.remove();
  UserDefaults::standard().set(std::string("not bytes"), SessionKey::affectedImg);
  EXPECT_FALSE(Stored::affectedImg.value());

  // A number is never made up from a text.
  UserDefaults::standard().set(std::string("six"), SessionKey::currentWeek);
  EXPECT_FALSE(Stored::currentWeek.value());
}

TEST_F(SessionStoreTest, ExactReadsTakeOnlyTheStoredTypeAndTheUserIdIsWrittenAsANumber) {
  auto& defaults = UserDefaults::standard();
  defaults.set(std::string("true"), SessionKey::loggedIn);
  // value() converts where it can, the text "true" to true and the number 7 to "7", while
  // exactValue() gives nothing unless the stored type is already the right one.
  EXPECT_EQ(Stored::loggedIn.value(), true);
  EXPECT_FALSE(Stored::loggedIn.exactValue());
  Stored::loggedIn.set(false);
  EXPECT_EQ(Stored::loggedIn.exactValue(), false);
  defaults.set(std::int64_t{7}, SessionKey::emailID);
  EXPECT_EQ(Stored::emailID.value(), "7");
  EXPECT_FALSE(Stored::emailID.exactValue());

  // userIdNumber and userId share one key. Written as a number, the id reads back through
  // storedUserId, but an exact read as text finds none.
  Stored::userIdNumber.set(4711);
  EXPECT_EQ(storedUserId(), 4711);
  EXPECT_EQ(Stored::userId.exactValue(), std::nullopt) << "kept as a number";
}

TEST_F(SessionStoreTest, KeyPresenceCountsFalseAndEmptyText) {
  auto& defaults = UserDefaults::standard();
  defaults.set(false, SessionKey::optionalStatus);
  defaults.set("", SessionKey::selfEstimation);
  EXPECT_TRUE(isKeyPresentInUserDefaults(SessionKey::optionalStatus));
  EXPECT_TRUE(isKeyPresentInUserDefaults(SessionKey::selfEstimation));
  // This key was not set above, so it shows that presence is not simply reported for whatever key
  // is asked.
  EXPECT_FALSE(isKeyPresentInUserDefaults(SessionKey::esiScore));
}

// The preferences of a signed-in participant with a body-map photograph, as the store wrote them
// before bytes had files of their own: the photograph inline, as hex.
TEST_F(SessionStoreTest, AnEarlierStoreOfASignedInParticipantReadsTheSameAndIsMovedOutOnce) {
  namespace fs = std::filesystem;
  const fs::path fixture = fs::path(VELM_SESSION_STORE_FIXTURES_FOLDER) / "signed_in_user_defaults.json";
  const fs::path file = platform::AppFolders::library() / "user_defaults.json";
  // The copy must be in place before resetStandard, so that the next use of the store loads it.
  // Without an overwrite option copy_file throws if the target exists, so nothing may have written
  // the preferences earlier in the test.
  fs::copy_file(fixture, file);
  std::vector<std::string> keys;
  // Held by name: a range-for keeps only the items view alive, not the parsed document under it.
  const auto stored = nlohmann::json::parse(std::ifstream(fixture));
  for (const auto& [key, value] : stored.items()) keys.push_back(key);
  UserDefaults::resetStandard();
  auto& defaults = UserDefaults::standard();

  EXPECT_TRUE(defaults.boolForKey(SessionKey::loggedIn));
  EXPECT_EQ(storedUserId(), 4711);
  EXPECT_EQ(storedStudyId(), "12");
  EXPECT_EQ(defaults.stringForKey(SessionKey::userName), "Ada Lovelace");
  const auto photo = defaults.dataForKey(SessionKey::affectedImg);
  ASSERT_TRUE(photo);
  // Decoding the bytes proves that the hex came back as a whole picture, not merely as data of
  // some length.
  const auto picture = platform::UIImage::fromData(*photo);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size().width, 40);
  std::vector<std::optional<platform::PropertyValue>> firstRead;
  // Kept for the comparison after the second load: values must be the same whether they came from
  // the old layout or the new one.
  for (const auto& key : keys) firstRead.push_back(defaults.object(key));

  // Moved out on that first read, without waiting for a change: the file is small for the next start.
  EXPECT_LT(fs::file_size(file), fs::file_size(fixture) / 4);
  const auto moved = fs::last_write_time(file);
  UserDefaults::resetStandard();
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(defaults.object(keys[i]), firstRead[i]) << keys[i];
  // An unchanged write time shows that the second load found nothing left to move and did not
  // rewrite the file.
  EXPECT_EQ(fs::last_write_time(file), moved) << "moved once";
}

// A full phone at sign-in: the keychain takes no token, yet the session it opens lasts for the
// run (the verification call carries it); the next start finds none, and a sign-out ends it.
TEST_F(SessionStoreTest, ATokenTheKeychainCannotKeepServesTheRunAndNoLonger) {
  // Returning false stops the write before the finished file takes its place, so what was on disk
  // before remains.
  platform::SecureFile::interruptBeforeRenameForTesting([](const std::filesystem::path&) { return false; });
  SessionStore::setAccessToken("token-full");
  EXPECT_EQ(SessionStore::accessToken(), "token-full");
  platform::SecureFile::interruptBeforeRenameForTesting(nullptr);
  // With the hook lifted, a fresh keychain shows what the disk holds: no token, although the run
  // could still use it.
  platform::Keychain::resetStandard();
  EXPECT_FALSE(platform::Keychain::standard().get(KeychainItem::accessToken)) << "nothing written";

  LogoutViewModel().clearUserSession();
  EXPECT_FALSE(SessionStore::storedAccessToken());
  // The earlier failure must not stick: after the sign-out a new token is written to the keychain
  // as usual.
  SessionStore::setAccessToken("token-kept");
  EXPECT_EQ(platform::Keychain::standard().get(KeychainItem::accessToken), "token-kept");
  EXPECT_EQ(SessionStore::accessToken(), "token-kept");
}

// A sign-out the stores cannot write is finished at the next start: the session it left on disk
// never comes back, and a sign-out that was written leaves no mark.
TEST_F(SessionStoreTest, ASignOutThatCouldNotBeWrittenEndsTheSessionAtTheNextStart) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(true, SessionKey::loggedIn);
  SessionStore::setAccessToken("token-1");
  // The session has to be on disk before writes start failing, or there would be nothing for the
  // failed sign-out to leave behind.
  ASSERT_TRUE(defaults.synchronize());
  platform::SecureFile::interruptBeforeRenameForTesting([](const std::filesystem::path&) { return false; });
  LogoutViewModel().clearUserSession();
  EXPECT_FALSE(SessionStore::storedAccessToken()) << "gone for the rest of the run";
  platform::SecureFile::interruptBeforeRenameForTesting(nullptr);

  platform::UserDefaults::resetStandard();
  platform::Keychain::resetStandard();
  // Guards the rest of the test: if the disk had lost the session by itself, the checks after
  // finishUnsavedSignOut would pass without it doing anything.
  ASSERT_TRUE(platform::UserDefaults::standard().boolForKey(SessionKey::loggedIn)) << "the disk kept the session";
  finishUnsavedSignOut();
  EXPECT_FALSE(platform::UserDefaults::standard().object(SessionKey::loggedIn));
  EXPECT_FALSE(SessionStore::storedAccessToken());
  // A second restart, since the checks above could be met by memory alone; only a fresh load
  // proves that the removal was written.
  platform::UserDefaults::resetStandard();
  platform::Keychain::resetStandard();
  EXPECT_FALSE(platform::UserDefaults::standard().object(SessionKey::loggedIn)) << "now written";
  EXPECT_FALSE(SessionStore::storedAccessToken());
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(platform::AppFolders::library())) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(std::count(left.begin(), left.end(), "unsaved-sign-out"), 0) << "the mark goes once it is done";
}

}  // namespace
}  // namespace app
