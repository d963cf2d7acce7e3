// A form whose reply was lost (and the read after it failed, so the form tells its thing may have
// been saved), covered by a screen pushed over it (its bell's Alerts) and uncovered by Back: the
// same form with the same words. Submit again reads what the server holds first: the lost Submit
// stored the thing, so it is told saved and nothing is sent again, and the server keeps one record.
// A new form opened after that ("+") is a new thing: a record of its own. Each row reads the
// server's database and the screen.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/password_sign_in.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// The form's bell, the alerts pushed over it, and Back to the form showing `form`.
std::vector<std::string> theAlertsAndBack(const std::string& form) {
  return {"tap #notificationBtn", "wait-for NotificationsViewController", "wait-for-gone Loading", "tap #backBtn",
          "wait-for " + form, "wait-for-gone Loading", "snapshot-back"};
}

// One row: the form sent and its reply lost, the alert, the alerts and back, Submit again, the
// confirmation; then, where the list offers "+", a new form with other words, sent.
struct CoveredForm {
  std::string name;
  std::string path;
  std::vector<std::string> firstSent;
  std::vector<std::string> alert;
  std::string formShown;
  std::vector<std::string> sentAgain;
  std::vector<std::string> newThingSent;
  std::string kind;
  std::vector<std::string> titles;
  // The list the form reads after the lost reply.
  std::string read;
};

Road roadOf(const CoveredForm& form) {
  Road road{form.name, Start::enrolled, {Fault::replyLost, "POST", form.path, 1},
          joined({form.firstSent, form.alert, theAlertsAndBack(form.formShown), form.sentAgain, form.newThingSent,
                  {"snapshot-end"}}),
          {},
          [form](const LostReplyRoadsTest& test) {
            expectEachStoredAndListed(test, form.kind, form.titles);
            const bool newThing = !form.newThingSent.empty();
            EXPECT_EQ(callsMade(test, "POST", form.path), newThing ? 2u : 1u)
                << "the lost Submit and the new thing: the read found the first held";
            expectKeys(test, form.path, newThing ? 2 : 1);
            EXPECT_THAT(test.shownAt("back"), HasSubstr(form.formShown));
          }};
  road.whileReplyLost = readAfterItFails(form.read);
  return road;
}

std::vector<Road> coveredFormRoads() {
  const std::vector<CoveredForm> forms = {
      {"TextNoteLostThenTheAlertsAndBack", "userTextDiary/saveUserTextDiary",
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy")}), okAlert, "Hands itchy",
       {"tap #submitBtn", "wait-for Your note is saved in your diary.", "alert OK", "wait-for #addVoiceNoteBtn",
        "tap Text Notes", "wait-for After lunch"},
       joined({textNoteSent("Evening", "Slept badly"),
               {"wait-for Note saved successfully", "alert OK", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                "wait-for Evening"}}),
       "textNote", {"After lunch", "Evening"}, notesRead},
      {"TicketLostThenTheAlertsAndBack", "suggestionTicket/saveSuggestionTicket",
       joined({toSupportTickets, ticketSent("Rash photo", "The rash on my wrist this morning.")}), okAlert,
       "The rash on my wrist this morning.",
       {"tap Submit", "wait-for we have received your ticket 30", "alert OK", "wait-for Rash photo"},
       joined({ticketSent("App crashes on Data tab", "It closes when I open the sleep chart.", "#libraryPhoto3"),
               {"wait-for we have received your ticket 30", "alert OK", "wait-for App crashes on Data tab",
                "wait-for-gone Loading"}}),
       "ticket", {"Rash photo", "App crashes on Data tab"}, ticketsRead},
      {"AppointmentLostThenTheAlertsAndBack", "appointment/saveAppointment",
       joined({{"tap Calendar", "wait-for #addEventBtn"}, appointmentCreated("Skin check", "Bring the diary")}),
       okAlert, "Bring the diary",
       {"tap #createEvent", "wait-for Appointment made successfully", "alert OK", "wait-for Skin check",
        "wait-for-gone Loading"},
       joined({appointmentCreated("Dentist visit", "Ask about the mole"),
               {"wait-for Appointment made successfully", "alert OK", "wait-for Dentist visit",
                "wait-for-gone Loading"}}),
       "appointment", {"Skin check", "Dentist visit"}, appointmentsRead},
      // The saved entry leads on to the diary; another area's entry after leaving the form is
      // walked in the left forms' rows.
      {"PhotoDiaryLostThenTheAlertsAndBack", "userPhotoDiary/saveUserPhotoDiaryForQirStudy",
       joined({{"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn"},
               photoDiaryEntrySaved("#rightthighBtn", "Right thigh")}),
       okAlert, "Right thigh",
       {"tap #saveBtn", "wait-for Image saved to your diary", "alert OK", "wait-for Right thigh",
        "wait-for-gone Loading"},
       {}, "photoDiary", {"Right thigh"}, photoDiaryRead},
  };
  std::vector<Road> roads;
  for (const auto& form : forms) roads.push_back(roadOf(form));
  return roads;
}

