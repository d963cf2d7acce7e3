// The lost-reply walk's rows where a key must outlive the program, or end with its reply or with
// the program: a registration corrected after a restart, another address signed up after a
// restart, two people signing up one after the other on one phone, a guided view's library
// photograph whose reply was lost, given again after the program started anew, and one left in
// doubt, named by its view at the next start, as a dose and an end date are; a ticket given
// again and an adverse event's edit corrected after a restart, each a new act then; and the
// event's report opened again. Each reads the server's database and the screen.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/password_sign_in.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// From the code channel's screen back to the sign-in screen, the way a second person would.
const std::vector<std::string> backToSignIn = {"tap #backBtn", "wait-for #firstNameTextField",
                                               "scroll #scrollView bottom", "tap #logInButton",
                                               "wait-for-gone #firstNameTextField"};

// From the home tab: a ticket with a photograph from the library, sent.
const std::vector<std::string> ticketWithAPhotographSent =
    joined({toSupportTickets, ticketSent("Reminder came twice", "Two reminders arrived this morning.")});

// The full body's section opened from the home tab, up to its first view.
const std::vector<std::string> toFullBody = {"tap Photographs", "wait-for Full Body", "tap Full Body",
                                             "wait-for Front of your body", "wait-for-gone Loading"};
const std::string photographSaved = "Photo successfully saved.";

// A view of the section on screen photographed from the camera, up to `saved`.
std::vector<std::string> viewPhotographed(const std::string& view, const std::string& saved) {
  return joined({{"tap " + view}, commandsOf(cameraShot(saved))});
}

