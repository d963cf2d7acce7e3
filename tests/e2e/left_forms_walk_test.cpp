// The lost-reply walk's rows where a new thing is given on a form after the form of a lost one was
// left (the read after the lost reply failing too, so the form tells it may have been saved): a text note, a ticket with its photograph, an appointment after a restart (and after the
// first was edited elsewhere), a photo-diary entry of another area, and an adverse event's edit
// after its follow-up; and an appointment's edit left, which the calendar's read tells saved. Each is a thing of its own, stored beside the lost one, never in its place.
// And a note corrected on its own form after ten minutes away: the lock covered the form, it did
// not leave it. Each reads the server's database and the screen.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

const std::string refusedAsChanged = "has been changed since";
const std::string refusedAsBuiltOn = "builds on what this first sent";

// From the home tab to the calendar, the appointment "Skin check" created there.
const std::vector<std::string> skinCheckCreated =
    joined({{"tap Calendar", "wait-for #addEventBtn"}, appointmentCreated("Skin check", "Bring the diary")});

// "Dentist visit" created from the calendar: stored at its first Create.
const std::vector<std::string> dentistVisitCreated = joined(
    {appointmentCreated("Dentist visit", "Ask about the mole"),
     {"wait-for Appointment made successfully", "alert OK", "wait-for Dentist visit", "wait-for-gone Loading",
      "snapshot-end"}});

// The same from the calendar with "Skin check" listed.
const std::vector<std::string> dentistVisitCreatedBeside = joined(
    {{"tap Calendar", "wait-for #addEventBtn", "wait-for Skin check", "wait-for-gone Loading"}, dentistVisitCreated});

// The same where the calendar's read is the first to show "Skin check" as sent: told there first.
const std::vector<std::string> dentistVisitCreatedAfterTold = joined(
    {{"tap Calendar", "wait-for #addEventBtn", "wait-for is saved. 30", "snapshot-told", "alert OK",
      "wait-for Skin check", "wait-for-gone Loading"},
     dentistVisitCreated});

// From the edit form, Back: the calendar's read shows the edit and tells it saved.
const std::vector<std::string> toldByTheCalendar = {
    "tap #backBtn", "wait-for Your appointment 'Skin check, at the clinic' on 30", "snapshot-told", "alert OK",
    "wait-for Skin check, at the clinic", "wait-for-gone Loading", "snapshot-end"};

void theEditStoredOnceAndToldByTheCalendar(const LostReplyRoadsTest& test) {
  EXPECT_THAT(test.shownAt("told"), testing::HasSubstr("CalendarViewController"));
  EXPECT_THAT(test.shownAt("told"), testing::HasSubstr("is saved."));
  expectEachStoredAndListed(test, "appointment", {"Skin check, at the clinic"});
  EXPECT_EQ(callsMade(test, "POST", "appointment/saveAppointment"), 2u) << "the edit once";
}