// Edits of a record: the covered form's Submit again, corrected, reads the record first and edits
// it as the read found it; the record opened again and edited is a new act over it.
std::vector<Road> coveredEditRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      {"AppointmentEditLostThenTheAlertsAndBack", Start::enrolled,
       {Fault::replyLost, "POST", "appointment/saveAppointment", 2},
       joined({skinCheckCreatedThenEdited, okAlert, theAlertsAndBack("Skin check, at the clinic"),
               {"type #titleTextField , 3rd floor", "tap #createEvent", "wait-for Appointment made successfully",
                "alert OK", "wait-for Skin check, at the clinic, 3rd floor", "wait-for-gone Loading",
                "tap Skin check, at the clinic, 3rd floor",
                "wait-for UPDATE TASK", "type #titleTextField , room 2", "tap #createEvent",
                "wait-for Appointment made successfully", "alert OK",
                "wait-for \"Skin check, at the clinic, 3rd floor, room 2\"", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         expectEachStoredAndListed(test, "appointment", {"Skin check, at the clinic, 3rd floor, room 2"});
         EXPECT_EQ(callsMade(test, "POST", "appointment/saveAppointment"), 4u);
         // The Submit's read found the lost edit held: the corrected words went as an edit of the
         // appointment as read, under a key of their own.
         expectKeys(test, "appointment/saveAppointment", 4);
       },
       nullptr, nullptr, {}, readAfterItFails(appointmentsRead)},
      // The sign-in that would settle it dropped as well, the edit is told it may have been saved;
      // back on the form, which reads the account and signs in with nothing, Save signs in and is
      // told updated, sending nothing, never refused for the password it has itself changed.
      {"ProfileEditLostThenTheAlertsAndBack", Start::enrolled, {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({openAccount, profileEditWithANewPassword, okAlert, theAlertsAndBack("#mSaveButton"),
               {"tap #mSaveButton", "wait-for Profile Updated successfully 30", "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.text("SELECT last_name FROM users"), "Weekson");
         EXPECT_NE(test.text("SELECT password_hash FROM users"), test.passwordHashAtStart);
         expectKeys(test, "users/editPatient/1", 1);
         EXPECT_EQ(callsMade(test, "POST", "users/editPatient/1"), 1u) << "the edit once";
         EXPECT_EQ(callsMade(test, "POST", "qir/authenticate"), 3u) << "the start's, after the loss, the Save's";
         toldInDoubt(test.shownAtFault());
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("The current password is not correct")));
       },
       nullptr, nullptr, {settlingSignInDropped}},
  };
}

INSTANTIATE_TEST_SUITE_P(CoveredForms, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(coveredFormRoads())), roadName);
INSTANTIATE_TEST_SUITE_P(CoveredEdits, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(coveredEditRoads())), roadName);

}  // namespace
}  // namespace e2e
