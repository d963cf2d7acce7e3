// The body map's Keep whose reply was lost, the area's record or its gallery copy, then the
// session ends, by each road a session ends (the side menu's Logout after a restart, the lock's
// Sign out and "Forgot your passcode?", a sign-in on another phone, a session the server let
// expire), and the participant, signed in again, keeps the same photograph of the same area: each
// half goes under the key it had, so the server holds one area and one gallery copy. The notice
// over the sign-in screen names the half the server may lack: one whose answer never came may
// have been saved; one refused as the session ended was not.
#include <gmock/gmock.h>

#include <optional>

#include "tests/e2e/body_map_keeps.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

const FailedCall areaLost{Fault::replyLost, "POST", "images/save-affected-image", 1};
const FailedCall galleryCopyLost{Fault::replyLost, "POST", "affectedAreaImage/saveAffectedAreaImage", 1};

constexpr const char* sessionExpired = "Your session has expired. Please log in again.";

// The Keep sent, and the alert of its lost reply kept as a picture and left up.
const std::vector<std::string> keptAndLost =
    joined({toBodyMap, rightThighKept, {"wait-for [Retry] 30", "snapshot-fault"}});

// Signed in again, the same photograph of the same area kept once more, to the gallery's month.
std::vector<std::string> keptAgainAfter(const std::vector<std::string>& signIn) {
  return joined({signIn, toBodyMap, rightThighKept, confirmedThenTheGallery});
}

const std::vector<std::string> signedInAgain =
    LostReplyRoadsTest::signInAgainCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password);

// From the alert of the lost reply to the sign-in screen by the lock's `button`, the notice kept
// as a picture, then the sign-in, where the passcode the lock forgot is chosen anew.
std::vector<std::string> byTheLock(const std::string& button) {
  return keptAgainAfter(
      joined({{"background 600", "wait-for Enter personal passcode", "tap " + button, "wait-for Signed out",
               "snapshot-notice", "alert OK", "wait-for #logInButton"},
              LostReplyRoadsTest::signInCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password)}));
}

// The server's `words` that the session has ended, the notice kept as a picture, then the sign-in.
std::vector<std::string> toldEnded(const std::string& words) {
  return {"wait-for " + words + " 30", "snapshot-notice", "alert OK", "wait-for #logInButton"};
}

// The session ended on the server while the area's reply was lost. The alert's Retry is the same
// call under the same key, which the server answers as it answered the first, session or none, so
// the area is acknowledged; the gallery copy after it meets the ended session.
std::vector<std::string> areaRetriedAfterTheEnd(const std::string& words) {
  return keptAgainAfter(joined({{"alert Retry"}, toldEnded(words), signedInAgain}));
}

// The same while the gallery copy's reply was lost: its Retry is answered from its key and the
// Keep is whole; the calendar's read after it meets the ended session.
std::vector<std::string> galleryCopyRetriedAfterTheEnd(const std::string& words) {
  return keptAgainAfter(joined({{"alert Retry", "wait-for Image saved successfully 30", "alert OK", "tap #backBtn",
                                 "wait-for NEXT", "tap Calendar"},
                                toldEnded(words), signedInAgain}));
}

void signInElsewhereMeanwhile(LostReplyRoadsTest& test) {
  EXPECT_TRUE(test.signInElsewhere(LostReplyRoadsTest::email, LostReplyRoadsTest::password));
}

void expireTheSessionMeanwhile(LostReplyRoadsTest& test) {
  study_server::Database database(test.folder / "server" / "study.sqlite3");
  database.run("DELETE FROM sessions");
}

