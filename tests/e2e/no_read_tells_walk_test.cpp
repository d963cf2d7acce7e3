// Where a read cannot tell, the participant decides; what a read tells, they hear where they see
// it. Thirty-three notes with the same words stored, a 34th dropped: the list read after it holds
// 33 such notes, more than the phone keeps of the list before, so it asks [Don't Send] [Send
// Again] and never says that it sends only what the study lacks; an appointment and a photo-diary
// entry likewise, and left, each is told to be sent by its form's own button. A note
// settled while the participant is on a form stays theirs across the lock's "Forgot your
// passcode?" and is told at the next sign-in; the same words after it are a note of their own.
// (A note settled by the Text Notes list, told there: `things_in_doubt_walk_test.cpp`.) Each row
// reads the server's database.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* textNoteSave = "userTextDiary/saveUserTextDiary";
constexpr const char* appointmentSave = "appointment/saveAppointment";
constexpr const char* photoDiarySave = "userPhotoDiary/saveUserPhotoDiaryForQirStudy";
constexpr int twinsStored = 33;

// The in-doubt words that promise a check no read can make here.
constexpr const char* promisesACheck = "sends it only if the study does not have it";

// `twinsStored` notes "After lunch" / "Hands itchy" of the participant's on the server.
void twinNotesStored(LostReplyRoadsTest& test) {
  study_server::Database database(test.folder / "server" / "study.sqlite3");
  database.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
               "INSERT INTO records (user_id, kind, fields, created_at) "
               "SELECT 1, 'textNote', json_object('title', 'After lunch', 'text', 'Hands itchy'), ?2 FROM n",
               {std::int64_t{twinsStored}, static_cast<std::int64_t>(std::time(nullptr))});
}

// `twinNotesStored`, and the notes' read after the first note's Submit fails.
void twinNotesThenTheReadAfterTheSubmitFails(LostReplyRoadsTest& test) {
  twinNotesStored(test);
  auto submitted = std::make_shared<std::atomic<bool>>(false);
  test.failingGateway().whenCallComes([&test, submitted](const std::string& method, const std::string& came) {
    if (method == "POST" && came.ends_with(textNoteSave) && !submitted->exchange(true)) {
      test.failingGateway().fail("GET", notesRead, 1, 502);
    }
  });
}

// The first thing of `kind` the walk makes (sent to `savePath`), copied on the server as it comes
// back to its list (`readPath`), so that `twinsStored` alike are listed before the next one is given.
std::function<void(LostReplyRoadsTest&)> firstCopied(std::string kind, std::string savePath, std::string readPath) {
  return [kind, savePath, readPath](LostReplyRoadsTest& test) {
    auto saved = std::make_shared<std::atomic<bool>>(false);
    auto copied = std::make_shared<std::atomic<bool>>(false);
    test.failingGateway().whenCallComes([&test, kind, savePath, readPath, saved, copied](const std::string& method,
                                                                                        const std::string& came) {
      if (method == "POST" && came.ends_with(savePath)) saved->store(true);
      if (method != "GET" || !came.ends_with(readPath) || !saved->load() || copied->exchange(true)) return;
      study_server::Database database(test.folder / "server" / "study.sqlite3");
      database.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                   "INSERT INTO records (user_id, kind, fields, created_at) "
                   "SELECT r.user_id, r.kind, r.fields, r.created_at FROM n, "
                   "(SELECT * FROM records WHERE kind = ?2 LIMIT 1) AS r",
                   {std::int64_t{twinsStored - 1}, kind});
    });
  };
}
const auto firstAppointmentCopied = firstCopied("appointment", appointmentSave, appointmentsRead);

// "Skin check" the day after tomorrow from 10:00 to 11:00, created from the calendar: the same
// appointment whenever it is given.
std::vector<std::string> skinCheckCreatedTheDayAfterTomorrow() {
  const std::time_t later = std::time(nullptr) + 2 * 24 * 3600;
  std::tm parts{};
  localtime_r(&later, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  const std::string day = text;
  return {"tap #addEventBtn", "wait-for CREATE NEW TASK", "type #titleTextField Skin check",
          "type #noteTextField Bring the diary", "tap #selectTeamMemberBtn", "wait-for Demo Coordinator",
          "tap Demo Coordinator", "tap #selDateBtn", "pick #appointmentDatePicker " + day, "tap #doneBtn",
          "tap #startTimeBtn", "pick #appointmentDatePicker " + day + " 10:00", "tap #doneBtn", "tap #endTimeBtn",
          "pick #appointmentDatePicker " + day + " 11:00", "tap #doneBtn", "tap #createEvent"};
}

// From home, the body map's photograph of `area` kept in the diary as an entry "Hands".
std::vector<std::string> handsEntrySaved(const std::string& area) {
  return joined(
      {{"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for " + area}, photoDiaryEntrySaved(area, "Hands")});
}

// The alert that asks, kept as the picture "asked", and the participant's answer.
std::vector<std::string> askedAndAnswered(const std::string& answer) {
  return {"wait-for [Send Again] 30", "snapshot-asked", "alert " + answer};
}

// Asked, and never promised a check: not in the question, nor anywhere in the walk where every read
// came (`readsCame`); where one failed, nothing yet knew it could not tell.
void askedWithoutAPromise(const LostReplyRoadsTest& test, const std::string& thing, bool readsCame = true) {
  const std::string asked = test.shownAt("asked");
  EXPECT_THAT(asked, HasSubstr(thing + " may have been saved"));
  EXPECT_THAT(asked, HasSubstr("the study holds others just like it"));
  EXPECT_THAT(asked, HasSubstr("[Don't Send]"));
  EXPECT_THAT(asked, Not(HasSubstr(promisesACheck)));
  if (readsCame) {
    EXPECT_THAT(test.output, Not(HasSubstr(promisesACheck)));
  }
}

// Forgot passcode from the lock, then the sign-in: home tells what a read settled before the
// session ended (kept as the picture "told"), ahead of its health question.
std::vector<std::string> forgotPasscodeSignInAndTold(const std::string& told) {
  auto signIn = LostReplyRoadsTest::signInCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password);
  const auto health = std::find(signIn.begin(), signIn.end(), "wait-for Apple health");
  signIn.insert(health, {"wait-for " + told + " 30", "snapshot-told", "alert OK"});
  return joined({{"background 600", "wait-for Enter personal passcode", "tap Forgot your passcode?",
                  "wait-for #logInButton"},
                 signIn});
}

