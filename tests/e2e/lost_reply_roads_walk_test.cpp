// Every road that records, walked through a gateway that loses the reply after the server handled
// the call, holds the call past the program's (shortened) time-out, or drops it unsent; then the
// participant does what people do after the alert: Retry, the same words again, corrected words,
// or a restart of the program. Each row reads the server's database afterwards: one record or
// answer, on its own question, with the words last confirmed, no file left behind, and the screen
// agreeing with what is stored.
#include <gmock/gmock.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "server/database.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST_P(LostReplyRoadsTest, KeepsOneRecordWithTheLastConfirmedWords) {
  const Road& road = GetParam();
  failTheCall(road.failed);
  for (const auto& call : road.alsoFailed) failTheCall(call);
  if (road.whileReplyLost) gateway->whenReplyLost([this, &road] { road.whileReplyLost(*this); });
  if (road.prepare) road.prepare(*this);
  const std::vector<std::string> start =
      road.start == Start::enrolled
          ? firstStart(email, password)
          : std::vector<std::string>{"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn"};
  // A walk that stops short (the screen never shows what it should) is told, and the database is
  // read all the same.
  EXPECT_EQ(walk(scriptOf(start, road.steps)), 0) << whereItStopped();
  firstWalkFault = printedAt(road.name + "-fault");
  if (road.failed.fault == Fault::dropped) {
    EXPECT_EQ(gateway->droppedCalls(), 1);
  } else if (road.failed.fault == Fault::replyLost || road.failed.fault == Fault::replyWithheldUntilNextCall) {
    EXPECT_EQ(gateway->lostReplies(), 1);
  }
  if (road.beforeRestart) road.beforeRestart(*this);
  if (!road.restart.empty()) {
    EXPECT_EQ(walk(scriptOf(secondStart(), road.restart)), 0) << whereItStopped();
  }
  road.check(*this);
}

// The medication questionnaire to M4 from wherever `open` leaves it at M1, M4 answered, then its
// Previous (the call that fails): the read after it finds the questionnaire where the Previous left
// it, so nothing is sent again, and the participant goes on from there (`onFromRead`) to Submit:
// one medicine, M4 on its question.
std::vector<std::string> medicationPreviousThenSubmit(const std::vector<std::string>& open,
                                                      const std::vector<std::string>& onFromRead) {
  return joined({open, medicationM1ToM4, {"tap Every day", "tap #previousBtn"}, onFromRead,
                 {"tap Every day", "tap Submit", "wait-for Medication added successfully.", "snapshot-end",
                  "alert OK"}});
}

// A task's questionnaire resumes where it stands: M3, as the Previous left it.
const std::vector<std::string> fromM3 = {"wait-for Demo item M3", "wait-for-gone Loading", "tap Next",
                                         "wait-for Demo item M4"};
// A medication type's questionnaire opens afresh for each new medication: its read starts it again,
// and the participant hears so.
const std::vector<std::string> fromM1 =
    joined({{"wait-for These questions start again 30", "alert OK"}, medicationM1ToM4});

void oneMedicineAnsweredOnItsQuestions(const LostReplyRoadsTest& test) {
  const auto medicines = test.records("medicine");
  ASSERT_EQ(medicines.size(), 1u) << "a second medicine from the repeat";
  EXPECT_EQ(medicines[0].value("medicineName", ""), "Demo mild steroid cream");
  EXPECT_EQ(medicines[0].value("frequency", "Every day"), "Every day");
}

const std::vector<std::string> openSettings = {"tap #sideMenuBtn", "wait-for Settings", "tap Settings",
                                               "wait-for Invitation to Future Studies"};


