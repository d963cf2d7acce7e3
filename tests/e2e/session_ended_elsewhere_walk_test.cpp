// A session ended by the participant's sign-in on another phone, walked against the study server:
// the other phone's code is accepted just as the program's call reaches the server. Every screen
// that holds the participant's words, answers, photographs or signature sends them and is answered
// that the session has ended: the program shows the sign-in screen with the server's words over it
// and names what the screen held that was not saved, and the server keeps nothing of the call. The
// lock's Sign out and "Forgot your passcode?" name it too. A password changed on another phone or
// through the mailed link is told in its own words.
#include <gmock/gmock.h>

#include <atomic>
#include <algorithm>
#include <ctime>
#include <memory>

#include "tests/e2e/password_sign_in.h"
#include "tests/e2e/photographs_sent_before.h"
#include "tests/e2e/view_pictures.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* sessionEnded = sessionEndedElsewhere;

// The server's words over the sign-in screen with what was not saved, and no session left on the
// phone.
void signInAsked(const LostReplyRoadsTest& test, const std::string& notSaved, const char* words = sessionEnded) {
  const std::string shown = test.shownAtEnd();
  EXPECT_THAT(shown, HasSubstr("LoginViewController"));
  EXPECT_THAT(shown, HasSubstr(words));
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
      // The first Submit was stored and its reply lost, and the read after it failed: the server may
      // hold the note, and the words say so. Submit again reads the notes first, and that read is
      // answered that the session has ended: nothing is sent, and the note is named as one that may
      // not have been saved.
      {"TextNoteLostThenSubmittedAfterASignInElsewhere", Start::enrolled,
       {Fault::replyLost, "POST", "userTextDiary/saveUserTextDiary", 1},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), okAlert, {"tap #submitBtn"}, toldAndSignIn}),
       {},
       [](T test) {
         signInAsked(test, "Your note 'After lunch' may have been saved.");
         EXPECT_EQ(test.records("textNote").size(), 1u) << "the first Submit's note, stored before its reply was lost";
         EXPECT_EQ(callsMade(test, "POST", "userTextDiary/saveUserTextDiary"), 1u) << "nothing sent after the read";
       },
       signInElsewhereAsTheReadComes("userTextDiary/saveUserTextDiary", notesRead, 2), nullptr, {},
       readAfterItFails(notesRead)},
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

// One screen that holds the participant's words: the steps up to its Submit (the call at `path`,
// the `nth` of the walk, meets the ended session), the notice the sign-in screen shows, and what
// the server must not hold.
struct HeldWords {
  std::string name;
  Start start;
  std::vector<std::string> steps;
  std::string path;
  int nth;
  std::string notice;
  std::function<void(const LostReplyRoadsTest&)> nothingStored;
  std::function<void(LostReplyRoadsTest&)> prepare = nullptr;
};

Road roadOf(const HeldWords& held) {
  const auto elsewhere = signInElsewhereAsItComes(held.path, held.nth);
  return {held.name,
          held.start,
          {Fault::none, "", "", 0},
          joined({held.steps, toldAndSignIn}),
          {},
          [held](const LostReplyRoadsTest& test) {
            signInAsked(test, held.notice);
            held.nothingStored(test);
          },
          [held, elsewhere](LostReplyRoadsTest& test) {
            if (held.prepare) held.prepare(test);
            elsewhere(test);
          }};
}

// `steps` with the fault's picture taken before their last step, the Submit.
std::vector<std::string> pictureBeforeSubmit(std::vector<std::string> steps) {
  steps.insert(steps.end() - 1, "snapshot-fault");
  return steps;
}

// The phone's sign-in up to the tabs, where the participant information is asked first.
std::vector<std::string> signInToTheParticipantInformation() {
  auto commands = LostReplyRoadsTest::signInCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password);
  commands.erase(std::find(commands.begin(), commands.end(), "wait-for Apple health"), commands.end());
  return commands;
}

