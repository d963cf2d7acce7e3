// A thing is what the server holds, never what its words suggest: an earlier ticket or note with
// the same words never answers for a lost one; a note in doubt outlasts any number of keys asked
// meanwhile, and given again is read for first; and a note accepted is never named
// unsaved when the session ends over its alert. Each row reads the server's database and the screen.
#include <gmock/gmock.h>

#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* heldNoteSave = "userTextDiary/saveUserTextDiary";
constexpr const char* ticketSave = "suggestionTicket/saveSuggestionTicket";

const std::vector<std::string> noteSaved = {"wait-for Note saved successfully 30", "alert OK",
                                            "wait-for #addVoiceNoteBtn", "tap Text Notes", "wait-for-gone Loading"};
const std::vector<std::string> noteInDoubtAlert = {"wait-for may have been saved 30", "snapshot-fault", "alert OK"};

// On the sign-in screen, a reset mail asked for `count` addresses, each a key of no participant.
std::vector<std::string> mailsAsked(int count) {
  std::vector<std::string> steps;
  for (int i = 0; i < count; ++i) {
    const std::vector<std::string> one = {
        "wait-for #forgotPassBtn", "tap #forgotPassBtn", "wait-for #emailAddressTextField",
        "type #emailAddressTextField reader" + std::to_string(i) + "@example.org", "tap #submitBtn",
        "wait-for The password reset link has been sent to your email.", "alert Ok"};
    steps.insert(steps.end(), one.begin(), one.end());
  }
  return steps;
}

