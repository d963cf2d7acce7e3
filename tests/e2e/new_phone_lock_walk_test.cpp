// The passcode lock on a phone that never held the participant's passcode, walked against the
// study server: only a passcode the participant chose, and confirmed, opens it; no lock comes over
// the choosing; a session kept without one is sent to sign in; a passcode forgotten or unreadable
// gives way to a new one at the next sign-in; and a phone that cannot write says so instead of
// dying.
#include <gmock/gmock.h>
#include <httplib.h>

#include "platform/foundation/app_folders.h"
#include "platform/security/base64.h"
#include "platform/security/keychain.h"
#include "src/base/encryption.h"
#include "src/base/session_store.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* newPhoneEmail = "nia.newphone@example.org";
constexpr const char* newPhonePassword = "Secret#N4";

class NewPhoneLockWalkTest : public ParticipantWalkTest {
 protected:
  // Reads the program's keychain on the phone's folder.
  std::optional<std::string> phoneKeychain(const std::string& item) const {
    platform::AppFolders::setDataRoot(folder / "phone");
    platform::Keychain::resetStandard();
    return platform::Keychain::standard().get(item);
  }
};

TEST_F(NewPhoneLockWalkTest, AReturningParticipantChoosesAPasscodeThatAloneOpensTheLock) {
  enrolThroughTheServer(newPhoneEmail, newPhonePassword);
  // A fresh app data folder: the returning participant signs in, chooses and confirms a passcode,
  // and leaves from the tabs.
  std::vector<std::string> first = firstStart(newPhoneEmail, newPhonePassword);
  const auto choosing = std::find(first.begin(), first.end(), "wait-for Enable personal passcode");
  ASSERT_NE(choosing, first.end());
  first.insert(choosing + 1, snapshot("new-phone-1-choose-passcode"));
  ASSERT_EQ(walk(lines(first)), 0) << output;
  EXPECT_THAT(printedAt("new-phone-1-choose-passcode"), HasSubstr("#confirmPassTextField1"));
  const auto stored = phoneKeychain(app::KeychainItem::appPasscode);
  ASSERT_TRUE(stored);
  EXPECT_EQ(app::Encryption::shared().decrypt(*stored), passcode);

  // Restarted: four digits nobody chose are refused, and no Set offers to take them.
  ASSERT_EQ(walk(lines({"wait-for Enter personal passcode", "settle", snapshot("new-phone-2-lock"),
                        "type #passcodeTextField1 9999", "tap #submitBtn", "wait-for Incorrect Passcode!",
                        "alert Retry", "tap #passcodeTextField1", "type #passcodeTextField1 " + std::string(passcode),
                        "tap #submitBtn", "wait-for Apple health", "alert NO", "wait-for POEM",
                        snapshot("new-phone-3-home")})),
            0)
      << output;
  EXPECT_THAT(printedAt("new-phone-2-lock"), Not(HasSubstr("#setButton")));
  EXPECT_THAT(printedAt("new-phone-3-home"), HasSubstr("HomeViewController"));
  EXPECT_EQ(app::Encryption::shared().decrypt(*phoneKeychain(app::KeychainItem::appPasscode)), passcode)
      << "9999 did not become the passcode";
  EXPECT_EQ(statusInSession("qir/patient/task-list"), 200) << "the session the lock guards is the server's";
}

// Ten minutes away with the mismatch alert over the choice (1111, then 1112): back, the choice
// and its alert are still there, no lock asks for a code not yet chosen, and the session lives on.
TEST_F(NewPhoneLockWalkTest, TimeAwayWhileChoosingThePasscodeLeavesTheChoiceAndTheSession) {
  enrolThroughTheServer(newPhoneEmail, newPhonePassword);
  std::vector<std::string> first = firstStart(newPhoneEmail, newPhonePassword);
  const auto choosing = std::find(first.begin(), first.end(), "wait-for Enable personal passcode");
  ASSERT_NE(choosing, first.end());
  first.insert(choosing + 1, {"type #passcodeTextField1 1111", "type #confirmPassTextField1 1112",
                              "wait-for re-enter confirm passcode", "background 600", "settle",
                              snapshot("new-phone-5-mismatch-after-time-away"), "alert OK"});
  ASSERT_EQ(walk(lines(first)), 0) << output;
  const std::string back = printedAt("new-phone-5-mismatch-after-time-away");
  EXPECT_THAT(back, HasSubstr("Enable personal passcode"));
  EXPECT_THAT(back, HasSubstr("re-enter confirm passcode"));
  EXPECT_THAT(back, Not(HasSubstr("Enter personal passcode")));
  EXPECT_THAT(server->console(), Not(HasSubstr("POST /api/logout")));
  EXPECT_EQ(app::Encryption::shared().decrypt(phoneKeychain(app::KeychainItem::appPasscode).value_or("")), passcode);
  EXPECT_EQ(statusInSession("qir/patient/task-list"), 200);
}

