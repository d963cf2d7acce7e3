#include "src/shell/app_scenes.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/secure_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/security/keychain.h"
#include "platform/ui/hosts/application_main.h"
#include "src/shell/app_delegate.h"
#include "src/base/encryption.h"
#include "src/base/session_store.h"
#include "src/network/idempotency_key.h"
#include "tests/src/app/shell_test.h"
#include "tests/support/planted_files.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using testing::HasSubstr;

// The program as a participant meets it: the real AppDelegate launched through the console host
// with a script, signed out.
class ProgramTest : public ShellTest {};

TEST_F(ProgramTest, ASignedOutStartShowsSignInWithTheAccessCodeGateOverIt) {
  ASSERT_EQ(runProgram("screen\n"), 0) << errors.str();
  const std::string shown = output.str();
  // The gate covers the sign-in screen it is presented over: only the gate is on screen.
  EXPECT_THAT(shown, HasSubstr("VelmSecurityKeyViewController"));
  EXPECT_THAT(shown, testing::Not(HasSubstr("LoginViewController")));
  EXPECT_FALSE(loggedLineContaining("SetPasscodeViewController"));
}

TEST_F(ProgramTest, ASignedInStartShowsThePasscodeLockOverTheTabs) {
  platform::UserDefaults::standard().set(true, SessionKey::loggedIn);
  platform::Keychain::standard().set(Encryption::shared().encrypt("1234"), KeychainItem::appPasscode);
  markEnrolmentFinished();
  ASSERT_EQ(runProgram("screen\n"), 0) << errors.str();
  const std::string shown = output.str();
  EXPECT_THAT(shown, HasSubstr("SetPasscodeViewController"));
  EXPECT_THAT(shown, HasSubstr("Enter personal passcode"));
}

// A session kept without a passcode (the participant left while choosing it) opens no lock that
// four new digits would answer: the session ends and sign-in says why.
TEST_F(ProgramTest, ASignedInStartWithoutAPasscodeEndsTheSessionAtSignIn) {
  platform::UserDefaults::standard().set(true, SessionKey::loggedIn);
  platform::UserDefaults::standard().set(true, SessionKey::isVelmPasscodeValid);
  markEnrolmentFinished();
  ASSERT_EQ(runProgram("wait-for No passcode is kept on this phone\n"), 0) << errors.str() << output.str();
  const std::string shown = output.str();
  EXPECT_THAT(shown, HasSubstr("LoginViewController"));
  EXPECT_THAT(shown, testing::Not(HasSubstr("SetPasscodeViewController")));
  EXPECT_FALSE(platform::UserDefaults::standard().boolForKey(SessionKey::loggedIn));
}

// A data folder where a file stands cannot be used: the start says so, once, and runs on.
TEST_F(ProgramTest, AnUnusableDataFolderIsToldAtStart) {
  const auto library = platform::AppFolders::library();
  std::filesystem::remove_all(library);
  std::ofstream(library) << "a file where the folder should be";
  ASSERT_EQ(runProgram("wait-for This phone cannot keep your study data\nalert OK\nscreen\n"), 0)
      << errors.str() << output.str();
  EXPECT_THAT(output.str(), HasSubstr("VelmSecurityKeyViewController"));
  std::filesystem::remove(library);
}

// Typed into the first box, the passcode fills all four as the screen moves the focus on; it
// shows as dots. Ten minutes away lock the app again, 599 seconds do not. On the program's own
// clock, as a script runs it: the app's time moves on, the script does not sleep.
TEST_F(ProgramTest, ASignedInParticipantUnlocksAndIsLockedAgainAfterTenMinutesAway) {
  const platform::Date appStart = platform::Date::now();
  const auto realStart = std::chrono::steady_clock::now();
  platform::UserDefaults::standard().set(true, SessionKey::loggedIn);
  platform::Keychain::standard().set(Encryption::shared().encrypt("1234"), KeychainItem::appPasscode);
  const auto typedPicture = testing_support::snapshotPath(dataFolder(), "app-1-passcode-typed");
  const auto relockPicture = testing_support::snapshotPath(dataFolder(), "app-2-relock");
  ASSERT_EQ(runProgram("type #passcodeTextField1 1234\n"
                "snapshot " + typedPicture.string() + "\n"
                "tap Submit\n"
                "background 599\n"
                "background 600\n"
                "snapshot " + relockPicture.string() + "\n"),
            0)
      << errors.str();
  const std::chrono::duration<double> realTime = std::chrono::steady_clock::now() - realStart;
  EXPECT_GE(platform::Date::now().timeIntervalSince(appStart), 1199);
  EXPECT_LT(realTime.count(), 600) << "twenty minutes of the app's time are not slept through";
  const std::string shown = output.str();
  const std::string typed = shown.substr(shown.find("> type"), shown.find("> tap Submit") - shown.find("> type"));
  for (int box = 1; box <= 4; ++box) {
    EXPECT_THAT(typed, HasSubstr("UITextField \"\u2022\" #passcodeTextField" + std::to_string(box) + "\n"));
  }
  EXPECT_THAT(typed, testing::Not(HasSubstr("\"1\"")));
  const auto unlocked = shown.find("> tap Submit"), longAway = shown.find("> background 600");
  EXPECT_THAT(shown.substr(unlocked, longAway - unlocked), testing::Not(HasSubstr("SetPasscodeViewController")));
  EXPECT_TRUE(loggedLineContaining("Seconds away: 599"));
  EXPECT_TRUE(loggedLineContaining("Seconds away: 600"));
  EXPECT_THAT(shown.substr(longAway), HasSubstr("SetPasscodeViewController"));
  EXPECT_THAT(shown.substr(longAway), HasSubstr("Enter personal passcode"));
  EXPECT_TRUE(std::filesystem::exists(relockPicture));
}

