// The body map's Keep whose reply was lost, the area's record or its gallery copy, then the
// session ends, by each road a session ends (the side menu's Logout after a restart, the lock's
// Sign out and "Forgot your passcode?", a sign-in on another phone, a session the server let
// expire), and the participant, signed in again, keeps the same photograph of the same area. An
// area whose reply was lost goes again only on the participant's word (no list of the back end's
// shows areas), and here they leave it; a gallery copy whose reply was lost goes again only where
// a read of the gallery shows it missing. So the server holds one area and one gallery copy, with
// the study's keys or without. The notice over
// the sign-in screen names the halves the server may lack: one whose answer never came may have
// been saved, unless the participant left it by Don't Send (its end, named no more); one refused as
// the session ended, or never sent, was not.
#include <gmock/gmock.h>

#include <string>
#include <vector>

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
    joined({toBodyMap, rightThighKept, {"wait-for may have been saved 30", "snapshot-fault"}});

// Which half's reply was lost: an area in doubt is asked about on every Keep of it.
enum class Lost { area, galleryCopy };

// Signed in again, the same photograph of the same area kept once more, to the gallery's month;
// an area in doubt asked about and left.
std::vector<std::string> keptAgainAfter(const std::vector<std::string>& signIn, Lost lost) {
  return joined({signIn, toBodyMap, rightThighKept,
                 lost == Lost::area ? areaLeftThenTheGallery : keptWholeThenTheGallery});
}

const std::vector<std::string> signedInAgain =
    LostReplyRoadsTest::signInAgainCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password);

// From the alert of the lost reply to the sign-in screen by the lock's `button`, the notice kept
// as a picture, then the sign-in, where the passcode the lock forgot is chosen anew.
std::vector<std::string> byTheLock(const std::string& button, Lost lost) {
  return keptAgainAfter(
      joined({{"background 600", "wait-for Enter personal passcode", "tap " + button, "wait-for Signed out",
               "snapshot-notice", "alert OK", "wait-for #logInButton"},
              LostReplyRoadsTest::signInCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password)}),
      lost);
}

// The server's `words` that the session has ended, the notice kept as a picture, then the sign-in.
std::vector<std::string> toldEnded(const std::string& words) {
  return {"wait-for " + words + " 30", "snapshot-notice", "alert OK", "wait-for #logInButton"};
}

// The session ended on the server while a half's reply was lost. The alert's answer meets the
// ended session: the gallery copy, which follows an area the participant left in doubt, or the
// read of the gallery that comes before a copy in doubt goes again.
std::vector<std::string> retriedAfterTheEnd(const std::string& words, Lost lost) {
  const std::string answer = lost == Lost::area ? "alert Don't Send" : "alert Retry";
  return keptAgainAfter(joined({{answer}, toldEnded(words), signedInAgain}), lost);
}

void signInElsewhereMeanwhile(LostReplyRoadsTest& test) {
  EXPECT_TRUE(test.signInElsewhere(LostReplyRoadsTest::email, LostReplyRoadsTest::password));
}

void expireTheSessionMeanwhile(LostReplyRoadsTest& test) {
  study_server::Database database(test.folder / "server" / "study.sqlite3");
  database.run("DELETE FROM sessions");
}

// One area and one gallery copy; where the session's end was told, the notice says each of
// `notices`, none of `unnamed`, and never that the photograph was not saved. The fault said the
// half may have been saved, never that it failed; the Keep was confirmed as its halves stand.
std::function<void(const LostReplyRoadsTest&)> storedOnce(Lost lost, std::vector<std::string> notices,
                                                          bool told = true, std::vector<std::string> unnamed = {}) {
  return [lost, notices, told, unnamed](const LostReplyRoadsTest& test) {
    EXPECT_THAT(test.shownAtFault(), HasSubstr("may have been saved"));
    EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("Please check network connection")));
    if (told) {
      const std::string shown = test.shownAt("notice");
      EXPECT_THAT(shown, HasSubstr("LoginViewController"));
      EXPECT_THAT(shown, Not(HasSubstr("Your photograph of 'Front right thigh' was not saved.")));
      for (const std::string& notice : notices) EXPECT_THAT(shown, HasSubstr(notice));
      for (const std::string& notice : unnamed) EXPECT_THAT(shown, Not(HasSubstr(notice))) << "named after its end";
    }
    oneOfEach(test, lost == Lost::area ? areaLeftConfirmation : "Image saved successfully");
  };
}