std::vector<Road> noReadTellsRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The 34th dropped: the read after it cannot tell, so the participant is asked at once, and
      // Send Again sends it.
      {"NoteAmongThirtyThreeAlikeDroppedAskedAndSentAgain", Start::enrolled, {Fault::dropped, "POST", textNoteSave, 1},
       joined({toTextNotes, {"wait-for-gone Loading"}, textNoteSent("After lunch", "Hands itchy"),
               askedAndAnswered("Send Again"),
               {"wait-for Note saved successfully 30", "alert OK", "wait-for #addVoiceNoteBtn", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         askedWithoutAPromise(test, "Your note 'After lunch'");
         EXPECT_EQ(test.records("textNote").size(), std::size_t{twinsStored + 1});
         EXPECT_EQ(callsMade(test, "POST", textNoteSave), 2u) << "the dropped Submit, then Send Again";
       },
       twinNotesStored},
      // The same, its read failing too: told it may have been saved. Back, and the same words on a
      // new form: the read cannot tell, the participant is asked, and leaves it; told so, their
      // Submit then sends it as a note of its own.
      {"NoteAmongThirtyThreeAlikeGivenAgainAskedAndLeft", Start::enrolled, {Fault::dropped, "POST", textNoteSave, 1},
       joined({toTextNotes, {"wait-for-gone Loading"}, textNoteSent("After lunch", "Hands itchy"),
               {"wait-for may have been saved 30", "alert OK", "tap #backBtn", "wait-for #addVoiceNoteBtn",
                "tap Text Notes", "wait-for After lunch", "wait-for-gone Loading"},
               textNoteSent("After lunch", "Hands itchy"), askedAndAnswered("Don't Send"),
               {"wait-for Your note 'After lunch' was not sent again", "snapshot-left", "alert OK", "tap #submitBtn",
                "wait-for Note saved successfully 30", "alert OK", "wait-for #addVoiceNoteBtn",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         askedWithoutAPromise(test, "Your note 'After lunch'", false);
         EXPECT_THAT(test.shownAt("left"), HasSubstr("Tap 'Submit' again to send it"));
         EXPECT_EQ(test.records("textNote").size(), std::size_t{twinsStored + 1});
         EXPECT_EQ(callsMade(test, "POST", textNoteSave), 2u) << "the dropped Submit, then the Submit after Don't Send";
       },
       twinNotesThenTheReadAfterTheSubmitFails},
      // The same, left, then the lock's Sign out over the form: left was the note's end, and the
      // sign-in screen names nothing of it.
      {"NoteAmongThirtyThreeAlikeLeftThenSignedOutNamesNothingOfIt", Start::enrolled,
       {Fault::dropped, "POST", textNoteSave, 1},
       joined({toTextNotes, {"wait-for-gone Loading"}, textNoteSent("After lunch", "Hands itchy"),
               {"wait-for may have been saved 30", "alert OK", "tap #backBtn", "wait-for #addVoiceNoteBtn",
                "tap Text Notes", "wait-for After lunch", "wait-for-gone Loading"},
               textNoteSent("After lunch", "Hands itchy"), askedAndAnswered("Don't Send"),
               {"wait-for Your note 'After lunch' was not sent again", "alert OK", "background 600",
                "wait-for Enter personal passcode", "tap Sign out", "wait-for #logInButton", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("LoginViewController"));
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("After lunch"))) << "named after its end";
         EXPECT_EQ(test.records("textNote").size(), std::size_t{twinsStored});
       },
       twinNotesThenTheReadAfterTheSubmitFails},
      // Thirty-three "Skin check" appointments alike, a 34th dropped: asked, Send Again, stored.
      {"AppointmentAmongThirtyThreeAlikeDroppedAskedAndSentAgain", Start::enrolled,
       {Fault::dropped, "POST", appointmentSave, 2},
       joined({{"tap Calendar", "wait-for #addEventBtn"}, skinCheckCreatedTheDayAfterTomorrow(),
               {"wait-for Appointment made successfully", "alert OK", "wait-for #addEventBtn", "wait-for-gone Loading"},
               skinCheckCreatedTheDayAfterTomorrow(), askedAndAnswered("Send Again"),
               {"wait-for Appointment made successfully 30", "alert OK", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         askedWithoutAPromise(test, "Your appointment 'Skin check'");
         EXPECT_EQ(test.records("appointment").size(), std::size_t{twinsStored + 1});
         EXPECT_EQ(callsMade(test, "POST", appointmentSave), 3u) << "the first, the dropped one, then Send Again";
       },
       firstAppointmentCopied},
      // Thirty-three photo-diary entries "Hands", a 34th dropped: asked at once, and left. Told how
      // to send it by the form's own button, Save sends it as an entry of its own.
      {"PhotoDiaryEntryAmongThirtyThreeAlikeDroppedAskedAndLeft", Start::enrolled,
       {Fault::dropped, "POST", photoDiarySave, 2},
       joined({handsEntrySaved("#rightthighBtn"),
               {"wait-for Image saved to your diary", "alert OK", "wait-for Hands", "wait-for-gone Loading",
                "tap #sideMenuBtn", "wait-for #sideTableView", "tap My Diary", "wait-for #addVoiceNoteBtn"},
               handsEntrySaved("#headBodySectionBtn"), askedAndAnswered("Don't Send"),
               {"wait-for Your photo-diary entry 'Hands' was not sent again", "snapshot-left", "alert OK",
                "tap #saveBtn", "wait-for Image saved to your diary 30", "alert OK", "wait-for Hands",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         askedWithoutAPromise(test, "Your photo-diary entry 'Hands'");
         EXPECT_THAT(test.shownAt("left"), HasSubstr("Tap 'Save' again to send it"));
         EXPECT_EQ(test.records("photoDiary").size(), std::size_t{twinsStored + 1});
         EXPECT_EQ(callsMade(test, "POST", photoDiarySave), 3u) << "the first, the dropped one, then Save";
       },
       firstCopied("photoDiary", photoDiarySave, photoDiaryRead)},
      // The same with appointments, left: the calendar's form is sent by its own button.
      {"AppointmentAmongThirtyThreeAlikeDroppedAskedAndLeft", Start::enrolled,
       {Fault::dropped, "POST", appointmentSave, 2},
       joined({{"tap Calendar", "wait-for #addEventBtn"}, skinCheckCreatedTheDayAfterTomorrow(),
               {"wait-for Appointment made successfully", "alert OK", "wait-for #addEventBtn", "wait-for-gone Loading"},
               skinCheckCreatedTheDayAfterTomorrow(), askedAndAnswered("Don't Send"),
               {"wait-for Your appointment 'Skin check' was not sent again", "snapshot-left", "alert OK",
                "tap #createEvent", "wait-for Appointment made successfully 30", "alert OK", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         askedWithoutAPromise(test, "Your appointment 'Skin check'");
         EXPECT_THAT(test.shownAt("left"), HasSubstr("Tap 'CREATE NEW TASK' again to send it"));
         EXPECT_EQ(test.records("appointment").size(), std::size_t{twinsStored + 1});
         EXPECT_EQ(callsMade(test, "POST", appointmentSave), 3u) << "the first, the dropped one, then Create";
       },
       firstAppointmentCopied},
      // The note's reply lost, its read and the list's after Back failing too. A second note's
      // Submit reads the list, which shows the first: settled while the participant is on a form,
      // it is theirs to be told. The lock's "Forgot your passcode?" while the second note is told
      // saved: the first is told at the next sign-in, and the same words after that are a note of
      // their own.
      {"NoteSettledOnAFormToldAfterForgotPasscode", Start::enrolled, {Fault::replyLost, "POST", textNoteSave, 1},
       joined({toTextNotes, {"wait-for-gone Loading"}, textNoteSent("After lunch", "Hands itchy"), okAlert,
               {"tap #backBtn", "wait-for #addVoiceNoteBtn", "tap Text Notes", "wait-for [Retry] 30", "alert Retry",
                "wait-for #addVoiceNoteBtn"},
               textNoteSent("Evening", "Knees itchy"), {"wait-for Note saved successfully 30"},
               forgotPasscodeSignInAndTold("Your note 'After lunch' is saved."), toTextNotes,
               {"wait-for After lunch", "wait-for-gone Loading"}, textNoteSent("After lunch", "Hands itchy"),
               {"wait-for Note saved successfully 30", "alert OK", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                "wait-for Evening", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAt("told"), HasSubstr("HomeViewController"));
         expectEachStoredAndListed(test, "textNote", {"After lunch", "Evening", "After lunch"});
       },
       nullptr, nullptr, {}, [](LostReplyRoadsTest& test) { test.failingGateway().fail("GET", notesRead, 2, 502); }},
  };
}

INSTANTIATE_TEST_SUITE_P(NoReadTells, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(noReadTellsRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
