// An appointment's Submit dropped before the server heard it is read back before anything is told:
// a correction of the day alone, a new appointment that differs from an earlier one only in how
// often it is, or the same appointment made again on purpose, is not the appointment already
// stored. Told it may have been saved, the participant sends it again, and the server holds it
// with the new values.
#include <gmock/gmock.h>

#include <atomic>
#include <ctime>
#include <memory>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

const FailedCall secondSaveDropped{Fault::dropped, "POST", "appointment/saveAppointment", 2};
const FailedCall noFault{Fault::none, "", "", 0};

// The day after tomorrow, "yyyy-MM-dd", as the date picker takes it.
std::string dayAfterTomorrow() {
  const std::time_t later = std::time(nullptr) + 2 * 24 * 3600;
  std::tm parts{};
  localtime_r(&later, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// From the calendar, "Skin check" on `day` from 10:00 to `end`, created: the same words whenever
// it is given, whatever the minute.
std::vector<std::string> skinCheckAt(const std::string& day, const std::string& end = "11:00") {
  return {"tap #addEventBtn", "wait-for CREATE NEW TASK", "type #titleTextField Skin check",
          "type #noteTextField Bring the diary", "tap #selectTeamMemberBtn", "wait-for Demo Coordinator",
          "tap Demo Coordinator", "tap #selDateBtn", "pick #appointmentDatePicker " + day, "tap #doneBtn",
          "tap #startTimeBtn", "pick #appointmentDatePicker " + day + " 10:00", "tap #doneBtn", "tap #endTimeBtn",
          "pick #appointmentDatePicker " + day + " " + end, "tap #doneBtn", "tap #createEvent"};
}

// From the home tab, "Skin check" created in the calendar and listed there.
const std::vector<std::string> skinCheckCreated =
    joined({{"tap Calendar", "wait-for #addEventBtn"}, appointmentCreated("Skin check", "Bring the diary"),
            {"wait-for Appointment made successfully", "alert OK", "wait-for Skin check", "wait-for-gone Loading"}});

// Told it was not saved (the calendar read shows it missing), then sent again from the same form and listed.
const std::vector<std::string> inDoubtThenSentAgain =
    joined({okAlert, {"tap #createEvent", "wait-for Appointment made successfully", "alert OK",
                         "wait-for Skin check", "wait-for-gone Loading", "snapshot-end"}});

// From the calendar on this week, the week strip's taps to the day `daysAhead` from today: the next
// week's first when that day lies in it.
std::vector<std::string> toTheDayAhead(int daysAhead) {
  const std::time_t now = std::time(nullptr);
  const std::time_t later = now + daysAhead * 24 * 3600;
  std::tm today{}, day{};
  localtime_r(&now, &today);
  localtime_r(&later, &day);
  std::vector<std::string> taps;
  if (today.tm_wday + daysAhead > 6) taps.push_back("tap #nextWeek");
  taps.push_back("tap " + std::to_string(day.tm_mday));
  return taps;
}

// Told as the calendar read shows it: not saved where it is missing, may have been saved where the
// read cannot tell; never saved.
void toldAsTheCalendarShows(const LostReplyRoadsTest& test) {
  const std::string told = test.shownAtFault();
  EXPECT_THAT(told, testing::AnyOf(HasSubstr("Your appointment 'Skin check' was not saved."),
                                   HasSubstr("Your appointment 'Skin check' may have been saved")));
  EXPECT_THAT(told, Not(HasSubstr("Appointment made successfully")));
}

// The calendar's reads fail from now on until the appointment form has opened (its study team's
// read comes) and its own first read of the calendar has failed too.
void failTheCalendarUntilTheFormsFirstRead(LostReplyRoadsTest& test) {
  auto formOpened = std::make_shared<std::atomic<bool>>(false);
  auto formsReadFailed = std::make_shared<std::atomic<bool>>(false);
  test.failingGateway().whenCallComes([&test, formOpened, formsReadFailed](const std::string& method,
                                                                          const std::string& path) {
    if (path == "/api/admin/getActiveStudyTeam") formOpened->store(true);
    if (method != "GET" || path != "/api/" + std::string(appointmentsRead) || formsReadFailed->load()) return;
    if (formOpened->load()) formsReadFailed->store(true);
    test.failingGateway().fail("GET", appointmentsRead, 1, 502);
  });
}

std::vector<Road> readBackRoads() {
  using T = const LostReplyRoadsTest&;
  const std::string day = dayAfterTomorrow();
  std::vector<std::string> dailyCreated = appointmentCreated("Skin check", "Bring the diary");
  dailyCreated.insert(dailyCreated.end() - 1, "tap Daily");
  // The calendar opened, its two reads answered, "Skin check" created today and moved to the day
  // picked: the move's Submit dropped, told in doubt, sent again. Back on the calendar, today's list
  // is the one its read brings: the appointment has left it for the day picked, where the strip
  // finds it.
  Road dayChanged{
      "AppointmentDayChangedDroppedThenSentAgain", Start::enrolled, secondSaveDropped,
      joined({{"tap Calendar", "wait-for #addEventBtn", "wait-for-gone Loading", "snapshot-opened"},
              appointmentCreated("Skin check", "Bring the diary"),
              {"wait-for Appointment made successfully", "alert OK", "wait-for Skin check", "wait-for-gone Loading",
               "tap Skin check", "wait-for UPDATE TASK", "tap #selDateBtn", "pick #appointmentDatePicker " + day,
               "tap #doneBtn", "tap #createEvent"},
              okAlert,
              {"tap #createEvent", "wait-for Appointment made successfully", "alert OK", "wait-for #addEventBtn",
               "wait-for-gone Loading", "snapshot-today"},
              toTheDayAhead(2), {"wait-for Skin check", "snapshot-end"}}),
      {},
      [day](T test) {
        EXPECT_THAT(test.shownAt("opened"), HasSubstr("POEM")) << "today's tasks";
        toldAsTheCalendarShows(test);
        EXPECT_THAT(test.shownAt("today"), Not(HasSubstr("Skin check")));
        EXPECT_THAT(test.shownAtEnd(), HasSubstr("Skin check"));
        const auto stored = test.records("appointment");
        ASSERT_EQ(stored.size(), 1u) << "the update changes the appointment in place";
        EXPECT_EQ(stored[0].value("title", ""), "Skin check");
        EXPECT_EQ(stored[0].value("startDate", "").substr(0, 10), day) << "on the day picked";
        EXPECT_GE(stored[0].value("endDate", "").substr(0, 10), day);
      }};
  // The same, the calendar's two reads as it opens (as it loads, as it appears) answered the other
  // way round: the one sent first is heard last.
  Road dayChangedReadsTheOtherWay = dayChanged;
  dayChangedReadsTheOtherWay.name += "TheCalendarsFirstReadHeardLast";
  dayChangedReadsTheOtherWay.prepare = [](LostReplyRoadsTest& test) {
    test.failingGateway().answerAfterTheNextCall("GET", appointmentsRead, 1);
  };
  return {
      dayChanged,
      dayChangedReadsTheOtherWay,
      {"AppointmentLikeAnEarlierOneButDailyDroppedThenSentAgain", Start::enrolled, secondSaveDropped,
       joined({skinCheckCreated, dailyCreated, inDoubtThenSentAgain}),
       {},
       [](T test) {
         toldAsTheCalendarShows(test);
         std::vector<std::string> frequencies;
         for (const auto& stored : test.records("appointment")) {
           EXPECT_EQ(stored.value("title", ""), "Skin check");
           frequencies.push_back(stored.value("frequency", ""));
         }
         EXPECT_THAT(frequencies, testing::UnorderedElementsAre("One Time", "Daily"));
       }},
      // The same appointment made again on purpose: the one the calendar listed before it left
      // never answers for it.
      {"AppointmentMadeTwiceOnPurposeTheSecondDropped", Start::enrolled, secondSaveDropped,
       joined({skinCheckCreated, appointmentCreated("Skin check", "Bring the diary"), inDoubtThenSentAgain}),
       {},
       [](T test) {
         toldAsTheCalendarShows(test);
         EXPECT_EQ(test.records("appointment").size(), 2u);
       }},
      // After a start whose calendar reads fail, the phone holds no list from before: the same
      // appointment made again reads the calendar before it goes, so the one stored before never
      // answers for it; dropped, it is told not saved, and sent again it is stored.
      {"AppointmentStoredThenAStartWithoutACalendarAndTheSameDropped", Start::enrolled, noFault, skinCheckCreated,
       joined({{"tap Calendar", "wait-for [Retry] 30", "wait-for-gone Loading", "alert Retry", "wait-for #addEventBtn"},
               appointmentCreated("Skin check", "Bring the diary"),
               {"wait-for [OK] 30", "snapshot-unread", "alert OK", "tap #createEvent"},
               inDoubtThenSentAgain}),
       [](T test) {
         EXPECT_THAT(test.shownAt("unread"), Not(HasSubstr("Appointment made successfully")));
         EXPECT_THAT(test.shownAt("fault"), HasSubstr("Your appointment 'Skin check' was not saved."));
         EXPECT_EQ(test.records("appointment").size(), 2u);
         EXPECT_EQ(callsMade(test, "POST", "appointment/saveAppointment"), 3u)
             << "the first; none while the calendar is unread; the dropped; its Retry";
       },
       nullptr,
       // Every read of the calendar as it opens, then the form's before its Create.
       [](LostReplyRoadsTest& test) { failTheCalendarUntilTheFormsFirstRead(test); },
       {secondSaveDropped}},
      // An appointment in doubt that the calendar then lists is settled by that read, and told on
      // the calendar that shows it, named with its day, since the week on show may not hold it;
      // told, the same words on a new form are a new appointment.
      {"AppointmentInDoubtListedToldOnTheCalendarThenTheSameWordsANewOne", Start::enrolled,
       {Fault::replyLost, "POST", "appointment/saveAppointment", 1},
       joined({{"tap Calendar", "wait-for #addEventBtn"}, skinCheckAt(day), okAlert,
               {"tap #backBtn", "wait-for is saved. 30", "snapshot-told", "alert OK", "wait-for #addEventBtn",
                "wait-for-gone Loading"},
               skinCheckAt(day),
               {"wait-for Appointment made successfully", "alert OK", "wait-for #addEventBtn", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         toldAsTheCalendarShows(test);
         EXPECT_THAT(test.shownAt("told"), HasSubstr("Your appointment 'Skin check' on "));
         EXPECT_THAT(test.shownAt("told"), Not(HasSubstr("HomeViewController")));
         EXPECT_EQ(test.records("appointment").size(), 2u) << "told, the same words are a new appointment";
         EXPECT_EQ(callsMade(test, "POST", "appointment/saveAppointment"), 2u);
       },
       nullptr, nullptr, {}, readAfterItFails(appointmentsRead)},
      // An appointment in doubt, its end changed on the form: the calendar holds it as first given,
      // so the change goes as an edit of that appointment, never as a second one beside it.
      {"AppointmentInDoubtCorrectedIsAnEdit", Start::enrolled,
       {Fault::replyLost, "POST", "appointment/saveAppointment", 1},
       joined({{"tap Calendar", "wait-for #addEventBtn"}, skinCheckAt(day), okAlert,
               {"tap #endTimeBtn", "pick #appointmentDatePicker " + day + " 11:30", "tap #doneBtn", "tap #createEvent",
                "wait-for Appointment made successfully 30", "snapshot-corrected", "alert OK", "wait-for #addEventBtn",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         toldAsTheCalendarShows(test);
         EXPECT_THAT(test.output, Not(HasSubstr("saved as first given")));
         const auto stored = test.records("appointment");
         ASSERT_EQ(stored.size(), 1u) << "the correction edits the appointment found";
         EXPECT_THAT(stored[0].value("endDate", ""), HasSubstr("11:30"));
         EXPECT_THAT(stored[0].value("startDate", ""), HasSubstr("10:00"));
       },
       nullptr, nullptr, {}, readAfterItFails(appointmentsRead)},
  };
}

INSTANTIATE_TEST_SUITE_P(AppointmentReadBack, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(readBackRoads())), roadName);

}  // namespace
}  // namespace e2e
