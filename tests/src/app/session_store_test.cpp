/*
 * Checks what a logout takes away and what it leaves, over the preferences, the keychain and the
 * hooks that run at reset. The tests fill the shared stores, call LogoutViewModel's
 * clearUserSession and read the stores back. Both stores are process-wide, so the tests depend on
 * the fixture for a fresh start. The order matters for the hooks: the session's keys go first,
 * then the hooks run by name.
 */
#include "src/app/session_store.h"

#include <string>
#include <vector>

#include "platform/foundation/user_defaults.h"
#include "platform/security/keychain.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::Keychain;
using platform::UserDefaults;

class SessionStoreTest : public testing_support::AppTest {};

TEST_F(SessionStoreTest, AccessTokenLivesInTheKeychainNotInThePreferences) {
  EXPECT_EQ(SessionStore::accessToken(), "");
  SessionStore::setAccessToken("token-1");
  EXPECT_EQ(SessionStore::accessToken(), "token-1");
  EXPECT_EQ(Keychain::standard().get(KeychainItem::accessToken), "token-1");
  EXPECT_FALSE(UserDefaults::standard().object(SessionKey::accessToken));

  // With the shared keychain object reset, the second read can succeed only if the token was kept
  // outside that object.
  Keychain::resetStandard();  // as after a restart
  EXPECT_EQ(SessionStore::accessToken(), "token-1");
}

TEST_F(SessionStoreTest, ClearUserSessionRemovesTheSessionAndKeepsWhatOutlivesIt) {
  auto& defaults = UserDefaults::standard();
  const char* session[] = {SessionKey::emailID, SessionKey::userName, SessionKey::loggedIn,
                           SessionKey::userId, SessionKey::studySelected, SessionKey::affectedImg,
                           SessionKey::optionalRightSide, SessionKey::photogrpahTaskId,
                           SessionKey::enrolmentFinished};
  for (const char* key : session) defaults.set("value", key);
  const char* survivors[] = {SessionKey::fcmToken, SessionKey::appleHealth,
                             SessionKey::isVelmPasscodeValid, SessionKey::dateOfBirth,
                             SessionKey::sideBarOpen, SessionKey::userApprovalStatus};
  for (const char* key : survivors) defaults.set(true, key);
  SessionStore::setAccessToken("token-1");
  Keychain::standard().set("enciphered-yes", KeychainItem::isHomeScreenVisited);
  // Two keychain entries with different fates: the home-screen flag goes with the session, while
  // the passcode must still be there unchanged afterwards.
  Keychain::standard().set("enciphered-code", KeychainItem::appPasscode);

  LogoutViewModel().clearUserSession();

  for (const char* key : session) EXPECT_FALSE(defaults.object(key)) << key;
  // This tests presence, not truth: the optional is asked whether it holds a value at all.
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
  // Adding under a name already in use replaces the earlier hook, so "replaced" must not turn up
  // in the list.
  SessionResetHooks::add("test.first", [&] {
    // The hook looks the key up at the moment it runs, which turns the order of clearing and hooks
    // into a recorded word.
    ran.push_back(UserDefaults::standard().object(SessionKey::userId) ? "user still there" : "first");
  });
  SessionResetHooks::add("test.second", [&] { ran.push_back("second"); });

  LogoutViewModel().clearUserSession();
  // Both hooks refer to the local list by reference, so their names are given a null hook before
  // that list goes out of scope.
  SessionResetHooks::add("test.first", nullptr);
  SessionResetHooks::add("test.second", nullptr);

  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SessionStoreTest, KeyPresenceCountsFalseAndEmptyText) {
  auto& defaults = UserDefaults::standard();
  // A stored false and a stored empty text are values all the same; a key that was not written is
  // the one case that counts as absent.
  defaults.set(false, SessionKey::optionalStatus);
  defaults.set("", SessionKey::selfEstimation);
  EXPECT_TRUE(isKeyPresentInUserDefaults(SessionKey::optionalStatus));
  EXPECT_TRUE(isKeyPresentInUserDefaults(SessionKey::selfEstimation));
  EXPECT_FALSE(isKeyPresentInUserDefaults(SessionKey::esiScore));
}

}  // namespace
}  // namespace app