std::vector<Road> leftFormRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      {"TextNoteLostThenLeftAndANewNote", Start::enrolled,
       {Fault::replyLost, "POST", "userTextDiary/saveUserTextDiary", 1},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), okAlert,
               {"tap #backBtn", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                "wait-for Your note 'After lunch' is saved. 30", "snapshot-told", "alert OK", "wait-for After lunch"},
               textNoteSent("Evening", "Slept badly"),
               {"wait-for Note saved successfully", "alert OK", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                "wait-for Evening", "snapshot-end"}}),
       {},
       // The list read after Back settled the first, and tells it there.
       [](T test) {
         EXPECT_THAT(test.shownAt("told"), testing::HasSubstr("MyDiaryViewController"));
         expectEachStoredAndListed(test, "textNote", {"After lunch", "Evening"});
       },
       nullptr, nullptr, {}, readAfterItFails(notesRead)},
      {"TextNoteLostThenCorrectedAfterTheLock", Start::enrolled,
       {Fault::replyLost, "POST", "userTextDiary/saveUserTextDiary", 1},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), okAlert, tenMinutesAwayAndBack,
               {"wait-for #titleTextField", "type #descTextField , again", "tap #submitBtn",
                "wait-for was saved as first given", "alert OK", "tap #backBtn", "wait-for #addVoiceNoteBtn",
                "tap Text Notes", "wait-for After lunch", "snapshot-end"}}),
       {},
       [](T test) {
         const auto notes = test.records("textNote");
         ASSERT_EQ(notes.size(), 1u) << "the read found the lost note held";
         EXPECT_EQ(notes[0].value("text", ""), "Hands itchy") << "as first given: notes have no edit";
       },
       nullptr, nullptr, {}, readAfterItFails(notesRead)},
      {"TicketLostThenLeftAndANewTicket", Start::enrolled,
       {Fault::replyLost, "POST", "suggestionTicket/saveSuggestionTicket", 1},
       joined({toSupportTickets, ticketSent("Rash photo", "The rash on my wrist this morning."), okAlert,
               {"tap #backBtn", "wait-for Raise a ticket", "wait-for Rash photo"},
               ticketSent("App crashes on Data tab", "It closes when I open the sleep chart.", "#libraryPhoto3"),
               {"wait-for we have received your ticket 30", "alert OK", "wait-for App crashes on Data tab",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         expectEachStoredAndListed(test, "ticket", {"Rash photo", "App crashes on Data tab"});
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'ticket'"), 2) << "a photograph each";
         EXPECT_EQ(test.files("ticket"), 2u);
       },
       nullptr, nullptr, {}, readAfterItFails(ticketsRead)},
      {"AppointmentLostThenRestartAndANewAppointment", Start::enrolled,
       {Fault::replyLost, "POST", "appointment/saveAppointment", 1},
       joined({skinCheckCreated, okAlert}), dentistVisitCreatedAfterTold,
       [](T test) {
         EXPECT_THAT(test.shownAt("told"), testing::HasSubstr("Your appointment 'Skin check' on "));
         expectEachStoredAndListed(test, "appointment", {"Skin check", "Dentist visit"});
         EXPECT_EQ(callsMade(test, "POST", "appointment/saveAppointment"), 2u) << "a call for each Create";
       },
       nullptr, nullptr, {}, readAfterItFails(appointmentsRead)},
      // An edit left in doubt: the calendar's read after Back shows the appointment as the edit sent
      // it, and tells it saved there; nothing is sent again.
      {"AppointmentEditLostThenLeftAndToldByTheCalendar", Start::enrolled,
       {Fault::replyLost, "POST", "appointment/saveAppointment", 2},
       joined({skinCheckCreatedThenEdited, okAlert, toldByTheCalendar}), {}, theEditStoredOnceAndToldByTheCalendar,
       nullptr, nullptr, {}, readAfterItFails(appointmentsRead)},
      // The same edit held past the time-out, the server hearing of it only once the program gave up.
      {"AppointmentEditHeldThenLeftAndToldByTheCalendar", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "appointment/saveAppointment", 2},
       joined({skinCheckCreatedThenEdited, okAlert, toldByTheCalendar}), {}, theEditStoredOnceAndToldByTheCalendar,
       readFailsAfterSubmit("appointment/saveAppointment", appointmentsRead, 2)},
      // Ten minutes away with the edit in doubt: the form comes back from under the lock with its
      // words, and Back's calendar read tells it.
      {"AppointmentEditLostThenTenMinutesAwayAndToldByTheCalendar", Start::enrolled,
       {Fault::replyLost, "POST", "appointment/saveAppointment", 2},
       joined({skinCheckCreatedThenEdited, okAlert, tenMinutesAwayAndBack,
               {"wait-for UPDATE TASK", "wait-for Skin check, at the clinic"}, toldByTheCalendar}),
       {}, theEditStoredOnceAndToldByTheCalendar, nullptr, nullptr, {}, readAfterItFails(appointmentsRead)},
      // The first appointment is changed on another phone while the program is down: the new one is
      // no correction of it, so nothing it changed since stands in its way.
      {"AppointmentLostThenEditedElsewhereAndANewAppointment", Start::enrolled,
       {Fault::replyLost, "POST", "appointment/saveAppointment", 1},
       joined({skinCheckCreated, okAlert}), dentistVisitCreatedBeside,
       [](T test) {
         expectEachStoredAndListed(test, "appointment", {"Skin check, at the clinic", "Dentist visit"});
         EXPECT_EQ(test.output.find(refusedAsChanged), std::string::npos) << "the new appointment refused";
       },
       nullptr,
       [](LostReplyRoadsTest& test) {
         // The other phone sends the whole form, as its screen does, with the title changed.
         auto edit = nlohmann::json::parse(test.text("SELECT fields FROM records WHERE kind = 'appointment'"));
         edit["id"] = std::to_string(test.count("SELECT id FROM records WHERE kind = 'appointment'"));
         edit["title"] = "Skin check, at the clinic";
         ASSERT_FALSE(test.storedData(LostReplyRoadsTest::email, LostReplyRoadsTest::password, "POST",
                                      "appointment/saveAppointment", edit)
                          .is_null());
       },
       {}, readAfterItFails(appointmentsRead)},
      {"PhotoDiaryLostThenLeftAndAnotherAreasEntry", Start::enrolled,
       {Fault::replyLost, "POST", "userPhotoDiary/saveUserPhotoDiaryForQirStudy", 1},
       joined({{"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn"},
               photoDiaryEntrySaved("#rightthighBtn", "Right thigh"), okAlert,
               {"tap #backBtn", "wait-for #headBodySectionBtn"}, photoDiaryEntrySaved("#headBodySectionBtn", "Head"),
               {"wait-for Image saved to your diary", "alert OK", "wait-for Head", "wait-for Right thigh",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         expectEachStoredAndListed(test, "photoDiary", {"Right thigh", "Head"});
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'photoDiary'"), 2) << "a photograph each";
       },
       nullptr, nullptr, {}, readAfterItFails(photoDiaryRead)},
      // The lost edit stored (the list's read after Back shows it so, and tells it saved), the event
      // followed up ("not gone yet"), then opened and edited anew: a new act over the event as it
      // now stands, stored at its first Submit.
      {"AdverseEventEditLostThenFollowedUpAndEditedAnew", Start::enrolled,
       {Fault::replyLost, "POST", "adverseEvents/saveAdverseEvents", 1},
       joined({editAdverseEventTreatment, okAlert,
               {"tap #backBtn", "wait-for View Ongoing Adverse Event Details", "tap #backBtn", "wait-for #addEventBtn",
                "wait-for Your adverse event 'Itchy rash on both wrists' is saved. 30", "snapshot-told", "alert OK",
                "wait-for-gone Loading", "tap #followUpBtn", "wait-for \"Question 1 of 2\"", "tap No", "tap #nextBtn",
                "wait-for \"Question 2 of 2\"", "type #blankTextField Still itchy", "tap #nextBtn",
                "wait-for Your follow-up has been recorded", "alert OK", "wait-for Itchy rash on both wrists",
                "wait-for-gone Loading", "tap #viewBtn", "wait-for View Ongoing Adverse Event Details",
                "tap #editButton", "wait-for Edit Adverse Event Details", "wait-for Cool compress",
                "type #treatedWith , twice a day", "tap #submitButton", "wait-for Side Effect Updated", "alert OK",
                "wait-for View Ongoing Adverse Event Details", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         expectTheTreatmentCorrected(test);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'adverseEventFollowUp'"), 2)
             << "the follow-up stands";
         EXPECT_EQ(test.output.find(refusedAsBuiltOn), std::string::npos) << "the fresh edit refused";
         EXPECT_THAT(test.shownAt("told"), testing::HasSubstr("SideEffectListViewController"));
       },
       nullptr, nullptr, {}, readAfterItFails(adverseEventsRead)},
  };
}

INSTANTIATE_TEST_SUITE_P(LeftForms, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(namedAtTheNextStart(
                             leftFormRoads(), {"AppointmentLostThenRestartAndANewAppointment",
                                               "AppointmentLostThenEditedElsewhereAndANewAppointment"}))),
                         roadName);

}  // namespace
}  // namespace e2e
