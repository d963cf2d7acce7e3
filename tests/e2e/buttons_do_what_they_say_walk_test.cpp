// Every button does what it says, and no alert holds the participant: a gallery copy in doubt while
// the gallery's reads fail closes with OK and the rest of the app is reached; the photograph hub's
// Retry reads again; a held camera photograph is offered naming its area in the camera's words; a
// registration in doubt is signed in to, not refused, after another person's registration between.
#include <gmock/gmock.h>

#include "tests/e2e/body_map_keeps.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* galleryCopySave = "affectedAreaImage/saveAffectedAreaImage";
constexpr const char* galleryMonthsRead = "affectedAreaImage/getImageMonthsAndStatusForQir";
constexpr const char* hubRead = "qir/surveyImage/getAllImages";

std::vector<Road> buttonRoads() {
  using T = const LostReplyRoadsTest&;
  // The copy's call dropped and every read of the gallery failing: Retry reads and is told again;
  // OK closes the alert, and the tab bar and the side menu reach the rest of the app.
  Road galleryCopy{
      "GalleryCopyInDoubtWhileReadsFailLetsTheParticipantGo", Start::enrolled,
      {Fault::dropped, "POST", galleryCopySave, 1},
      joined({toBodyMap, rightThighKept,
              {"wait-for [Retry] 30", "snapshot-fault", "alert Retry", "wait-for [Retry] 30", "snapshot-again",
               "alert OK", "wait-for-gone [Retry]", "tap #backBtn", "wait-for [Home]", "tap Home", "wait-for Apple health", "alert NO", "wait-for POEM",
               "tap #sideMenuBtn", "wait-for Medications", "tap Medications", "wait-for MedTakenViewController",
               "snapshot-end"}}),
      {},
      [](T test) {
        EXPECT_THAT(test.shownAtFault(),
                    HasSubstr("Your gallery copy of the photograph of 'Front right thigh' may have been saved"));
        EXPECT_THAT(test.shownAtFault(), HasSubstr("[OK] [Retry]"));
        EXPECT_THAT(test.shownAt("again"), HasSubstr("[OK] [Retry]"));
        EXPECT_GE(callsMade(test, "GET", galleryMonthsRead), 1u) << "Retry read the gallery";
        EXPECT_THAT(test.shownAtEnd(), HasSubstr("MedTakenViewController"));
        EXPECT_EQ(test.records("affectedImage").size(), 1u);
        EXPECT_TRUE(test.records("galleryImage").empty()) << "the dropped copy was never sent again unread";
      },
      [](LostReplyRoadsTest& test) { test.failingGateway().fail("GET", galleryMonthsRead, 100, 502); }};
  // The hub's read fails once: its Retry reads again, and the rows it brings open their sections.
  Road hub{"PhotographHubRetryReadsAgain", Start::enrolled, {Fault::none, "", ""},
           {"tap Photographs", "wait-for [Retry] 30", "snapshot-fault", "alert Retry", "wait-for-gone [Retry]",
            "wait-for-gone Loading", "tap Full Body", "wait-for Front of your body 30", "snapshot-end"},
           {},
           [](T test) {
             EXPECT_THAT(test.shownAtFault(), HasSubstr("[OK] [Retry]"));
             EXPECT_GE(callsMade(test, "POST", hubRead), 2u) << "the failed read, then Retry's";
             EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("PhotographViewController \"")));
           },
           [](LostReplyRoadsTest& test) { test.failingGateway().fail("POST", hubRead, 1, 502); }};
  // A camera photograph's area whose reply was lost, the program ending at its question: the next
  // start names it, and the body map offers it again naming its area, with the camera's choices.
  Road held{"HeldCameraPhotographOfferedByItsArea", Start::enrolled,
            {Fault::replyLost, "POST", "images/save-affected-image", 1},
            joined({toBodyMap, bodyMapPhotograph("#rightthighBtn"),
                    {"alert Keep (Save to Gallery)", "wait-for [Don't Send] 30", "snapshot-fault"}}),
            joined({areaLeftBehindNamed, toBodyMap,
                    {"wait-for from the camera is not kept yet 30", "snapshot-held", "alert Keep (Save to Gallery)",
                     "wait-for [Don't Send] 30", "alert Don't Send", "wait-for " + areaLeftConfirmation + " 30",
                     "snapshot-end", "alert OK"}}),
            [](T test) {
              const std::string held = test.shownAt("held");
              EXPECT_THAT(held, HasSubstr("Your photograph of 'Front right thigh' from the camera is not kept yet"));
              EXPECT_THAT(held, HasSubstr("[Keep and start adverse event.]"));
              EXPECT_THAT(held, Not(HasSubstr("Keep and start Side Effect")));
              EXPECT_EQ(test.records("affectedImage").size(), 1u) << "the lost reply's area, never sent again";
              EXPECT_EQ(test.records("galleryImage").size(), 1u);
            }};
  held.restartEndsAtThePasscode = true;
  // Robin's registration reply lost; Ben registers on the phone between and leaves at the code;
  // Robin's address again is signed in to first, never "already exists".
  Road interleaved{
      "RegistrationInDoubtAfterAnotherPersonsBetween", Start::newcomer, {Fault::replyLost, "POST", "qir/registerUser", 1},
      joined({registrationFormSent("Newman"), okAlert,
              {"scroll #scrollView bottom", "tap #logInButton", "wait-for-gone #firstNameTextField"},
              registrationFormSent("Beta", "ben@example.org", "Ben"),
              {"wait-for Email code to 30", "snapshot-ben", "tap #backBtn", "wait-for #firstNameTextField",
               "scroll #scrollView bottom", "tap #logInButton", "wait-for-gone #firstNameTextField"},
              registrationFormSent("Newman"), {"wait-for robin@example.org 30", "snapshot-end"}}),
      {},
      [](T test) {
        EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 2);
        EXPECT_EQ(test.output.find("already exists"), std::string::npos);
        EXPECT_EQ(callsMade(test, "POST", "qir/registerUser"), 2u) << "Robin's once, Ben's once";
        EXPECT_THAT(test.shownAtEnd(), HasSubstr("ReceiveVerificationCodeViewController"));
        EXPECT_THAT(test.shownAtEnd(), HasSubstr("UILabel \"robin@example.org\"")) << "Robin's account, signed in to";
      }};
  return onBothBackEnds({galleryCopy, hub, held, interleaved});
}

INSTANTIATE_TEST_SUITE_P(ButtonsDoWhatTheySay, LostReplyRoadsTest, testing::ValuesIn(buttonRoads()), roadName);

}  // namespace
}  // namespace e2e
