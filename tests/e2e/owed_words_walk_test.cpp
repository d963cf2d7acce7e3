// What the phone owes the participant about a thing they gave leaves only once they have seen it:
// a start that ends at the passcode lock, a program ended before OK, the lock's "Forgot your
// passcode?" and another participant's sign-in all leave it owed to its owner, and a reply that
// comes after its screen has gone still settles its thing. Each walk runs against our server and
// as the study's own back end answers, and reads what the server stored.
#include <gmock/gmock.h>

#include "tests/e2e/body_map_keeps.h"
#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/kill_points.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* noteSave = "userTextDiary/saveUserTextDiary";
constexpr const char* appointmentSave = "appointment/saveAppointment";
constexpr const char* otherEmail = "omar@example.org";
constexpr const char* otherPassword = "Secret#O7";

class OwedWordsWalkTest : public LostReplyRoadsTest {
 protected:
  // The lock opened with the passcode, to what the start shows first.
  static std::vector<std::string> unlocked() {
    return {"wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode), "tap #submitBtn"};
  }
  // The owner's sign-in, where home tells `told` before it asks about health data.
  static std::vector<std::string> signInToldFirst(const std::vector<std::string>& told) {
    std::vector<std::string> script = signInCommands(email, password);
    script.insert(std::find(script.begin(), script.end(), "wait-for Apple health"), told.begin(), told.end());
    return script;
  }
  // The program ended at its next change to a file once the picture `arming` is taken: the walk's
  // settings that do it, to put back after.
  std::vector<std::string> killedAfter(const std::string& arming) {
    const std::vector<std::string> settings = programSettings;
    programSettings = killAtFileChange(VELM_KILL_AT_FILE_CHANGE, folder / "kill-points.log", arming, 1);
    programSettings.insert(programSettings.end(), settings.begin(), settings.end());
    return settings;
  }
};

// A note whose reply was lost, the program killed with its alert up: the next start only reaches the
// lock and ends there; the one after names the note and ends before OK; the next names it again,
// and once seen it is named no more. The Text Notes list then tells it saved.
TEST_P(OwedWordsWalkTest, ANamingOutlivesAStartThatEndsAtTheLockAndOneThatEndsBeforeOK) {
  gateway->loseReply("POST", noteSave, 1);
  readFailsAfterSubmit(noteSave, notesRead)(*this);
  const auto settings = killedAfter("note-kill-armed");
  EXPECT_NE(walk(scriptOf({}, joined({firstStart(email, password), toTextNotes,
                                      textNoteSent("After lunch", "Hands itchy"),
                                      {"wait-for may have been saved 30", snapshot("note-kill-armed"),
                                       snapshot("note-killed"), "wait-for NEVER SHOWN 30"}}))),
            0);
  programSettings = settings;
  ASSERT_FALSE(killPointsIn(folder / "kill-points.log").empty()) << "the program was killed at a change to its files";

  EXPECT_EQ(walk(scriptOf({}, {"wait-for Enter personal passcode", "snapshot-lock"})), 0) << whereItStopped();
  EXPECT_THAT(shownAt("lock"), HasSubstr("SetPasscodeViewController"));
  EXPECT_EQ(walk(scriptOf({}, joined({unlocked(), {"wait-for The app closed before a reply came 30", "snapshot-seen"}}))),
            0)
      << whereItStopped();
  const std::string seenBeforeTheEnd = shownAt("seen");
  EXPECT_EQ(walk(scriptOf({}, joined({unlocked(),
                                      {"wait-for The app closed before a reply came 30", "snapshot-named", "alert OK",
                                       "wait-for Apple health", "alert NO", "wait-for POEM"},
                                      toTextNotes,
                                      {"wait-for Your note 'After lunch' is saved. 30", "snapshot-told", "alert OK",
                                       "wait-for After lunch", "wait-for-gone Loading"}}))),
            0)
      << whereItStopped();
  const std::string named = shownAt("named");
  EXPECT_THAT(shownAt("told"), HasSubstr("MyDiaryViewController"));
  EXPECT_EQ(walk(scriptOf({}, joined({secondStart(), toTextNotes, {"wait-for After lunch", "wait-for-gone Loading",
                                                                   "snapshot-end"}}))),
            0)
      << whereItStopped();
  for (const std::string& shown : {seenBeforeTheEnd, named}) {
    EXPECT_THAT(shown, HasSubstr("Your note 'After lunch' may have been saved"));
    EXPECT_THAT(shown, HasSubstr("HomeViewController"));
  }
  EXPECT_THAT(shownAt("end"), Not(HasSubstr("may have been saved"))) << "named no more once seen";
  expectEachStoredAndListed(*this, "textNote", {"After lunch"});
  EXPECT_EQ(callsMade(*this, "POST", noteSave), 1u) << "nothing sent again unasked";
}

// A camera photograph's area whose reply was lost, the program killed at its question: a start that
// ends at the lock leaves its naming owed and the area in doubt; the next names it, and the body map
// offers the held photograph again, so its gallery copy is made and the area stored once.
TEST_P(OwedWordsWalkTest, AnAreasNamingOutlivesAStartThatEndsAtTheLockAndItsCopyIsMade) {
  gateway->loseReply("POST", "images/save-affected-image", 1);
  const auto settings = killedAfter("area-kill-armed");
  // The question's Don't Send is the kill's moment: its first change to a file never happens.
  EXPECT_NE(walk(scriptOf({}, joined({firstStart(email, password), toBodyMap, bodyMapPhotograph("#rightthighBtn"),
                                      {"alert Keep (Save to Gallery)", "wait-for [Don't Send] 30",
                                       snapshot("area-kill-armed"), "alert Don't Send", "wait-for NEVER SHOWN 30"}}))),
            0);
  programSettings = settings;
  ASSERT_FALSE(killPointsIn(folder / "kill-points.log").empty()) << "the program was killed at a change to its files";

  EXPECT_EQ(walk(scriptOf({}, {"wait-for Enter personal passcode", "snapshot-lock"})), 0) << whereItStopped();
  EXPECT_THAT(shownAt("lock"), HasSubstr("SetPasscodeViewController"));
  EXPECT_EQ(walk(scriptOf({}, joined({unlocked(),
                                      {"wait-for may have been saved 30", "snapshot-named", "alert OK",
                                       "wait-for Apple health", "alert NO", "wait-for POEM"},
                                      toBodyMap,
                                      {"wait-for Keep (Save to Gallery)", "alert Keep (Save to Gallery)",
                                       "wait-for [Don't Send] 30", "alert Don't Send",
                                       "wait-for " + areaLeftConfirmation + " 30", "alert OK"}}))),
            0)
      << whereItStopped();
  EXPECT_THAT(shownAt("named"), HasSubstr("Your photograph of 'Front right thigh' may have been saved"));
  EXPECT_THAT(shownAt("named"), HasSubstr("open the Body Map to keep it again"));
  EXPECT_EQ(records("affectedImage").size(), 1u) << "the lost reply's area, never sent again";
  EXPECT_EQ(records("galleryImage").size(), 1u) << "its copy, made once its naming was seen";
  EXPECT_EQ(callsMade(*this, "POST", "images/save-affected-image"), 1u);
}

// A note a list read settled, its words on screen when the program ended: the lock's "Forgot your
// passcode?" and another participant's session leave them owed to the note's owner, told at their
// next sign-in; the other participant hears nothing of it.
TEST_P(OwedWordsWalkTest, SettledWordsOutliveForgotPasscodeAndAnotherParticipant) {
  enrolThroughTheServer(otherEmail, otherPassword, "Omar", "Other");
  gateway->loseReply("POST", noteSave, 1);
  readFailsAfterSubmit(noteSave, notesRead)(*this);
  EXPECT_EQ(walk(scriptOf({}, joined({firstStart(email, password), toTextNotes,
                                      textNoteSent("After lunch", "Hands itchy"),
                                      {"wait-for may have been saved 30", "alert OK", "tap #backBtn",
                                       "wait-for #addVoiceNoteBtn", "tap Text Notes",
                                       "wait-for Your note 'After lunch' is saved. 30", "snapshot-told"}}))),
            0)
      << whereItStopped();
  const std::string toldOnTheList = shownAt("told");
  EXPECT_EQ(walk(scriptOf({}, joined({{"wait-for Enter personal passcode", "tap Forgot your passcode?",
                                       "wait-for #logInButton"},
                                      signInCommands(otherEmail, otherPassword),
                                      {"wait-for-gone Loading", "snapshot-other"}, logoutFromTheSideMenu,
                                      {"wait-for #emailAddressTextField"}}))),
            0)
      << whereItStopped();
  const std::string others = shownAt("other");
  EXPECT_EQ(walk(scriptOf({}, signInToldFirst({"wait-for Your note 'After lunch' is saved. 30", "snapshot-end",
                                                "alert OK"}))),
            0)
      << whereItStopped();
  EXPECT_THAT(toldOnTheList, HasSubstr("MyDiaryViewController"));
  EXPECT_THAT(others, Not(HasSubstr("After lunch"))) << "nothing of another's";
  EXPECT_THAT(shownAt("end"), HasSubstr("HomeViewController"));
  expectEachStoredAndListed(*this, "textNote", {"After lunch"});
  EXPECT_EQ(count("SELECT COUNT(*) FROM records WHERE kind = 'textNote' AND user_id = 2"), 0);
}

// An appointment's edit in doubt as the lock's "Forgot your passcode?" ends the session, named
// there: another participant's session hears nothing of it, and once the owner signs in again
// the calendar's read tells it saved; nothing is sent again.
TEST_P(OwedWordsWalkTest, AnEditInDoubtAtForgotPasscodeIsToldToItsOwnerAfterAnotherParticipant) {
  enrolThroughTheServer(otherEmail, otherPassword, "Omar", "Other");
  gateway->loseReply("POST", appointmentSave, 2);
  readFailsAfterSubmit(appointmentSave, appointmentsRead, 2)(*this);
  EXPECT_EQ(walk(scriptOf({}, joined({firstStart(email, password), skinCheckCreatedThenEdited,
                                      {"wait-for may have been saved 30", "alert OK", "background 600",
                                       "wait-for Enter personal passcode", "tap Forgot your passcode?",
                                       "wait-for Signed out", "snapshot-named", "alert OK", "wait-for #logInButton"},
                                      signInCommands(otherEmail, otherPassword),
                                      {"wait-for-gone Loading", "snapshot-other"}, logoutFromTheSideMenu,
                                      {"wait-for #emailAddressTextField"}}))),
            0)
      << whereItStopped();
  EXPECT_THAT(shownAt("named"), HasSubstr("Your appointment 'Skin check, at the clinic' may have been saved."));
  EXPECT_THAT(shownAt("other"), Not(HasSubstr("Skin check"))) << "nothing of another's";
  EXPECT_EQ(walk(scriptOf({}, joined({signInCommands(email, password),
                                      {"tap Calendar", "wait-for Your appointment 'Skin check, at the clinic' on 30",
                                       "snapshot-told", "alert OK", "wait-for Skin check, at the clinic",
                                       "wait-for-gone Loading", "snapshot-end"}}))),
            0)
      << whereItStopped();
  EXPECT_THAT(shownAt("told"), HasSubstr("is saved."));
  expectEachStoredAndListed(*this, "appointment", {"Skin check, at the clinic"});
  EXPECT_EQ(callsMade(*this, "POST", appointmentSave), 2u) << "the edit once";
}

// The same edit, the program killed at the first change to its files after the OK on the sign-in
// screen's words: what the OK crossed out may not be written, so the owner's next sign-in names
// the edit once, and the calendar tells it saved; one edit stored, sent once.
TEST_P(OwedWordsWalkTest, AKillAtTheOKOnTheSignInScreensWordsLeavesTheEditNamedOnce) {
  gateway->loseReply("POST", appointmentSave, 2);
  readFailsAfterSubmit(appointmentSave, appointmentsRead, 2)(*this);
  const auto settings = killedAfter("edit-kill-armed");
  EXPECT_NE(walk(scriptOf({}, joined({firstStart(email, password), skinCheckCreatedThenEdited,
                                      {"wait-for may have been saved 30", "alert OK", "background 600",
                                       "wait-for Enter personal passcode", "tap Forgot your passcode?",
                                       "wait-for Signed out", snapshot("edit-kill-armed"), "alert OK",
                                       "wait-for NEVER SHOWN 30"}}))),
            0);
  programSettings = settings;
  ASSERT_FALSE(killPointsIn(folder / "kill-points.log").empty()) << "the program was killed at a change to its files";
  const std::vector<std::string> named = {"wait-for Your appointment 'Skin check, at the clinic' may have been saved 30",
                                          "snapshot-named", "alert OK"};
  EXPECT_EQ(walk(scriptOf({}, joined({signInToldFirst(named),
                                      {"tap Calendar", "wait-for Your appointment 'Skin check, at the clinic' on 30",
                                       "alert OK", "wait-for Skin check, at the clinic", "wait-for-gone Loading",
                                       "snapshot-end"}}))),
            0)
      << whereItStopped();
  EXPECT_THAT(shownAtEnd(), Not(HasSubstr("may have been saved"))) << "named once";
  expectEachStoredAndListed(*this, "appointment", {"Skin check, at the clinic"});
  EXPECT_EQ(callsMade(*this, "POST", appointmentSave), 2u) << "the edit once";
}

// A survey answer's step still out as the lock's Sign out ends the session: its reply, accepted
// after the survey has gone, settles it. The owner's next sign-in tells it saved on home, and the
// survey goes on from the next question with nothing more to tell.
TEST_P(OwedWordsWalkTest, AReplyAfterTheLocksSignOutSettlesItsThing) {
  programSettings.push_back("VELM_REQUEST_TIMEOUT=60");
  gateway->answerOnceCalled("POST", "qir/survey/answer-save", 2, "POST", "logout");
  const std::string w1Saved = "Your answer to 'Demo item W1: How has your skin felt this week?' is saved.";
  EXPECT_EQ(walk(scriptOf({}, joined({firstStart(email, password),
                                      {"tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn",
                                       "background 600", "wait-for Enter personal passcode", "tap Sign out",
                                       "wait-for Signed out", "snapshot-signed-out", "alert OK",
                                       "wait-for #logInButton"},
                                      signInToldFirst({"wait-for " + w1Saved + " 30", "snapshot-told", "alert OK"}),
                                      {"tap POEM", "wait-for Demo item W2", "wait-for-gone Loading", "snapshot-end"}}))),
            0)
      << whereItStopped();
  EXPECT_THAT(shownAt("signed-out"), HasSubstr("may have been saved"));
  EXPECT_THAT(shownAt("told"), HasSubstr("HomeViewController"));
  EXPECT_THAT(shownAt("end"), Not(HasSubstr("is saved"))) << "told once";
  const auto stored = answers("survey");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.at(0).description, "Better");
  EXPECT_THAT(shownAt("end"), HasSubstr("Question 2 of 8"));
}

std::vector<Road> backEnds() { return {{"Owed", Start::enrolled, {Fault::none, "", "", 0}, {}, {}, nullptr}}; }

INSTANTIATE_TEST_SUITE_P(OwedWords, OwedWordsWalkTest, testing::ValuesIn(onBothBackEnds(backEnds())), roadName);

}  // namespace
}  // namespace e2e