// A passcode forgotten ("Forgot your passcode?") or one that no longer reads ("Data is tempered",
// then "Sign out"): the sign-in that follows asks for a new passcode before the tabs, and the old
// one opens nothing at the next start.
TEST_F(NewPhoneLockWalkTest, AForgottenOrUnreadablePasscodeIsChosenAgainAtTheNextSignIn) {
  struct Case {
    const char* name;
    bool tampered;
    const char* leave;
  };
  const Case cases[] = {{"forgotten", false, "tap #signoutLblBtn"}, {"unreadable", true, "tap #signoutBtnOutlt"}};
  const std::string newPasscode = "1357";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    enrolThroughTheServer(newPhoneEmail, newPhonePassword);
    ASSERT_EQ(walk(lines(firstStart(newPhoneEmail, newPhonePassword))), 0) << output;
    std::vector<std::string> leave{"wait-for Enter personal passcode"};
    if (c.tampered) {
      // One byte of the kept code changed, as a tampered keychain holds it.
      auto bytes = platform::base64Decode(*phoneKeychain(app::KeychainItem::appPasscode));
      ASSERT_TRUE(bytes && !bytes->empty());
      bytes->back() ^= 0x01;
      platform::Keychain::standard().set(platform::base64Encode(*bytes), app::KeychainItem::appPasscode);
      leave.insert(leave.begin(), {"wait-for Data is tempered", "alert OK"});
    }
    leave.insert(leave.end(), {c.leave, "wait-for #logInButton"});
    ASSERT_EQ(walk(lines(leave)), 0) << output;
    EXPECT_FALSE(phoneKeychain(app::KeychainItem::appPasscode)) << "the old passcode is gone";

    std::vector<std::string> again = signInAgainCommands(newPhoneEmail, newPhonePassword);
    again.insert(std::find(again.begin(), again.end(), "wait-for Apple health"),
                 {"wait-for Enable personal passcode", snapshot(std::string("new-phone-6-choose-again-") + c.name),
                  "type #passcodeTextField1 " + newPasscode, "type #confirmPassTextField1 " + newPasscode,
                  "tap #setButton"});
    ASSERT_EQ(walk(lines(again)), 0) << output;
    EXPECT_THAT(printedAt(std::string("new-phone-6-choose-again-") + c.name), HasSubstr("#confirmPassTextField1"));

    ASSERT_EQ(walk(lines({"wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode),
                          "tap #submitBtn", "wait-for Incorrect Passcode!", "alert Retry", "tap #passcodeTextField1",
                          "type #passcodeTextField1 " + newPasscode, "tap #submitBtn", "wait-for Apple health",
                          "alert NO", "wait-for POEM"})),
              0)
        << output;
  }
}

// The participant left while choosing the passcode: the next start finds a session and no
// passcode, and ends it, on the server too, at sign-in.
TEST_F(NewPhoneLockWalkTest, ASessionFoundWithoutAPasscodeGoesToSignIn) {
  enrolThroughTheServer(newPhoneEmail, newPhonePassword);
  std::vector<std::string> first = firstStart(newPhoneEmail, newPhonePassword);
  first.erase(std::find(first.begin(), first.end(), "wait-for Enable personal passcode") + 1, first.end());
  ASSERT_EQ(walk(lines(first)), 0) << output;
  ASSERT_FALSE(phoneKeychain(app::KeychainItem::appPasscode));
  const std::string keptToken = phoneKeychain(app::KeychainItem::accessToken).value_or("");
  ASSERT_FALSE(keptToken.empty());

  ASSERT_EQ(walk(lines({"wait-for No passcode is kept on this phone", snapshot("new-phone-4-sign-in"), "alert OK",
                        "wait-for #logInButton"})),
            0)
      << output;
  EXPECT_THAT(printedAt("new-phone-4-sign-in"), Not(HasSubstr("Enter personal passcode")));
  EXPECT_FALSE(phoneKeychain(app::KeychainItem::accessToken)) << "the session is gone from the phone";
  EXPECT_THAT(server->console(), HasSubstr("POST /api/logout 200"));
  httplib::Client client("127.0.0.1", server->port());
  const auto reply = client.Get("/api/qir/patient/task-list", {{"Authorization", "Bearer " + keptToken}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 401) << "the server ended it too";
}

// Under a file-size limit of 0 every write fails: the program says so at start and goes on,
// where it used to end with SIGXFSZ (status 153) and no word.
TEST_F(NewPhoneLockWalkTest, AFullDiskIsToldAtStartInsteadOfEndingTheProgram) {
  programShellSetup = "ulimit -f 0";
  // No picture: the limit keeps the snapshot from being written too.
  ASSERT_EQ(walk(lines({"wait-for This phone cannot keep your study data", "screen", "alert OK",
                        "wait-for #securityKeyTextField"})),
            0)
      << output;
  EXPECT_THAT(screenAfter("screen"), HasSubstr("Free some space"));
}

}  // namespace
}  // namespace e2e