std::vector<Road> heldWordsRoads() {
  using T = const LostReplyRoadsTest&;
  const auto none = [](T test, const std::string& kind) { EXPECT_TRUE(test.records(kind).empty()) << kind; };
  const std::vector<HeldWords> screens = {
      {"DoseAfterASignInElsewhere", Start::enrolled,
       {"tap Study Drug Log", "wait-for Week 1 dose", "tap Week 1 dose", "wait-for #submitButton",
        "tap #datePickerButton", "wait-for [Ok]", "alert Ok", "tap #nowButton", "type #locationField Home",
        "type #commentsTextView Evening dose with dinner", "snapshot-fault", "tap #submitButton"},
       "studyDrugLog/updateStudyDrugLog", 1, "Your study-drug dose 'Week 1' was not saved.",
       [](T test) {
         for (const auto& dose : test.records("drugLog")) EXPECT_FALSE(dose.contains("comments")) << dose.dump();
       }},
      {"ReportAnswerAfterASignInElsewhere", Start::enrolled,
       {"tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events", "wait-for #addEventBtn",
        "tap #addEventBtn", "wait-for \"Question 1 of 5\"", "wait-for-gone Loading",
        "type #blankTextField Itchy rash on both wrists", "snapshot-fault", "tap #nextBtn"},
       "adverseEventAnswers/save", 2, "Your answer to 'Demo item A1: What happened?' was not saved.",
       [](T test) { EXPECT_TRUE(test.answers("adverseEvent").empty()); }},
      {"AdverseEventEditAfterASignInElsewhere", Start::enrolled, pictureBeforeSubmit(editAdverseEventTreatment),
       "adverseEvents/saveAdverseEvents", 1, "Your adverse event 'Itchy rash on both wrists' was not saved.",
       [](T test) {
         for (const auto& event : test.records("adverseEvent")) {
           EXPECT_NE(event.value("treatedWith", ""), "Cool compress") << event.dump();
         }
       }},
      {"MedicineEndDateAfterASignInElsewhere", Start::enrolled,
       {"tap #sideMenuBtn", "wait-for Medications", "tap Medications", "wait-for Demo cream",
        "tap Demo cream, Prescription medication", "wait-for #editBtn", "tap #editBtn", "tap #selectEndDateBtn",
        "wait-for #doneBtn", "tap #doneBtn", "snapshot-fault", "tap #saveBtn"},
       "medicationAnswers/updateMedicineEndDateQirStudy", 1, "Your end date for 'Demo cream' was not saved.",
       [](T test) {
         const auto medicines = test.records("medicine");
         ASSERT_EQ(medicines.size(), 1u);
         EXPECT_FALSE(medicines[0].contains("endDate")) << medicines[0].dump();
       },
       prescribeDemoCream},
      {"VoiceNoteAfterASignInElsewhere", Start::enrolled,
       {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn", "tap #addVoiceNoteBtn",
        "wait-for #mTitleTextField", "type #mTitleTextField Morning itch", "tap #recordButton",
        "wait-for UILabel \"11\" #timerLbl 60", "tap #recordButton", "snapshot-fault", "tap #submitBtn"},
       "userVoiceDiary/qirUploadUserVoice", 1,
       "Your voice note 'Morning itch' was not saved. It is kept on this phone for when you sign in again.",
       [none](T test) {
         none(test, "voiceNote");
         // Named by its screen, it is not counted again among the recordings kept on the phone.
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("voice recording")));
       }},
      {"KeptPhotographAfterASignInElsewhere", Start::enrolled,
       joined({{"tap Body Map", "wait-for NEXT", "tap NEXT"}, bodyMapLibraryPhotograph("#rightthighBtn"),
               {"snapshot-fault", "alert Keep (Save to Gallery)"}}),
       "images/save-affected-image", 1, "Your photograph of 'Front right thigh' was not saved.",
       [none](T test) {
         none(test, "affectedImage");
         none(test, "galleryImage");
       }},
      // A guided view's camera shot and a review's retake, each refused as its upload meets the
      // ended session: named on the sign-in screen, and the view holds what it held before.
      {"GuidedViewAfterASignInElsewhere", Start::enrolled,
       {"tap Photographs", "wait-for Full Body", "tap Full Body", "wait-for Front of your body",
        "wait-for-gone Loading", "tap Front of your body", "wait-for [Camera]", "alert Camera",
        "wait-for Take Picture", "tap Take Picture", "wait-for Use Photo", "snapshot-fault", "tap Use Photo"},
       "qir/surveyImage/save-survey-image", 1, "Your photograph of 'Front of your body' was not saved.",
       [](T test) { EXPECT_EQ(viewRecords(test, "frontOfYourBody"), 0); }},
      {"ReviewRetakeAfterASignInElsewhere", Start::enrolled,
       joined({{"tap Photographs"}, retakeTheFront,
               {"wait-for [Gallery]", "alert Gallery", "wait-for #libraryPhoto5", "snapshot-fault",
                "tap #libraryPhoto5"}}),
       "qir/surveyImage/save-survey-image", 1, "Your photograph of 'Front of your body' was not saved.",
       [](T test) {
         EXPECT_EQ(viewRecords(test, "frontOfYourBody"), 1);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'surveyImage'"), 4)
             << "the section's pictures as stored before the retake";
       },
       [](LostReplyRoadsTest& test) { photographViews(test.server->port(), test.enrolmentToken, false, 1); }},
      {"SurveyAnswerAfterASignInElsewhere", Start::enrolled,
       {"tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn", "wait-for Demo item W2", "tap Yes",
        "tap #nextBtn", "wait-for Demo item W3", "wait-for-gone Loading", "tap a. Dry skin", "tap c. Cracking",
        "snapshot-fault", "tap #nextBtn"},
       "qir/survey/answer-save", 4,
       "Your answer to 'Demo item W3: Which of these did you notice this week?' was not saved.",
       [](T test) { EXPECT_FALSE(test.answers("survey").contains(2)) << "W3 stored"; }},
      {"ParticipantInformationAnswerAfterASignInElsewhere", Start::enrolledAtSignIn,
       joined({signInToTheParticipantInformation(),
               {"wait-for complete the Participant Information survey", "alert OK", "wait-for Demo item H1",
                "wait-for-gone Loading", "tap Asthma", "tap #nextBtn", "wait-for Demo item H2",
                "wait-for-gone Loading", "tap As a teenager", "snapshot-fault", "tap #nextBtn"}}),
       "qir/medicalHistory/answers/saveAnswers", 3,
       "Your answer to 'Demo item H2: When did your eczema start?' was not saved.",
       [](T test) { EXPECT_FALSE(test.answers("medicalHistory").contains(1)) << "H2 stored"; },
       [](LostReplyRoadsTest& test) { test.forgetParticipantInformation(); }},
      {"ConsentAfterASignInElsewhere", Start::newcomer,
       joined({toStudyList(), toScreening, screeningS1ToS5,
               {"tap A lot", "tap Submit", "wait-for We will review your answers", "tap #noBtn",
                "wait-for Congratulations", "tap Continue", "wait-for This is a demo of the study app", "tap Next",
                "wait-for #signatureView", "draw #signatureView", "snapshot-fault", "tap Submit"}}),
       "consent/saveUserConsent", 1, "Your signature on the 'Consent Form' was not saved.",
       [none](T test) { none(test, "consent"); }},
  };
  std::vector<Road> roads;
  for (const auto& screen : screens) roads.push_back(roadOf(screen));
  return roads;
}

