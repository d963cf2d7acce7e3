// Phones that cannot store: a data folder become read-only, which the program still reads, so a
// signed-in participant meets their own lock and week; and a full one at sign-in.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

class StoragelessPhoneWalkTest : public ParticipantWalkTest {};

TEST_F(StoragelessPhoneWalkTest, ASignedInPhoneOnAReadOnlyDiskOpensAtItsLock) {
  // The program in a mount namespace of its own, its data folder mounted read-only there.
  const std::string place = folder.string();
  if (std::system(("unshare --user --map-root-user --mount sh -c 'mount --bind \"" + place + "\" \"" + place +
                   "\" && mount -o remount,bind,ro \"" + place + "\"' 2>/dev/null")
                      .c_str()) != 0) {
    GTEST_SKIP() << "no read-only mount can be made here";
  }
  const std::string email = "read-only@example.org", password = "Secret#12";
  enrolThroughTheServer(email, password);
  ASSERT_EQ(walk(lines(firstStart(email, password))), 0) << output;

  programWrapper =
      "unshare --user --map-root-user --mount sh -c 'mount --bind \"$VELM_DATA_DIR\" \"$VELM_DATA_DIR\" && "
      "mount -o remount,bind,ro \"$VELM_DATA_DIR\" && exec \"$0\" \"$@\"'";
  std::vector<std::string> script = {"wait-for This phone cannot keep your study data", "alert OK",
                                     snapshot("read-only-1-lock")};
  for (const auto& line : secondStart()) script.push_back(line);
  script.push_back(snapshot("read-only-2-home"));
  ASSERT_EQ(walk(lines(script)), 0) << output;
  EXPECT_THAT(printedAt("read-only-1-lock"), HasSubstr("Enter personal passcode"));
  EXPECT_THAT(printedAt("read-only-1-lock"), Not(HasSubstr("VelmSecurityKeyViewController")));
  EXPECT_THAT(printedAt("read-only-2-home"), HasSubstr("POEM"));
}

// A full phone at sign-in (no file can grow): the keychain takes no token, yet the session holds
// for the run, so the verification code opens it rather than timing out.
TEST_F(StoragelessPhoneWalkTest, AFullPhoneKeepsTheSessionOfItsSignInForTheRun) {
  const std::string email = "full-phone@example.org", password = "Secret#12";
  enrolThroughTheServer(email, password);
  programShellSetup = "ulimit -f 0";
  std::vector<std::string> script = {"wait-for This phone cannot keep your study data", "alert OK"};
  auto signIn = firstStart(email, password);
  signIn.erase(std::find(signIn.begin(), signIn.end(), "wait-for Enable personal passcode") + 1, signIn.end());
  script.insert(script.end(), signIn.begin(), signIn.end());
  script.push_back("screen");
  // No picture: the limit keeps it from being written too.
  ASSERT_EQ(walk(lines(script)), 0) << output;
  EXPECT_THAT(output, Not(HasSubstr("Request is taking longer")));
  EXPECT_THAT(screenAfter("screen"), HasSubstr("Enable personal passcode"));
  EXPECT_THAT(server->console(), HasSubstr("POST /api/otp/verifyOtp 200"));
}

}  // namespace
}  // namespace e2e