// One area and one gallery copy; where the session's end was told, the notice says `notice`
// (nothing of the photograph when none) and never that the photograph was not saved.
std::function<void(const LostReplyRoadsTest&)> storedOnce(std::optional<std::string> notice, bool told = true) {
  return [notice, told](const LostReplyRoadsTest& test) {
    EXPECT_THAT(test.shownAtFault(), HasSubstr("Please check network connection"));
    if (told) {
      const std::string shown = test.shownAt("notice");
      EXPECT_THAT(shown, HasSubstr("LoginViewController"));
      EXPECT_THAT(shown, Not(HasSubstr("Your photograph of 'Front right thigh' was not saved.")));
      if (notice) {
        EXPECT_THAT(shown, HasSubstr(*notice));
      } else {
        EXPECT_THAT(shown, Not(HasSubstr("Front right thigh")));
      }
    }
    oneOfEach(test);
  };
}

std::vector<Road> sessionEndRoads() {
  const std::string areaInDoubt = "Your photograph of 'Front right thigh' may not have been saved.";
  const std::string copyInDoubt = "Your gallery copy of the photograph of 'Front right thigh' may not have been saved.";
  const std::string copyRefused = "Your gallery copy of the photograph of 'Front right thigh' was not saved.";
  // The program ends with the alert up; started again, the participant logs out from the side
  // menu and signs in again.
  const std::vector<std::string> logoutAfterARestart = keptAgainAfter(
      joined({{"wait-for-gone Loading", "tap #sideMenuBtn", "wait-for #sideTableView", "tap Logout",
               "wait-for #emailAddressTextField"},
              signedInAgain}));
  return {
      {"AreaLostThenLogoutAfterARestart", Start::enrolled, areaLost, keptAndLost, logoutAfterARestart,
       storedOnce(std::nullopt, false)},
      {"AreaLostThenTheLocksSignOut", Start::enrolled, areaLost, joined({keptAndLost, byTheLock("Sign out")}), {},
       storedOnce(areaInDoubt)},
      {"AreaLostThenForgotPasscode", Start::enrolled, areaLost,
       joined({keptAndLost, byTheLock("Forgot your passcode?")}), {}, storedOnce(areaInDoubt)},
      {"AreaLostThenASignInElsewhere", Start::enrolled, areaLost,
       joined({keptAndLost, areaRetriedAfterTheEnd(sessionEndedElsewhere)}), {}, storedOnce(copyRefused), nullptr,
       nullptr, {}, signInElsewhereMeanwhile},
      {"AreaLostThenAnExpiredSession", Start::enrolled, areaLost,
       joined({keptAndLost, areaRetriedAfterTheEnd(sessionExpired)}), {}, storedOnce(copyRefused), nullptr, nullptr,
       {}, expireTheSessionMeanwhile},
      {"GalleryCopyLostThenLogoutAfterARestart", Start::enrolled, galleryCopyLost, keptAndLost, logoutAfterARestart,
       storedOnce(std::nullopt, false)},
      {"GalleryCopyLostThenTheLocksSignOut", Start::enrolled, galleryCopyLost,
       joined({keptAndLost, byTheLock("Sign out")}), {}, storedOnce(copyInDoubt)},
      {"GalleryCopyLostThenForgotPasscode", Start::enrolled, galleryCopyLost,
       joined({keptAndLost, byTheLock("Forgot your passcode?")}), {}, storedOnce(copyInDoubt)},
      {"GalleryCopyLostThenASignInElsewhere", Start::enrolled, galleryCopyLost,
       joined({keptAndLost, galleryCopyRetriedAfterTheEnd(sessionEndedElsewhere)}), {}, storedOnce(std::nullopt),
       nullptr, nullptr, {}, signInElsewhereMeanwhile},
      {"GalleryCopyLostThenAnExpiredSession", Start::enrolled, galleryCopyLost,
       joined({keptAndLost, galleryCopyRetriedAfterTheEnd(sessionExpired)}), {}, storedOnce(std::nullopt), nullptr,
       nullptr, {}, expireTheSessionMeanwhile},
  };
}

INSTANTIATE_TEST_SUITE_P(BodyMapSessionEnds, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(sessionEndRoads())), roadName);

}  // namespace
}  // namespace e2e