// The participant's own sign-out from the lock over a note typed and not submitted: the sign-in
// screen names the note, and the server holds none.
Road lockSignOutOverANote(const std::string& name, const std::string& button) {
  return {name, Start::enrolled, {Fault::none, "", "", 0},
          joined({toTextNotes,
                  {"tap #addVoiceNoteBtn", "wait-for #titleTextField", "type #titleTextField After lunch",
                   "type #descTextField Hands itchy", "background 600", "wait-for Enter personal passcode",
                   "snapshot-fault", "tap " + button, "wait-for Signed out", "snapshot-end", "alert OK",
                   "wait-for #logInButton"}}),
          {},
          [](const LostReplyRoadsTest& test) {
            const std::string shown = test.shownAtEnd();
            EXPECT_THAT(shown, HasSubstr("LoginViewController"));
            EXPECT_THAT(shown, HasSubstr("Your note 'After lunch' was not saved."));
            EXPECT_EQ(test.phoneSession(), "");
            EXPECT_TRUE(test.records("textNote").empty());
          }};
}

// The appointment's correction `refused` named not saved over the sign-in screen, and never sent:
// the one appointment keeps the words `stored`, sent in `calls` calls.
void correctionRefused(const LostReplyRoadsTest& test, const std::string& refused, const std::string& stored,
                       std::size_t calls) {
  signInAsked(test, "Your appointment '" + refused + "' was not saved.");
  EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("may have been saved")));
  const auto appointments = test.records("appointment");
  ASSERT_EQ(appointments.size(), 1u);
  EXPECT_EQ(appointments[0].value("title", ""), stored) << "the words stored before stand";
  EXPECT_EQ(callsMade(test, "POST", "appointment/saveAppointment"), calls) << "the correction never sent";
}