std::vector<Road> knownByWhatIsHeldRoads() {
  using T = const LostReplyRoadsTest&;
  const auto afterSignIn = LostReplyRoadsTest::signInCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password);

  Road outlastsMails{
      "NoteInDoubtOutlastsSixtyFourMailsAskedAndGoesAgainAsSent", Start::enrolled,
      {Fault::replyLost, "POST", heldNoteSave, 1},
      joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), noteInDoubtAlert,
              {"tap #backBtn", "wait-for #addVoiceNoteBtn"}, logoutFromTheSideMenu, {"wait-for #forgotPassBtn"},
              mailsAsked(64),
              LostReplyRoadsTest::signInAgainCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password),
              toTextNotes, {"wait-for [Retry] 30", "alert Retry"},
              textNoteSent("After lunch", "Hands itchy"),
              {"wait-for Your note is saved in your diary. 30", "alert OK", "wait-for #addVoiceNoteBtn",
               "snapshot-end"}}),
      {},
      [](T test) {
        EXPECT_EQ(test.records("textNote").size(), 1u) << "still in doubt, read for first and found held";
        EXPECT_EQ(callsMade(test, "POST", heldNoteSave), 1u) << "nothing sent again";
        expectKeys(test, heldNoteSave, 1);
        EXPECT_EQ(callsMade(test, "POST", "password/forget-password"), 64u);
      }};
  // The form's read after the lost reply fails, and so does the diary's read after the sign-in: no
  // read ever shows the note, so it stays in doubt.
  outlastsMails.whileReplyLost = [](LostReplyRoadsTest& test) {
    test.failingGateway().fail("GET", notesRead, 2, 502);
  };

  // Sixty-four notes in doubt (each dropped before the server heard it, the read after it showing
  // none), then a sixty-fifth stored and its reply lost, and no read showing it: kept with the
  // others, across a start, it is read for before it goes again and found held.
  std::vector<std::string> inDoubt = toTextNotes;
  std::vector<FailedCall> dropped;
  for (int i = 1; i <= 64; ++i) {
    const auto one = joined({textNoteSent("Note " + std::to_string(i), "Words " + std::to_string(i)),
                             {"wait-for was not saved. 30", "alert OK", "tap #backBtn", "wait-for #addVoiceNoteBtn",
                              "tap Text Notes", "wait-for-gone Loading"}});
    inDoubt.insert(inDoubt.end(), one.begin(), one.end());
    dropped.push_back({Fault::dropped, "POST", heldNoteSave, i});
  }
  Road sixtyFifth{
      "SixtyFiveNotesInDoubtTheLastKept", Start::enrolled, {Fault::replyLost, "POST", heldNoteSave, 65},
      joined({inDoubt, textNoteSent("After lunch", "Hands itchy"), noteInDoubtAlert}),
      joined({toTextNotes, {"wait-for [Retry] 30", "alert Retry"}, textNoteSent("After lunch", "Hands itchy"),
              {"wait-for Your note is saved in your diary. 30", "alert OK", "wait-for #addVoiceNoteBtn",
               "snapshot-end"}}),
      [](T test) {
        const auto notes = test.records("textNote");
        ASSERT_EQ(notes.size(), 1u) << "the sixty-fifth, once";
        EXPECT_EQ(notes[0].value("title", ""), "After lunch");
        EXPECT_EQ(callsMade(test, "POST", heldNoteSave), 65u) << "none sent again";
      }};
  sixtyFifth.alsoFailed = dropped;
  // The sixty-fifth is named at the start; the others, told not saved on their forms, are not.
  sixtyFifth.namedAtTheNextStart = true;
  sixtyFifth.whileReplyLost = readAfterItFails(notesRead);
  sixtyFifth.beforeRestart = [](LostReplyRoadsTest& test) { test.failingGateway().fail("GET", notesRead, 1, 502); };

  return {
      sixtyFifth,
      // A ticket stored; another with its words and another photograph never reaches the server: the
      // first answers nothing for it, and the next Submit stores it.
      {"TicketStoredThenTheSameWordsWithAnotherPhotographDropped", Start::enrolled,
       {Fault::dropped, "POST", ticketSave, 2},
       joined({toSupportTickets, ticketSent("Rash photo", "Red patches on my arm", "#libraryPhoto2"),
               {"wait-for Thank you, we have received your ticket 30", "alert OK", "wait-for Rash photo",
                "wait-for-gone Loading"},
               ticketSent("Rash photo", "Red patches on my arm", "#libraryPhoto3"),
               {"wait-for Your ticket 30", "snapshot-fault", "alert OK", "tap Submit",
                "wait-for Thank you, we have received your ticket 30", "alert OK", "wait-for Raise a ticket",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("we have received your ticket")));
         const auto tickets = test.records("ticket");
         ASSERT_EQ(tickets.size(), 2u);
         EXPECT_NE(tickets[0].value("attachment", ""), tickets[1].value("attachment", ""));
       }},
      // A note given twice on purpose, the second never reaching the server: the first, listed
      // before the second left, never answers for it.
      {"NoteGivenTwiceOnPurposeTheSecondDropped", Start::enrolled, {Fault::dropped, "POST", heldNoteSave, 2},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), noteSaved, {"wait-for After lunch"},
               textNoteSent("After lunch", "Hands itchy"),
               {"wait-for was not saved. 30", "snapshot-fault", "alert OK", "tap #submitBtn"}, noteSaved,
               {"snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Your note 'After lunch' was not saved."));
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("saved in your diary")));
         EXPECT_EQ(test.records("textNote").size(), 2u);
         EXPECT_EQ(occurrences(test.shownAtEnd(), "After lunch"), 2u);
       }},
      outlastsMails,
      // The note accepted, its "Success" still open as the lock's Sign out ends the session.
      {"NoteAcceptedWithItsAlertOpenThenLockSignOut", Start::enrolled, {Fault::none, "", "", 0},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"),
               {"wait-for Note saved successfully 30", "background 600", "wait-for Enter personal passcode",
                "tap Sign out", "wait-for #logInButton", "snapshot-ended"},
               afterSignIn, toTextNotes, {"wait-for After lunch", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAt("ended"), Not(HasSubstr("not saved")));
         EXPECT_THAT(test.shownAt("ended"), Not(HasSubstr("not have been saved")));
         EXPECT_EQ(test.records("textNote").size(), 1u);
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(KnownByWhatIsHeld, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(knownByWhatIsHeldRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