std::vector<Road> enrolledRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // I1's step dropped unsent: the read after it finds I1 unanswered, so the answer is told as one
      // that may have been saved, and Next reads again before it goes.
      {"ItchStepDroppedThenRetried", Start::enrolled, {Fault::dropped, "POST", "qir/survey/answer-save", 2},
       joined({{"tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn"}, okAlert,
               {"wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Question 2 of 5"));
         const auto stored = test.answers("survey");
         ASSERT_TRUE(stored.contains(0));
         EXPECT_EQ(stored.at(0).answer, "0");
         EXPECT_FALSE(stored.contains(1)) << "I2 is not answered yet";
       }},
      {"MedicationFromHomePreviousLostThenSubmit", Start::enrolled,
       {Fault::replyLost, "POST", "qir/medication/save", 5},
       medicationPreviousThenSubmit({"tap Medication usage"}, fromM3), {}, oneMedicineAnsweredOnItsQuestions},
      {"MedicationFromFlarePreviousLostThenSubmit", Start::enrolled,
       {Fault::replyLost, "POST", "flareTask/save-flare-medication", 5},
       medicationPreviousThenSubmit({"tap #flareTasks", "wait-for Medication usage", "tap Medication usage"}, fromM3),
       {},
       oneMedicineAnsweredOnItsQuestions},
      {"MedicationFromTheListPreviousLostThenSubmit", Start::enrolled,
       {Fault::replyLost, "POST", "qir/savePrescriptionAndOtcMedication", 5},
       medicationPreviousThenSubmit(addPrescriptionMedication, fromM1),
       {}, oneMedicineAnsweredOnItsQuestions},
      // The ticket reaches the server once the phone gave up on it; corrected, Submit reads the
      // tickets first and finds it, with its photograph, as first given.
      {"TicketHeldThenCorrected", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "suggestionTicket/saveSuggestionTicket", 1},
       joined({toSupportTickets, ticketSent("Reminder came twice", "Two reminders arrived this morning."), okAlert,
               {"type #titleField , then once", "tap Submit", "wait-for was saved as first given 30",
                "snapshot-told", "alert OK", "tap #backBtn", "wait-for Raise a ticket",
                "wait-for Reminder came twice", "snapshot-end"}}),
       {},
       [](T test) {
         const auto tickets = test.records("ticket");
         ASSERT_EQ(tickets.size(), 1u);
         EXPECT_EQ(tickets[0].value("title", ""), "Reminder came twice");
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'ticket'"), 1);
         EXPECT_THAT(test.shownAt("told"), HasSubstr("Your changes since were not sent."));
         // Named by what is stored, never by the words that were not sent.
         EXPECT_THAT(test.shownAt("told"), HasSubstr("Your ticket 'Reminder came twice' was saved as first given"));
         EXPECT_THAT(test.shownAt("told"), Not(HasSubstr("then once' was saved")));
       },
       readFailsAfterSubmit("suggestionTicket/saveSuggestionTicket", ticketsRead)},
      // The note stored and its reply lost, then corrected: Submit reads the notes first and finds
      // the note as first given; the notes have no edit, so the correction is told unsent.
      {"TextNoteLostThenCorrected", Start::enrolled,
       {Fault::replyLost, "POST", "userTextDiary/saveUserTextDiary", 1},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), okAlert,
               {"type #descTextField , again", "tap #submitBtn", "wait-for was saved as first given",
                "snapshot-told", "alert OK", "tap #backBtn", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                "wait-for After lunch", "snapshot-end"}}),
       {},
       [](T test) {
         const auto notes = test.records("textNote");
         ASSERT_EQ(notes.size(), 1u);
         EXPECT_EQ(notes[0].value("text", ""), "Hands itchy") << notes[0].dump();
         EXPECT_THAT(test.shownAt("told"), HasSubstr("Your changes since were not sent."));
         EXPECT_EQ(callsMade(test, "POST", "userTextDiary/saveUserTextDiary"), 1u) << "nothing sent again";
       },
       nullptr, nullptr, {}, readAfterItFails(notesRead)},
      {"DoseLostThenRestart", Start::enrolled, {Fault::replyLost, "POST", "studyDrugLog/updateStudyDrugLog", 1},
       joined({{"tap Study Drug Log", "wait-for Week 1 dose", "tap Week 1 dose", "wait-for #submitButton",
                "tap #datePickerButton", "wait-for [Ok]", "alert Ok", "tap #nowButton", "type #locationField Home",
                "type #commentsTextView Evening dose with dinner", "tap #submitButton"},
               okAlert}),
       // The week's dose recorded once, home lists its task among the completed ones.
       {"tap #completedTasks", "wait-for Study Drug Log", "snapshot-end"},
       [](T test) {
         const auto doses = test.records("drugLog");
         ASSERT_EQ(doses.size(), 1u);
         EXPECT_EQ(doses[0].value("comments", ""), "Evening dose with dinner");
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("UILabel \"Study Drug Log\" #taskTitle\n            UILabel \"Completed\""));
       }},
      {"ProfilePasswordLostThenCorrectedName", Start::enrolled,
       {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({openAccount, profileEditWithANewPassword, okAlert,
               {"type #mLastNameTextField s", "tap #mSaveButton", "wait-for Profile Updated successfully",
                "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.text("SELECT last_name FROM users"), "Weeksons");
         EXPECT_NE(test.text("SELECT password_hash FROM users"), test.passwordHashAtStart);
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("The current password is not correct")));
       }},
      // The next change, told the first is in force, mistypes the current password: refused with
      // the server's reason, it leaves the first edit whole (its name and its new password), never
      // the password it replaced.
      {"ProfilePasswordLostThenCorrectionRefused", Start::enrolled,
       {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({openAccount, profileEditWithANewPassword,
               {"wait-for Profile Updated successfully 30", "alert OK", "type #mLastNameTextField s",
                "type #mOldPasswordTextField Secret#R5x", "type #mNewPasswordTextField Other#567",
                "type #mReenterPasswordTextField Other#567", "tap #mSaveButton",
                "wait-for The current password is not correct", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.text("SELECT last_name FROM users"), "Weekson") << "the first edit's name";
         EXPECT_NE(test.text("SELECT password_hash FROM users"), test.passwordHashAtStart)
             << "the first edit's password stands";
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Please check network connection")));
       }},
      {"ProfilePhotographLostThenAnother", Start::enrolled,
       {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({openAccount,
               {"tap #editBtn", "alert OK", "tap #mPhotoButton", "alert Gallery", "wait-for #photoLibraryGrid",
                "tap #libraryPhoto2", "wait-for #mNewPasswordTextField", "tap #mSaveButton"},
               okAlert,
               {"tap #mPhotoButton", "alert Gallery", "wait-for #photoLibraryGrid", "tap #libraryPhoto3",
                "wait-for #mNewPasswordTextField", "tap #mSaveButton",
                "wait-for Profile Updated successfully", "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         ASSERT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'profilePhoto'"), 1);
         // The second photograph is a new edit of the account the read showed: our server keeps the
         // one it replaced while the first edit's key lasts, the study's back end none.
         EXPECT_EQ(test.files("profilePhoto"), LostReplyRoadsTest::GetParam().onTheStudysBackEnd ? 1u : 2u);
         const auto shown = phoneValue(test, "imageURL");
         ASSERT_TRUE(shown.has_value());
         EXPECT_THAT(*shown, HasSubstr(test.text("SELECT stored_name FROM files WHERE kind = 'profilePhoto'")));
         EXPECT_EQ(test.pictureStatus(*shown), 200) << *shown;
       }},
      // The switches read again show the lost switch stored, so it is told as stored, never as lost.
      {"SettingLostThenShownAsStored", Start::enrolled,
       {Fault::replyLost, "POST", "users/updateAccountSettings", 1},
       joined({openSettings, {"tap #emailNotifications", "wait-for [Yes]", "alert Yes"}, okAlert,
               {"wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         const std::string stored = test.text("SELECT email_enabled FROM users");
         const auto phone = phoneValue(test, "emailEnabled");
         EXPECT_EQ(phone.value_or("none"), stored) << "the phone keeps what the server holds";
         const std::string told = test.shownAtFault();
         EXPECT_THAT(told, HasSubstr("Settings updated successfully"));
         EXPECT_THAT(told, HasSubstr(std::string("#emailNotifications ") + (stored == "1" ? "on" : "off")));
         EXPECT_EQ(test.output.find("Alert \"Please check network connection\""), std::string::npos)
             << "the stored switch told as lost";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr(std::string("#emailNotifications ") + (stored == "1" ? "on" : "off")));
       }},
      // Email notifications turned off, the update held past its time-out, the lock meanwhile:
      // after the passcode the switch shows off, as given, not the on stored before it, and the
      // server, which the call reaches once the program gave up, holds off.
      {"SettingHeldWhileLocked", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "users/updateAccountSettings", 1},
       joined({openSettings,
               {"tap #emailNotifications", "wait-for [Yes]", "alert Yes", "background 600",
                "wait-for Enter personal passcode", "type #passcodeTextField1 2580", "tap #submitBtn",
                "wait-for-gone Enter personal passcode", "screen", "wait-for Settings updated successfully 30",
                "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.text("SELECT email_enabled FROM users"), "0");
         EXPECT_THAT(test.screenAfter("screen"), HasSubstr("#emailNotifications off")) << "before the server answered";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("#emailNotifications off"));
         EXPECT_EQ(phoneValue(test, "emailEnabled").value_or("none"), "0");
       },
       // Long enough for the lock and the passcode to come and go while the update is out.
       [](LostReplyRoadsTest& test) { test.programSettings.push_back("VELM_REQUEST_TIMEOUT=15"); }},
      // The study status read after the lost reply fails: told it may have been saved; Submit reads
      // again, finds the withdrawal held (it ended the session), and sends nothing: told received,
      // with no word that the reason and signature may have been saved.
      {"WithdrawalLostThenSentAgain", Start::enrolled, {Fault::replyLost, "POST", "users/withdrawalAccount", 1},
       joined({openAccount,
               {"tap #deactivateBtn", "wait-for want to end my participation", "type #reasonTextView Moving abroad",
                "draw #signatureView", "tap #doneBtn", "scroll #scrollView bottom", "tap #submitBtn"},
               okAlert,
               {"tap #submitBtn", "wait-for has been received 30", "snapshot-end", "alert OK", "wait-for #logInButton"}}),
       {},
       [](T test) {
         ASSERT_EQ(test.records("withdrawal").size(), 1u);
         EXPECT_EQ(test.count("SELECT withdrawn FROM users"), 1);
         EXPECT_EQ(callsMade(test, "POST", "users/withdrawalAccount"), 1u);
         EXPECT_EQ(test.output.find("Your session has expired"), std::string::npos) << "the repeat was refused";
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Your reason and signature for withdrawing may have been saved"));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Your withdrawal from the study has been received"));
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("may have been saved")));
       },
       readFailsAfterSubmit("users/withdrawalAccount", "patient/getPatientStudyStatus")},
      // The withdrawal's reply lost and the read after it failed, the program left at its alert and
      // started again: the server ended the session, and its words over the sign-in screen say the
      // withdrawal arrived.
      Road{.name = "WithdrawalLostThenRestart",
           .start = Start::enrolled,
           .failed = {Fault::replyLost, "POST", "users/withdrawalAccount", 1},
           .steps = joined({openAccount,
                            {"tap #deactivateBtn", "wait-for want to end my participation",
                             "type #reasonTextView Moving abroad", "draw #signatureView", "tap #doneBtn",
                             "scroll #scrollView bottom", "tap #submitBtn"},
                            okAlert}),
           .restart = {"wait-for Your withdrawal from the study has been received 30", "snapshot-end", "alert OK",
                       "wait-for #logInButton"},
           .check =
               [](T test) {
                 ASSERT_EQ(test.records("withdrawal").size(), 1u);
                 EXPECT_EQ(test.count("SELECT withdrawn FROM users"), 1);
                 EXPECT_THAT(test.shownAtEnd(), HasSubstr("LoginViewController"));
                 EXPECT_THAT(test.shownAtEnd(),
                             HasSubstr("Your withdrawal from the study has been received, so this session has ended."));
                 EXPECT_EQ(test.output.find("Your session has expired"), std::string::npos);
                 EXPECT_EQ(test.phoneSession(), "") << "the ended session is gone from the phone";
               },
           // The study status read after the lost reply fails too, so the form is left in doubt.
           .prepare = readFailsAfterSubmit("users/withdrawalAccount", "patient/getPatientStudyStatus"),
           .restartEndsAtThePasscode = true},
      {"BodyMapLostThenAnotherArea", Start::enrolled,
       {Fault::replyLost, "POST", "images/save-affected-image", 1},
       joined({{"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn"},
               bodyMapPhotograph("#rightthighBtn"), {"alert Keep (Save to Gallery)"}, alertAnswered("Don't Send"),
               // The gallery copy was saved, the area left in doubt: its alert comes after the failure's.
               {"wait-for was not sent again", "alert OK", "wait-for #rightthighBtn"},
               bodyMapPhotograph("#headBodySectionBtn"),
               {"alert Keep (Save to Gallery)", "wait-for Image saved successfully", "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         std::vector<std::string> areas;
         for (const auto& kept : test.records("affectedImage")) areas.push_back(kept.value("description", ""));
         EXPECT_THAT(areas, testing::UnorderedElementsAre("front_right_thigh", "front_head"));
         EXPECT_EQ(test.files("affectedImage_"), areas.size()) << "each kept photograph is a file of its own";
       }},
  };
}

// From the home tab to a voice note recorded and submitted.
const std::vector<std::string> recordedVoiceNoteSubmitted = {
    "tap #sideMenuBtn",   "wait-for My Diary", "tap My Diary",   "wait-for #addVoiceNoteBtn",
    "tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Morning itch",
    "tap #recordButton",  "wait-for UILabel \"11\" #timerLbl 60", "tap #recordButton", "tap #submitBtn"};
// From My Diary, signed out with nothing to tell.
const std::vector<std::string> signedOutWithoutNotice = {"wait-for-gone Loading", "tap #sideMenuBtn",
                                                         "wait-for #sideTableView", "tap Logout",
                                                         "wait-for #emailAddressTextField", "snapshot-end"};

void oneVoiceNoteOnTheServerNoneOnThePhone(const LostReplyRoadsTest& test) {
  ASSERT_EQ(test.records("voiceNote").size(), 1u);
  EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote'"), 1);
  EXPECT_THAT(test.output, Not(HasSubstr("Kept on this phone"))) << "the sign-out tells of no recording";
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test.phoneFolder(), ignored)) {
    EXPECT_NE(entry.path().extension(), ".m4a") << entry.path() << " is left on the phone";
  }
}