std::vector<Road> ownEndRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      lockSignOutOverANote("LockSignOutOverANote", "Sign out"),
      lockSignOutOverANote("LockForgotPasscodeOverANote", "Forgot your passcode?"),
      // The first Create stored and its reply lost; corrected, Create reads the calendar first and
      // that read is answered that the session ended: the server holds the first words, never the
      // corrected ones, so those were not saved.
      {"AppointmentCorrectionRefusedAfterALostReply", Start::enrolled,
       {Fault::replyLost, "POST", "appointment/saveAppointment", 1},
       joined({{"tap Calendar", "wait-for #addEventBtn"}, appointmentCreated("Skin check", "Bring the diary"),
               okAlert, {"type #titleTextField , at the clinic", "tap #createEvent"}, toldAndSignIn}),
       {},
       [](T test) { correctionRefused(test, "Skin check, at the clinic", "Skin check", 1); },
       signInElsewhereAsTheReadComes("appointment/saveAppointment", appointmentsRead, 2), nullptr, {},
       readAfterItFails(appointmentsRead)},
      // The same for an edit: stored, its reply lost, then corrected; the correction's read is the
      // third after the appointment's Create (the calendar's, the edit's read-back, its own).
      {"AppointmentEditCorrectionRefusedAfterALostReply", Start::enrolled,
       {Fault::replyLost, "POST", "appointment/saveAppointment", 2},
       joined({skinCheckCreatedThenEdited, okAlert, {"type #titleTextField , room 4", "tap #createEvent"},
               toldAndSignIn}),
       {},
       [](T test) { correctionRefused(test, "Skin check, at the clinic, room 4", "Skin check, at the clinic", 2); },
       signInElsewhereAsTheReadComes("appointment/saveAppointment", appointmentsRead, 3), nullptr, {},
       readAfterItFails(appointmentsRead)},
  };
}

constexpr const char* passwordChangedElsewhere =
    "Your password was changed, so this session has ended. Please log in again with the new password.";
constexpr const char* passwordChosenElsewhere = "Changed#34";

// A note sent as the participant's password is changed elsewhere by `change`, before the server
// reads the note: the phone is told the password was changed, the server keeps no note, every ended
// session is told that reason, and only the new password signs in.
Road noteAfterAPasswordChanged(const std::string& name, std::function<bool(const LostReplyRoadsTest&)> change) {
  return {name, Start::enrolled, {Fault::none, "", "", 0},
          joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"),
                  {"wait-for " + std::string(passwordChangedElsewhere) + " 30", "snapshot-end", "alert OK",
                   "wait-for #logInButton"}}),
          {},
          [](const LostReplyRoadsTest& test) {
            signInAsked(test, "Your note 'After lunch' was not saved.", passwordChangedElsewhere);
            EXPECT_TRUE(test.records("textNote").empty());
            // The phone's session and the enrolment's before it, each told the new password.
            EXPECT_EQ(test.count("SELECT COUNT(*) FROM ended_sessions WHERE why = 'passwordChanged'"), 2);
            EXPECT_EQ(test.count("SELECT COUNT(*) FROM ended_sessions"), 2);
            EXPECT_EQ(signInStatus(test, passwordChosenElsewhere), 200);
            EXPECT_EQ(signInStatus(test, LostReplyRoadsTest::password), 401);
          },
          [change](LostReplyRoadsTest& test) {
            auto changed = std::make_shared<std::atomic<bool>>(false);
            test.failingGateway().whenCallComes([&test, change, changed](const std::string&, const std::string& came) {
              if (!came.ends_with("userTextDiary/saveUserTextDiary") || changed->exchange(true)) return;
              EXPECT_TRUE(change(test));
            });
          }};
}

std::vector<Road> passwordChangedRoads() {
  using T = const LostReplyRoadsTest&;
  return {noteAfterAPasswordChanged("TextNoteAfterAPasswordChangedOnAnotherPhone",
                                    [](T test) {
                                      return test.changePasswordElsewhere(LostReplyRoadsTest::email,
                                                                          LostReplyRoadsTest::password, passwordChosenElsewhere);
                                    }),
          noteAfterAPasswordChanged("TextNoteAfterAPasswordResetThroughTheMail", [](T test) {
            return test.resetPasswordByMail(LostReplyRoadsTest::email, passwordChosenElsewhere);
          })};
}

INSTANTIATE_TEST_SUITE_P(HeldWordsEndedElsewhere, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(heldWordsRoads())), roadName);
INSTANTIATE_TEST_SUITE_P(OwnAndRefusedEnds, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(ownEndRoads())), roadName);
INSTANTIATE_TEST_SUITE_P(SessionEndedElsewhere, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(sessionEndedRoads())), roadName);
INSTANTIATE_TEST_SUITE_P(PasswordChangedElsewhere, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(passwordChangedRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
