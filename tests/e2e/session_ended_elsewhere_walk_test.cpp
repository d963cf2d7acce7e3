// A session ended by the participant's sign-in on another phone, walked against the study server:
// the other phone's code is accepted just as the program's call reaches the server. A text note's
// Submit, a ticket's, an appointment's and a profile edit's Save are each answered that the session
// has ended: the program shows the sign-in screen with the server's words over it and what the
// form held that was not saved, and the server keeps nothing of the call.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;

constexpr const char* sessionEnded = sessionEndedElsewhere;

// The server's words over the sign-in screen with what was not saved, and no session left on the
// phone.
void signInAsked(const LostReplyRoadsTest& test, const std::string& notSaved) {
  const std::string shown = test.shownAtEnd();
  EXPECT_THAT(shown, HasSubstr("LoginViewController"));
  EXPECT_THAT(shown, HasSubstr(sessionEnded));
  EXPECT_THAT(shown, HasSubstr(notSaved));
  EXPECT_EQ(test.phoneSession(), "") << "the ended session is gone from the phone";
}

const std::vector<std::string> toldAndSignIn = {"wait-for " + std::string(sessionEnded) + " 30", "snapshot-end",
                                                "alert OK", "wait-for #logInButton"};

std::vector<Road> sessionEndedRoads() {
  using T = const LostReplyRoadsTest&;
  const FailedCall noFault{Fault::none, "", "", 0};
  return {
      {"TextNoteAfterASignInElsewhere", Start::enrolled, noFault,
       joined({{"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                "tap #addVoiceNoteBtn", "wait-for #titleTextField", "type #titleTextField After lunch",
                "type #descTextField Hands itchy", "snapshot-fault", "tap #submitBtn"},
               toldAndSignIn}),
       {},
       [](T test) {
         signInAsked(test, "Your note 'After lunch' was not saved.");
         EXPECT_TRUE(test.records("textNote").empty());
       },
       signInElsewhereAsItComes("userTextDiary/saveUserTextDiary")},
      // The first Submit was stored and its reply lost: the server may hold the note, and the
      // words say so.
      {"TextNoteLostThenSubmittedAfterASignInElsewhere", Start::enrolled,
       {Fault::replyLost, "POST", "userTextDiary/saveUserTextDiary", 1},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), okAlert, {"tap #submitBtn"}, toldAndSignIn}),
       {},
       [](T test) {
         signInAsked(test, "Your note 'After lunch' may not have been saved.");
         EXPECT_EQ(test.records("textNote").size(), 1u) << "the first Submit's note, stored before its reply was lost";
       },
       signInElsewhereAsItComes("userTextDiary/saveUserTextDiary", 2)},
      {"ProfileEditAfterASignInElsewhere", Start::enrolled, noFault,
       joined({{"tap #sideMenuBtn", "wait-for My Account", "tap My Account", "wait-for #editBtn", "tap #editBtn",
                "alert OK", "type #mLastNameTextField son", "snapshot-fault", "tap #mSaveButton"},
               toldAndSignIn}),
       {},
       [](T test) {
         signInAsked(test, "Your profile changes were not saved.");
         EXPECT_EQ(test.text("SELECT last_name FROM users"), "Week") << "the edit was not stored";
       },
       signInElsewhereAsItComes("users/editPatient/1")},
      {"TicketAfterASignInElsewhere", Start::enrolled, noFault,
       joined({toSupportTickets, ticketSent("Rash photo", "The rash on my wrist this morning."), toldAndSignIn}),
       {},
       [](T test) {
         signInAsked(test, "Your ticket 'Rash photo' was not saved.");
         EXPECT_TRUE(test.records("ticket").empty());
       },
       signInElsewhereAsItComes("suggestionTicket/saveSuggestionTicket")},
      {"AppointmentAfterASignInElsewhere", Start::enrolled, noFault,
       joined({{"tap Calendar", "wait-for #addEventBtn"}, appointmentCreated("Skin check", "Bring the diary"),
               toldAndSignIn}),
       {},
       [](T test) {
         signInAsked(test, "Your appointment 'Skin check' was not saved.");
         EXPECT_TRUE(test.records("appointment").empty());
       },
       signInElsewhereAsItComes("appointment/saveAppointment")},
  };
}

INSTANTIATE_TEST_SUITE_P(SessionEndedElsewhere, LostReplyRoadsTest, testing::ValuesIn(sessionEndedRoads()), roadName);

}  // namespace
}  // namespace e2e