// After a restart, the library photograph's half is named as one that can be kept again (the
// area asked about, the copy read for), never as one to take anew: a new photograph would be
// another area. Following those words, the server holds one of each.
std::function<void(const LostReplyRoadsTest&)> namedAsKeptAgain(Lost lost) {
  return [lost](const LostReplyRoadsTest& test) {
    storedOnce(lost, {}, false)(test);
    const std::string named = test.shownAt("named");
    EXPECT_THAT(named, HasSubstr("The app closed before a reply came"));
    EXPECT_THAT(named, HasSubstr("keep the same photograph of the same area again"));
    EXPECT_THAT(named, HasSubstr(lost == Lost::area ? "choose Send Again" : "looks in the gallery first"));
    EXPECT_THAT(named, Not(HasSubstr("take a new photograph")));
  };
}

std::vector<Road> sessionEndRoads() {
  const std::string areaInDoubt = "Your photograph of 'Front right thigh' may have been saved.";
  const std::string copyInDoubt = "Your gallery copy of the photograph of 'Front right thigh' may have been saved.";
  // Never sent, or refused as the session ended.
  const std::string copyNotSent = "Your gallery copy of the photograph of 'Front right thigh' was not saved.";
  // The program ends with the alert up; started again, the half in doubt is named and left, and the
  // participant logs out from the side menu and signs in again.
  const auto logoutAfterARestart = [](Lost lost) {
    return keptAgainAfter(joined({leftBehindNamed(lost == Lost::area ? "photograph" : "gallery copy of the photograph"),
                                  {"wait-for-gone Loading", "tap #sideMenuBtn", "wait-for #sideTableView",
                                   "tap Logout", "wait-for #emailAddressTextField"},
                                  signedInAgain}),
                          lost);
  };
  constexpr Lost area = Lost::area;
  constexpr Lost copy = Lost::galleryCopy;
  return {
      {"AreaLostThenLogoutAfterARestart", Start::enrolled, areaLost, keptAndLost, logoutAfterARestart(area),
       namedAsKeptAgain(area), nullptr, nullptr, {}, nullptr, 0, true},
      {"AreaLostThenTheLocksSignOut", Start::enrolled, areaLost, joined({keptAndLost, byTheLock("Sign out", area)}),
       {}, storedOnce(area, {areaInDoubt, copyNotSent})},
      {"AreaLostThenForgotPasscode", Start::enrolled, areaLost,
       joined({keptAndLost, byTheLock("Forgot your passcode?", area)}), {}, storedOnce(area, {areaInDoubt, copyNotSent})},
      {"AreaLostThenASignInElsewhere", Start::enrolled, areaLost,
       joined({keptAndLost, retriedAfterTheEnd(sessionEndedElsewhere, area)}), {},
       storedOnce(area, {copyNotSent}, true, {areaInDoubt}), nullptr, nullptr, {}, signInElsewhereMeanwhile},
      {"AreaLostThenAnExpiredSession", Start::enrolled, areaLost,
       joined({keptAndLost, retriedAfterTheEnd(sessionExpired, area)}), {},
       storedOnce(area, {copyNotSent}, true, {areaInDoubt}), nullptr, nullptr, {}, expireTheSessionMeanwhile},
      {"GalleryCopyLostThenLogoutAfterARestart", Start::enrolled, galleryCopyLost, keptAndLost,
       logoutAfterARestart(copy), namedAsKeptAgain(copy), nullptr, nullptr, {}, nullptr, 0, true},
      {"GalleryCopyLostThenTheLocksSignOut", Start::enrolled, galleryCopyLost,
       joined({keptAndLost, byTheLock("Sign out", copy)}), {}, storedOnce(copy, {copyInDoubt})},
      {"GalleryCopyLostThenForgotPasscode", Start::enrolled, galleryCopyLost,
       joined({keptAndLost, byTheLock("Forgot your passcode?", copy)}), {}, storedOnce(copy, {copyInDoubt})},
      {"GalleryCopyLostThenASignInElsewhere", Start::enrolled, galleryCopyLost,
       joined({keptAndLost, retriedAfterTheEnd(sessionEndedElsewhere, copy)}), {}, storedOnce(copy, {copyInDoubt}),
       nullptr, nullptr, {}, signInElsewhereMeanwhile},
      {"GalleryCopyLostThenAnExpiredSession", Start::enrolled, galleryCopyLost,
       joined({keptAndLost, retriedAfterTheEnd(sessionExpired, copy)}), {}, storedOnce(copy, {copyInDoubt}), nullptr,
       nullptr, {}, expireTheSessionMeanwhile},
  };
}

INSTANTIATE_TEST_SUITE_P(BodyMapSessionEnds, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(sessionEndRoads())), roadName);

}  // namespace
}  // namespace e2e