// What runs cut short left (a whole copy of the keychain, the access token in it; a recording not
// yet renamed) goes at every start, a signed-out one included; and a sign-out the phone could not
// write does not bring the session back.
TEST_F(ProgramTest, AStartSweepsLeftoverCopiesAndFinishesASignOutLeftUnwritten) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(true, SessionKey::loggedIn);
  markEnrolmentFinished();
  platform::Keychain::standard().set(Encryption::shared().encrypt("1234"), KeychainItem::appPasscode);
  SessionStore::setAccessToken("token-1");
  ASSERT_TRUE(defaults.synchronize());
  platform::SecureFile::interruptBeforeRenameForTesting([](const std::filesystem::path&) { return false; });
  LogoutViewModel().clearUserSession();
  platform::SecureFile::interruptBeforeRenameForTesting(nullptr);
  const std::vector<std::filesystem::path> leftovers = {
      platform::AppFolders::library() / "keychain.json.Ab3xZ9",
      platform::AppFolders::library() / ".keychain.json.partial-Ab3xZ9",
      platform::AppFolders::documents() / ".Walk.m4a.partial-Ab3xZ9"};
  for (const auto& leftover : leftovers) std::ofstream(leftover) << R"({"accessToken":"left over"})";
  platform::UserDefaults::resetStandard();
  platform::Keychain::resetStandard();

  ASSERT_EQ(runProgram("screen\n"), 0) << errors.str();
  EXPECT_THAT(output.str(), HasSubstr("VelmSecurityKeyViewController"));
  EXPECT_THAT(output.str(), testing::Not(HasSubstr("Enter personal passcode")));
  EXPECT_FALSE(platform::UserDefaults::standard().boolForKey(SessionKey::loggedIn));
  EXPECT_FALSE(SessionStore::storedAccessToken());
  for (const auto& leftover : leftovers) EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
}

// A pipe at each file the phone reads as it starts (the keychain's, the settings', the kept keys')
// holds up nothing: the program starts signed out, its first keyed call makes a key, and each pipe
// is set aside.
TEST_F(ProgramTest, APipeAtAStoresFileHoldsUpNeitherTheStartNorTheFirstKeyedCall) {
  const auto library = platform::AppFolders::library();
  const std::vector<std::filesystem::path> pipes = {library / "keychain.json", library / "user_defaults.json",
                                                    library / "kept-keys.json"};
  for (const auto& pipe : pipes) testing_support::plant(testing_support::Planted::pipe, pipe);
  platform::UserDefaults::resetStandard();
  platform::Keychain::resetStandard();
  int exitCode = -1;
  std::string key;
  EXPECT_TRUE(testing_support::endsWithoutWaitingOnPipes(
      [&] {
        exitCode = runProgram("screen\n");
        platform::UserDefaults::standard().set(7, SessionKey::userId);
        key = ThingKeys::of({"WithdrawalAccount"})->key();
      },
      pipes));
  EXPECT_EQ(exitCode, 0) << errors.str();
  EXPECT_THAT(output.str(), HasSubstr("VelmSecurityKeyViewController"));
  EXPECT_FALSE(key.empty());
  for (const auto& pipe : pipes) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(pipe.string() + ".corrupt"))) << pipe;
  }
}

// A sign-out forgets only the keys asked before a sign-in: a participant's withdrawal whose reply
// never came goes under its key when they give it again after signing in anew, never under the
// next participant's, and a code asked for an address before sign-in is asked anew.
TEST_F(ProgramTest, ASignOutKeepsEachParticipantsKeysWithThemAndForgetsTheRest) {
  const std::string code = ThingKeys::of({"SendOTP", "robin@example.org"})->key();
  platform::UserDefaults::standard().set(7, SessionKey::userId);
  const std::string withdrawal = ThingKeys::of({"WithdrawalAccount"})->key();
  LogoutViewModel().clearUserSession();
  std::ifstream file(platform::AppFolders::library() / "kept-keys.json");
  std::stringstream kept;
  kept << file.rdbuf();
  EXPECT_THAT(kept.str(), HasSubstr(withdrawal)) << "kept in the file for a restart";
  EXPECT_THAT(kept.str(), testing::Not(HasSubstr(code))) << "no participant's: gone";
  EXPECT_NE(ThingKeys::of({"SendOTP", "robin@example.org"})->key(), code);
  platform::UserDefaults::standard().set(8, SessionKey::userId);
  EXPECT_NE(ThingKeys::of({"WithdrawalAccount"})->key(), withdrawal) << "another participant's withdrawal is new";
  platform::UserDefaults::standard().set(7, SessionKey::userId);
  EXPECT_EQ(ThingKeys::of({"WithdrawalAccount"})->key(), withdrawal) << "signed in again, the same withdrawal";
}

}  // namespace
}  // namespace app