// The bytes of the picture the server holds now for the front of the body.
std::string storedFrontPicture(const LostReplyRoadsTest& test) {
  const std::string name = test.text(
      "SELECT json_extract(fields, '$.partImage') FROM records WHERE kind = 'surveyImage' AND "
      "json_extract(fields, '$.view') = 'frontOfYourBody'");
  if (name.empty()) return {};
  std::ifstream file(test.folder / "server" / "files" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<Road> moreEnrolledRoads() {
  using T = const LostReplyRoadsTest&;
  // The front's picture as the server stored it from the shot whose reply was lost.
  const auto lostFront = std::make_shared<std::string>();
  return {
      {"VoiceNoteHeldThenSentAgain", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "userVoiceDiary/qirUploadUserVoice", 1},
       joined({{"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn",
                "tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Morning itch",
                "tap #recordButton", "wait-for UILabel \"11\" #timerLbl 60", "tap #recordButton", "tap #submitBtn"},
               okAlert, {"tap #submitBtn", "wait-for Recording saved successfully 30", "alert OK", "snapshot-end"}}),
       {},
       [](T test) {
         ASSERT_EQ(test.records("voiceNote").size(), 1u);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote'"), 1);
       }},
      // Accepted on the participant's second Submit, the recording is the server's: the phone's
      // copy goes, and the sign-out has nothing to tell.
      {"VoiceNoteLostThenSentAgainAndSignedOut", Start::enrolled,
       {Fault::replyLost, "POST", "userVoiceDiary/qirUploadUserVoice", 1},
       joined({recordedVoiceNoteSubmitted, okAlert,
               {"tap #submitBtn", "wait-for Recording saved successfully 30", "alert OK", "wait-for #addVoiceNoteBtn"},
               signedOutWithoutNotice}),
       {},
       oneVoiceNoteOnTheServerNoneOnThePhone},
      // Left with Back after the alert instead: the screen reads the voice notes before it goes,
      // finds the recording held, and the phone's copy goes.
      {"VoiceNoteLostThenLeftAndSignedOut", Start::enrolled,
       {Fault::replyLost, "POST", "userVoiceDiary/qirUploadUserVoice", 1},
       joined({recordedVoiceNoteSubmitted, okAlert, {"tap #backBtn", "wait-for #addVoiceNoteBtn"},
               signedOutWithoutNotice}),
       {},
       oneVoiceNoteOnTheServerNoneOnThePhone},
      {"PhotoDiaryLostThenCorrected", Start::enrolled,
       {Fault::replyLost, "POST", "userPhotoDiary/saveUserPhotoDiaryForQirStudy", 1},
       joined({{"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn"},
               photoDiaryEntrySaved("#rightthighBtn", "Right thigh"), okAlert,
               {"type #titleField , evening", "tap #saveBtn", "wait-for was saved as first given",
                "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         const auto entries = test.records("photoDiary");
         ASSERT_EQ(entries.size(), 1u);
         EXPECT_EQ(entries[0].value("title", ""), "Right thigh");
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'photoDiary'"), 1);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Your changes since were not sent."));
       },
       nullptr, nullptr, {}, readAfterItFails(photoDiaryRead)},
      // The report's last step loses its reply: the report stays, its last answer told as one that
      // may have been saved. Its Next reads where the report stands first, finds it handed in,
      // sends nothing again and tells it saved; the list shows the one event the server kept.
      {"AdverseEventReportLostAtItsLastStep", Start::enrolled,
       {Fault::replyLost, "POST", "adverseEventAnswers/save", 6},
       joined({reportAdverseEvent,
               {"tap #nextBtn", "wait-for Saved successfully 30", "alert OK", "wait-for Itchy rash on both wrists",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.output, Not(HasSubstr("may have been saved"))) << "the read settled it first";
         EXPECT_EQ(reportedAdverseEvents(test), 1u);
         EXPECT_EQ(callsMade(test, "POST", "adverseEventAnswers/save"), 7u) << "the last step sent once, then a read";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Itchy rash on both wrists"));
       }},
      {"AdverseEventEditLostThenCorrected", Start::enrolled,
       {Fault::replyLost, "POST", "adverseEvents/saveAdverseEvents", 1},
       joined({editAdverseEventTreatment, okAlert,
               {"type #treatedWith , twice a day", "tap #submitButton", "wait-for Side Effect Updated", "alert OK",
                "wait-for View Ongoing Adverse Event Details", "snapshot-end"}}),
       {},
       expectTheTreatmentCorrected, nullptr, nullptr, {}, readAfterItFails(adverseEventsRead)},
      {"AppointmentDroppedThenSentAgain", Start::enrolled, {Fault::dropped, "POST", "appointment/saveAppointment", 1},
       joined({{"tap Calendar", "wait-for #addEventBtn"}, appointmentCreated("Skin check", "Bring the diary"), okAlert,
               {"tap #createEvent", "wait-for Appointment made successfully", "alert OK", "wait-for Skin check",
                "snapshot-end"}}),
       {},
       [](T test) {
         const auto stored = test.records("appointment");
         ASSERT_EQ(stored.size(), 1u);
         EXPECT_EQ(stored[0].value("title", ""), "Skin check");
       }},
      // The front's camera shot loses its reply (read back, it is ticked as stored); the section's
      // other views taken, the front is retaken in its review with the camera: another shot is
      // another photograph under a key of its own, and the view's one picture is the retake's.
      {"GuidedPhotographLostThenRetakenInItsReview", Start::enrolled,
       {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 1},
       joined({{"tap Photographs", "wait-for Full Body", "tap Full Body", "wait-for Front of your body",
                "wait-for-gone Loading", "tap Front of your body"},
               commandsOf(cameraShot("Photo successfully saved. 30")), {"snapshot-fault", "alert OK"},
               {"tap Left side of your body"}, commandsOf(cameraShot("Photo successfully saved.")), {"alert OK"},
               {"tap Right side of your body"}, commandsOf(cameraShot("Photo successfully saved.")), {"alert OK"},
               {"tap Back of your body"}, commandsOf(cameraShot("Photo successfully saved.")),
               {"alert OK", "wait-for Upper Body", "tap #backBtn", "wait-for Full Body", "tap Full Body",
                "wait-for Section 1 Review", "wait-for-gone Loading", "tap #fullFrontBtn", "wait-for Retake",
                "tap Retake"},
               commandsOf(cameraShot("Photo successfully saved.")), {"snapshot-end", "alert OK"}}),
       {},
       [lostFront](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'surveyImage'"), 4) << "a picture a view";
         EXPECT_EQ(test.files("surveyImage_"), 4u);
         // The retake is another photograph, not a repeat of the first, where keys reach the server.
         expectKeys(test, "save-survey-image", 5);
         ASSERT_FALSE(lostFront->empty()) << "the first shot was stored";
         const std::string retake = storedFrontPicture(test);
         ASSERT_FALSE(retake.empty());
         EXPECT_NE(retake, *lostFront) << "two shots of one view are two pictures";
       },
       nullptr, nullptr, {}, [lostFront](LostReplyRoadsTest& test) { *lostFront = storedFrontPicture(test); }},
      {"ScheduleHeldThenSavedAgain", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "notifications/addNotificationSchedule", 1},
       joined({{"tap #sideMenuBtn", "wait-for Settings", "tap Settings", "wait-for Choose when notifications may arrive",
                "tap Choose when notifications may arrive", "wait-for 08:00", "tap #fromTimeBtn", "tap #doneBtn",
                "tap #saveBtn"},
               okAlert, {"tap #saveBtn", "wait-for Notification schedule saved 30", "alert OK", "snapshot-end"}}),
       {},
       // The read after the time-out fails: told it may have been saved; Save reads again, finds the
       // window sent stored, and sends nothing.
       [](T test) {
         EXPECT_EQ(test.records("notificationSchedule").size(), 1u);
         EXPECT_EQ(callsMade(test, "POST", "notifications/addNotificationSchedule"), 1u);
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Your notification schedule may have been saved"));
       },
       readFailsAfterSubmit("notifications/addNotificationSchedule", "notifications/getNotificationSchedule")},
      {"HealthUploadLostThenANewDay", Start::enrolled,
       {Fault::replyLost, "POST", "appleHealth/saveAppleHeathAndSleepData", 1},
       joined({{"tap Data", "wait-for Sync Data", "tap Sync Data", "wait-for Data Saved Successfully 30"}, okayAlert}),
       {"tap Data", "wait-for Sync Data", "tap Sync Data", "wait-for Data Saved Successfully", "alert Ok",
        "snapshot-end"},
       [](T test) {
         std::set<std::string> dates;
         const auto days = test.records("health");
         for (const auto& day : days) dates.insert(day.value("date", ""));
         EXPECT_EQ(dates.size(), days.size()) << "one record a day";
         EXPECT_EQ(days.size(), 4u) << "three days, then a fourth: none lost";
       },
       [](LostReplyRoadsTest& test) {
         healthDays(test, 3, 1);
         test.programSettings.push_back("VELM_HEALTH_DATA_FILE=" + (test.folder / "health.json").string());
       },
       [](LostReplyRoadsTest& test) { healthDays(test, 3, 0); }},
      // The first sync of two days loses its reply; the days read back hold both as sent, so it is
      // told saved. Today's walk reaches the store meanwhile, so the next Sync, a new upload under a
      // key of its own, sends three days: each is kept once, none lost.
      {"HealthUploadLostThenRepeatedWithToday", Start::enrolled,
       {Fault::replyLost, "POST", "appleHealth/saveAppleHeathAndSleepData", 1},
       joined({{"tap Data", "wait-for Sync Data", "tap Sync Data", "wait-for Data Saved Successfully 30"}, okayAlert,
               {"tap Sync Data", "wait-for Data Saved Successfully", "alert Ok", "snapshot-end"}}),
       {},
       [](T test) {
         std::map<std::string, int> perDay;
         for (const auto& day : test.records("health")) ++perDay[day.value("date", "")];
         EXPECT_EQ(perDay.size(), 3u) << "two days, then today: none lost";
         for (const auto& [date, times] : perDay) EXPECT_EQ(times, 1) << date;
         expectKeys(test, "appleHealth/saveAppleHeathAndSleepData", 2);
       },
       [](LostReplyRoadsTest& test) {
         healthDays(test, 2, 1);
         test.programSettings.push_back("VELM_HEALTH_DATA_FILE=" + (test.folder / "health.json").string());
       },
       nullptr, {}, [](LostReplyRoadsTest& test) { healthDays(test, 2, 0); }},
  };
}

// The sign-in up to the code typed, before its Submit.
std::vector<std::string> signInToTheCode() {
  auto commands = LostReplyRoadsTest::signInCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password);
  commands.resize(static_cast<std::size_t>(
      std::find(commands.begin(), commands.end(), "tap #submitButton") - commands.begin()));
  return commands;
}