std::vector<Road> restartedKeyRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The first person's reply came: their registration is done with, so the second person's
      // is another account; the first's address again, its reply lost and sent again, is told it
      // exists in the server's words, and led to sign-in with the address.
      {"TwoPeopleSignUpOneAfterTheOther", Start::newcomer, {Fault::replyLost, "POST", "qir/registerUser", 3},
       joined({registrationFormSent("Newman"), {"wait-for Email code to 30"}, backToSignIn,
               registrationFormSent("Weeks", "sam@example.org", "Sam"), {"wait-for Email code to 30"}, backToSignIn,
               registrationFormSent("Newman"), okAlert,
               {"tap #signUpButton", "wait-for An account with this email address already exists 30",
                "snapshot-exists", "alert Sign In", "wait-for-gone #firstNameTextField", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 2) << "an account each";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM users WHERE email = 'robin@example.org' AND last_name = 'Newman'"), 1);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM users WHERE email = 'sam@example.org' AND last_name = 'Weeks'"), 1);
         const std::string told = test.shownAt("exists");
         EXPECT_THAT(told, HasSubstr("[Sign In]"));
         EXPECT_THAT(told, Not(HasSubstr("[Retry]")));
         EXPECT_THAT(told, Not(HasSubstr("Please check network connection")));
         const std::string shown = test.shownAtEnd();
         EXPECT_THAT(shown, HasSubstr("LoginViewController"));
         EXPECT_THAT(shown, HasSubstr("robin@example.org")) << "the address typed, ready to sign in";
       }},
      // The registration's reply lost, the program ended; started again, the form sent with the
      // last name corrected signs in first: the account was made as first given, and nothing goes
      // again, never "already exists".
      {"RegistrationLostThenCorrectedAfterARestart", Start::newcomer, {Fault::replyLost, "POST", "qir/registerUser", 1},
       joined({registrationFormSent("Newmna"), okAlert}),
       joined({registrationFormSent("Newman"), registrationToldAsFirstGiven}), expectTheRegistrationAsFirstGiven},
      // The registration's reply lost, the program ended; started again, another person signs up
      // with another address: another registration, so the first's unverified account stays as
      // it was and the second has an account of its own.
      {"RegistrationLostThenAnotherAddressAfterARestart", Start::newcomer,
       {Fault::replyLost, "POST", "qir/registerUser", 1}, joined({registrationFormSent("Newman"), okAlert}),
       joined({registrationFormSent("Weeks", "sam@example.org", "Sam"), {"wait-for Email code to 30", "snapshot-end"}}),
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 2) << "an account each";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM users WHERE email = 'robin@example.org' AND first_name = 'Robin' "
                              "AND last_name = 'Newman'"),
                   1)
             << "the first's account as it was";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM users WHERE email = 'sam@example.org' AND last_name = 'Weeks'"), 1);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("ReceiveVerificationCodeViewController"));
       }},
      // The ticket's reply lost and the read after it failed, it is in doubt, and kept so across the
      // program's end: started again, the list shows the ticket the server kept and nothing is sent
      // unasked; the same ticket given again after that (its words and photograph) is read for
      // first, found by its photograph's bytes and told received, and the server keeps one ticket.
      {"TicketLostThenGivenAgainAfterARestart", Start::enrolled,
       {Fault::replyLost, "POST", "suggestionTicket/saveSuggestionTicket", 1},
       joined({ticketWithAPhotographSent, okAlert}),
       joined({toSupportTickets, {"wait-for Reminder came twice"},
               ticketSent("Reminder came twice", "Two reminders arrived this morning."),
               {"wait-for we have received your ticket 30", "alert OK", "wait-for Reminder came twice",
                "wait-for-gone Loading", "snapshot-end"}}),
       [](T test) {
         expectEachStoredAndListed(test, "ticket", {"Reminder came twice"});
         EXPECT_EQ(occurrences(test.shownAtEnd(), "Reminder came twice"), 1u) << test.shownAtEnd();
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'ticket'"), 1) << "its one photograph";
         EXPECT_EQ(callsMade(test, "POST", "suggestionTicket/saveSuggestionTicket"), 1u) << "found held, not sent again";
       },
       nullptr, nullptr, {}, readAfterItFails(ticketsRead)},
      // The report's last step loses its reply; the read after it finds the report handed in, and the
      // program ends on that word. Started again, the list shows the one event the server holds, and
      // "+" opens a new report: its opening only reads, so it takes nothing back from the report
      // stored.
      {"AdverseEventReportLostThenOpenedAgainAfterARestart", Start::enrolled,
       {Fault::replyLost, "POST", "adverseEventAnswers/save", 6},
       joined({reportAdverseEvent, {"tap #nextBtn", "wait-for Saved successfully 30"}}),
       joined({{reportAdverseEvent.begin(), reportAdverseEvent.begin() + 4},
               {"wait-for Itchy rash on both wrists", "wait-for-gone Loading", "tap #addEventBtn",
                "wait-for \"Question 1 of 5\"", "wait-for-gone Loading", "tap #backBtn", "wait-for #addEventBtn",
                "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "snapshot-end"}}),
       [](T test) {
         EXPECT_EQ(reportedAdverseEvents(test), 1u) << "the report stored stays reported";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'adverseEvent' AND task_id = "
                              "(SELECT MIN(id) FROM records WHERE kind = 'adverseEvent')"),
                   5)
             << "its five answers kept";
         EXPECT_EQ(occurrences(test.shownAtEnd(), "Itchy rash on both wrists"), 1u) << test.shownAtEnd();
       }},
      // An edit of an event loses its reply and the program ends. Started again, the list's read
      // shows the lost edit stored and tells it saved; the form shows what the server holds, and
      // the edit corrected there is a new act over it under a key of its own: the event holds the
      // last words.
      {"AdverseEventEditLostThenCorrectedAfterARestart", Start::enrolled,
       {Fault::replyLost, "POST", "adverseEvents/saveAdverseEvents", 1},
       joined({editAdverseEventTreatment, okAlert}),
       joined({{reportAdverseEvent.begin(), reportAdverseEvent.begin() + 4},
               {"wait-for Your adverse event 'Itchy rash on both wrists' is saved. 30", "alert OK",
                "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "tap #viewBtn",
                "wait-for View Ongoing Adverse Event Details", "tap #editButton", "wait-for Edit Adverse Event Details",
                "wait-for Cool compress", "type #treatedWith , twice a day", "tap #submitButton",
                "wait-for Side Effect Updated", "alert OK", "wait-for View Ongoing Adverse Event Details",
                "wait-for-gone Loading", "snapshot-end"}}),
       [](T test) {
         expectTheTreatmentCorrected(test);
         // The edit after the restart went under a key of its own.
         expectKeys(test, "adverseEvents/saveAdverseEvents", 2);
       },
       nullptr, nullptr, {}, readAfterItFails(adverseEventsRead)},
      // The front's photograph, from the library (its softness let through with Use), loses its
      // reply (read back, it is ticked as stored) and the program ends. Started again, the section
      // finished and the same library photograph chosen for the front in its review goes under the
      // first one's key: the server takes it as that photograph, so the view holds one picture and
      // none is held for a replacement under another key.
      {"GuidedPhotographLostThenTakenAgainAfterARestart", Start::enrolled,
       {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 1},
       joined({toFullBody, {"tap Front of your body"},
               libraryPhotograph(1, "wait-for Image is blurry, please retake or choose another one."),
               {"alert Use", "wait-for " + photographSaved + " 30", "snapshot-fault", "alert OK"}}),
       joined({toFullBody, viewPhotographed("Left side of your body", photographSaved), {"alert OK"},
               viewPhotographed("Right side of your body", photographSaved), {"alert OK"},
               viewPhotographed("Back of your body", photographSaved),
               {"alert OK", "wait-for Upper Body", "tap #backBtn", "wait-for Full Body", "tap Full Body",
                "wait-for Section 1 Review", "wait-for-gone Loading", "tap #fullFrontBtn", "wait-for Retake",
                "tap Retake"},
               libraryPhotograph(1, "wait-for " + photographSaved), {"snapshot-end", "alert OK"}}),
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage' AND "
                              "json_extract(fields, '$.view') = 'frontOfYourBody'"),
                   1);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'surveyImage'"), 4) << "a picture a view";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM held_files"), 0) << "no picture held for another key";
         EXPECT_EQ(test.files("surveyImage_"), 4u);
         // The front's photograph chosen again went under its first key, where keys reach the server.
         expectKeys(test, "save-survey-image", 4);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr(photographSaved));
       }},
      // The same photograph's reply lost and the read after it failing: it may have been saved, and
      // the program ends. The next start names it by its view; the section, read, holds it.
      {"GuidedPhotographInDoubtAtTheEndThenNamedAtTheNextStart", Start::enrolled,
       {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 1},
       joined({toFullBody, {"tap Front of your body"},
               libraryPhotograph(1, "wait-for Image is blurry, please retake or choose another one."),
               {"alert Use", "wait-for may have been saved 30", "snapshot-fault", "alert OK", "quit"}}),
       joined({toFullBody, {"snapshot-end"}}),
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Your photograph of 'Front of your body' may have been saved"));
         EXPECT_THAT(test.shownAt("named"),
                     HasSubstr("Alert \"Your photograph of 'Front of your body' may have been saved.\""));
         EXPECT_THAT(test.shownAt("named"), HasSubstr("Open the screen you sent it from"));
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage' AND "
                              "json_extract(fields, '$.view') = 'frontOfYourBody'"),
                   1);
         EXPECT_EQ(callsMade(test, "POST", "qir/surveyImage/save-survey-image"), 1u);
       },
       nullptr, nullptr, {},
       [](LostReplyRoadsTest& test) { test.failingGateway().fail("POST", "qir/surveyImage/getAllImages", 1, 502); }},
      // A week's dose and a medicine's end date, each with its reply lost and the read after it
      // failing, then the program ends: the next start names each as the participant knows it; the
      // server holds each once.
      {"DoseInDoubtAtTheEndThenNamedAtTheNextStart", Start::enrolled,
       {Fault::replyLost, "POST", "studyDrugLog/updateStudyDrugLog", 1},
       {"tap Study Drug Log", "wait-for Week 1 dose", "tap Week 1 dose", "wait-for #submitButton",
        "tap #datePickerButton", "wait-for [Ok]", "alert Ok", "tap #nowButton", "type #locationField Home",
        "type #commentsTextView Evening dose with dinner", "tap #submitButton", "wait-for may have been saved 30",
        "snapshot-fault", "alert OK", "quit"},
       {"tap #completedTasks", "wait-for Study Drug Log", "snapshot-end"},
       [](T test) {
         EXPECT_THAT(test.shownAt("named"),
                     HasSubstr("Alert \"Your study-drug dose 'Week 1' may have been saved.\""));
         EXPECT_THAT(test.shownAt("named"), HasSubstr("Open the screen you sent it from"));
         EXPECT_EQ(test.records("drugLog").size(), 1u);
         EXPECT_EQ(callsMade(test, "POST", "studyDrugLog/updateStudyDrugLog"), 1u);
       },
       nullptr, nullptr, {}, readAfterItFails(drugLogRead)},
      {"EndDateInDoubtAtTheEndThenNamedAtTheNextStart", Start::enrolled,
       {Fault::replyLost, "POST", "medicationAnswers/updateMedicineEndDateQirStudy", 1},
       {"tap #sideMenuBtn", "wait-for Medications", "tap Medications", "wait-for Demo cream",
        "tap Demo cream, Prescription medication", "wait-for #editBtn", "tap #editBtn", "tap #selectEndDateBtn",
        "wait-for #doneBtn", "tap #doneBtn", "tap #saveBtn", "wait-for may have been saved 30", "snapshot-fault",
        "alert OK", "quit"},
       {"snapshot-end"},
       [](T test) {
         EXPECT_THAT(test.shownAt("named"),
                     HasSubstr("Alert \"Your end date for 'Demo cream' may have been saved.\""));
         const auto medicines = test.records("medicine");
         ASSERT_EQ(medicines.size(), 1u);
         EXPECT_TRUE(medicines[0].contains("endDate")) << medicines[0].dump();
         EXPECT_EQ(callsMade(test, "POST", "medicationAnswers/updateMedicineEndDateQirStudy"), 1u);
       },
       prescribeDemoCream, nullptr, {},
       [](LostReplyRoadsTest& test) {
         test.failingGateway().fail("POST", "medicationAnswers/patientTakenMedicine", 1, 502);
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(RestartedKeys, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(namedAtTheNextStart(
                             restartedKeyRoads(), {"TicketLostThenGivenAgainAfterARestart",
                                                   "AdverseEventEditLostThenCorrectedAfterARestart",
                                                   "GuidedPhotographInDoubtAtTheEndThenNamedAtTheNextStart",
                                                   "DoseInDoubtAtTheEndThenNamedAtTheNextStart",
                                                   "EndDateInDoubtAtTheEndThenNamedAtTheNextStart"}))),
                         roadName);

}  // namespace
}  // namespace e2e
