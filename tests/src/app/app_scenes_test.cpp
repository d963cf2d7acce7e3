/*
 * Launches the whole program with a one-line script and reads what the screen command printed, to
 * check which screens are up at the start. The logged-in flag in the user defaults decides the
 * case: without it sign-in and the access code gate appear, with it the passcode lock.
 */
#include "src/app/app_scenes.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "platform/foundation/user_defaults.h"
#include "platform/ui/hosts/application_main.h"
#include "src/app/app_delegate.h"
#include "src/app/session_store.h"
#include "tests/src/app/shell_test.h"

namespace app {
namespace {

using testing::HasSubstr;

// The program as a participant meets it: the real AppDelegate launched through the console host
// with a script, signed out.
class ProgramTest : public ShellTest {
 protected:
  int run(const std::string& commands) {
    const auto script = (dataFolder() / "session.txt").string();
    std::ofstream(script) << commands;
    return platform::UIApplicationMain({"velm-qir", "--script", script},
                                       [] { return std::make_shared<AppDelegate>(); },
                                       platform::HostStreams{input, output, errors});
  }
  // Stays empty, because the commands come from the script file.
  std::istringstream input;
  std::ostringstream output, errors;
};

TEST_F(ProgramTest, ASignedOutStartShowsSignInWithTheAccessCodeGateOverIt) {
  ASSERT_EQ(run("screen\n"), 0) << errors.str();
  const std::string shown = output.str();
  EXPECT_THAT(shown, HasSubstr("LoginViewController"));
  EXPECT_THAT(shown, HasSubstr("VelmSecurityKeyViewController"));
  // Looks in the log rather than in the printed screen.
  EXPECT_FALSE(loggedLineContaining("SetPasscodeViewController"));
}

TEST_F(ProgramTest, ASignedInStartShowsThePasscodeLockOverTheTabs) {
  // Must be stored before run, since the launch picks its screens by it.
  platform::UserDefaults::standard().set(true, SessionKey::loggedIn);
  ASSERT_EQ(run("screen\n"), 0) << errors.str();
  const std::string shown = output.str();
  EXPECT_THAT(shown, HasSubstr("SetPasscodeViewController"));
  EXPECT_THAT(shown, HasSubstr("Enter personal passcode"));
}

}  // namespace
}  // namespace app