std::vector<Road> lastRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // A name changed on My Account, its reply lost and the account read after it failing (told it
      // may have been saved), then the program ends: the restart names it, and My Account's read of
      // the account as it opens tells it saved, nothing sent again.
      {"ProfileNameLostThenTheProgramEndsAndToldSavedOnMyAccount", Start::enrolled,
       {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({openAccount,
               {"wait-for-gone Loading", "tap #editBtn", "alert OK", "type #mLastNameTextField son", "tap #mSaveButton",
                "wait-for Your profile changes may have been saved 30", "alert OK", "quit"}}),
       joined({openAccount, {"wait-for Your profile changes are saved. 30", "snapshot-end", "alert OK"}}),
       [](T test) {
         EXPECT_THAT(test.shownAt("named"), HasSubstr("Alert \"Your profile changes may have been saved.\""));
         EXPECT_EQ(test.text("SELECT last_name FROM users"), "Weekson");
         EXPECT_EQ(callsMade(test, "POST", "users/editPatient/1"), 1u) << "the edit once";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("\"Weekson\" #mLastNameTextField"));
       },
       nullptr, nullptr, {},
       [](LostReplyRoadsTest& test) { test.failingGateway().fail("POST", "users/getAccountSettingData", 1, 502); }},
      {"VerificationLostThenSubmittedAgain", Start::enrolledAtSignIn, {Fault::replyLost, "POST", "otp/verifyOtp", 1},
       // The code stays typed, and the alert's Retry sends it again.
       joined({signInToTheCode(), {"tap #submitButton"}, retryAlert, {"wait-for Enable personal passcode", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM sessions"), 1) << "the phone's one session";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("SetPasscodeViewController"));
       }},
      // I1's step reaches the server once the program gave up on it, and the read after it finds I1
      // answered: I2 is asked.
      {"FlareItchStepHeldPastTheTimeOut", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "flareTask/save-flare-survey-ans", 2},
       {"tap #flareTasks", "wait-for Itch Survey", "tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn",
        "wait-for Demo item I2 30", "wait-for-gone Loading", "snapshot-end"},
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Question 2 of 5"));
         const std::string flare = " FROM answers WHERE questionnaire NOT IN ('screening', 'medicalHistory')";
         EXPECT_EQ(test.count("SELECT COUNT(*)" + flare + " AND position = 0"), 1) << "I1 once";
         EXPECT_EQ(test.count("SELECT COUNT(*)" + flare + " AND position > 0"), 0) << "I2 not answered yet";
       }},
      // The program ends once the read after the lost reply shows I2; started again, the survey opens
      // at the question the server holds as next: I1 answered once, I2 on screen.
      {"ItchStepLostThenRestart", Start::enrolled, {Fault::replyLost, "POST", "qir/survey/answer-save", 2},
       {"tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "wait-for-gone Loading"},
       {"tap Itch Survey", "wait-for Demo item I2", "wait-for-gone Loading", "snapshot-end"},
       [](T test) {
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Question 2 of 5"));
         const auto stored = test.answers("survey");
         ASSERT_TRUE(stored.contains(0));
         EXPECT_EQ(stored.at(0).answer, "0");
         EXPECT_FALSE(stored.contains(1)) << "I2 is not answered yet";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'survey' AND position = 0"), 1);
       }},
      // The note's key ended with the program: started again, the list shows the note the server
      // kept and nothing is sent unasked; a note written after that is the participant's second,
      // never the first one's correction.
      {"TextNoteLostThenRestartAndWrittenAnew", Start::enrolled,
       {Fault::replyLost, "POST", "userTextDiary/saveUserTextDiary", 1},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), okAlert}),
       joined({toTextNotes, {"wait-for After lunch"}, textNoteSent("Evening", "Slept badly"),
               {"wait-for Note saved successfully", "alert OK", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                "wait-for Evening", "snapshot-end"}}),
       [](T test) {
         expectEachStoredAndListed(test, "textNote", {"After lunch", "Evening"});
         EXPECT_EQ(callsMade(test, "POST", "userTextDiary/saveUserTextDiary"), 2u) << "a call for each Submit";
       }},
      // The environment screen records the day's weather once an opening, quietly. Its reply lost,
      // the participant leaves and opens it again: a record for each opening, the lost one's once.
      // The health sync at the end is answered after the second record, so it is stored by then.
      {"EnvironmentRecordLostThenOpenedAgain", Start::enrolled,
       {Fault::replyLost, "POST", "environmentFactor/saveEnvironmentFactors", 1},
       {"tap Data", "wait-for Environmental Factors", "tap Environmental Factors", "wait-for Temperature",
        "snapshot-fault", "tap Back", "wait-for Sync Data", "tap Environmental Factors", "wait-for Temperature", "tap Back",
        "wait-for Sync Data", "tap Sync Data", "wait-for Data Saved Successfully", "snapshot-end", "alert Ok"},
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'environment'"), 2)
             << "one record an opening, the lost one's once";
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Temperature")) << "the weather shows whatever the record's fate";
       },
       [](LostReplyRoadsTest& test) {
         healthDays(test, 1, 1);
         test.programSettings.push_back("VELM_HEALTH_DATA_FILE=" + (test.folder / "health.json").string());
       }},
      {"MedicineEndDateLostThenSavedAgain", Start::enrolled,
       {Fault::replyLost, "POST", "medicationAnswers/updateMedicineEndDateQirStudy", 1},
       joined({{"tap #sideMenuBtn", "wait-for Medications", "tap Medications", "wait-for Demo cream",
                "tap Demo cream, Prescription medication", "wait-for #editBtn", "tap #editBtn",
                "tap #selectEndDateBtn", "wait-for #doneBtn", "tap #doneBtn", "tap #saveBtn"},
               okAlert,
               {"tap #saveBtn", "wait-for Medication end date updated successfully", "alert OK", "tap Archived",
                "wait-for Demo cream", "snapshot-end"}}),
       {},
       // The medicines read after the lost reply fails: told it may have been saved; Save reads
       // again, finds the date sent stored, and sends nothing.
       [](T test) {
         const auto medicines = test.records("medicine");
         ASSERT_EQ(medicines.size(), 1u);
         EXPECT_TRUE(medicines[0].contains("endDate")) << medicines[0].dump();
         EXPECT_EQ(callsMade(test, "POST", "medicationAnswers/updateMedicineEndDateQirStudy"), 1u);
         EXPECT_THAT(test.shownAtFault(), HasSubstr("may have been saved"));
       },
       [](LostReplyRoadsTest& test) {
         prescribeDemoCream(test);
         auto sent = std::make_shared<std::atomic<bool>>(false);
         test.failingGateway().whenCallComes([&test, sent](const std::string& method, const std::string& came) {
           if (method == "POST" && came.ends_with("updateMedicineEndDateQirStudy") && !sent->exchange(true)) {
             test.failingGateway().fail("POST", "medicationAnswers/patientTakenMedicine", 1, 502);
           }
         });
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(Enrolled, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(enrolledRoads())), roadName);
INSTANTIATE_TEST_SUITE_P(EnrolledMore, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(moreEnrolledRoads())), roadName);
INSTANTIATE_TEST_SUITE_P(EnrolledLast, LostReplyRoadsTest,
                         testing::ValuesIn(namedAtTheNextStart(onBothBackEnds(lastRoads()),
                                                               {"ProfileNameLostThenTheProgramEndsAndToldSavedOnMyAccount",
                                                                "ProfileNameLostThenTheProgramEndsAndToldSavedOnMyAccountOnTheStudysBackEnd"})),
                         roadName);

}  // namespace
}  // namespace e2e
