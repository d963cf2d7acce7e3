#include "platform/graphics/text_layout.h"
#include "src/home/appointments_view_controller.h"

#include "src/base/navigation_flags.h"
#include "src/base/reply_dates.h"
#include "src/base/session_store.h"
#include "platform/foundation/user_defaults.h"
#include "src/home/appointment_form.h"
#include "tests/src/home/home_screen_test.h"

namespace app {
namespace {

// Wednesday 4 March 2026, 10:15, and Friday 6 March 2026, 15:00, in Los Angeles.
constexpr platform::Date appointmentWednesday(1'772'648'100);
constexpr platform::Date fridayAfternoon(1'772'838'000);

// For date functions that need no screen: their expected offsets, -0800 in winter and -0700 from 8
// March, hold only in this zone.
class InLosAngeles : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    setDeviceZone("America/Los_Angeles");
  }
};

TEST_F(InLosAngeles, CombinesTheDayAndTimeInTheDeviceZone) {
  EXPECT_EQ(combineDateAndTime("Mar 5,2026", "02:30 PM"), "2026-03-05T14:30:00.000-0800");
  // Without a day there is no moment to send, and the answer is an empty text, not a date made
  // from the time alone.
  EXPECT_EQ(combineDateAndTime("", "02:30 PM"), "");
  // Twelve hours on from 15:00 is 03:00, so the date has to roll over to 7 March as well.
  EXPECT_EQ(twelveHoursAfter("2026-03-06T15:00:00.000-0800"), "2026-03-07T03:00:00.000-0800");
  EXPECT_EQ(appointmentDayText(fridayAfternoon), "Mar 6,2026");
  EXPECT_EQ(appointmentTimeText(fridayAfternoon), "03:00 PM");
}

// The end's own day: counted in calendar days, across the night summer time starts (8 March).
TEST_F(InLosAngeles, AnOvernightEndKeepsItsOwnDay) {
  // The result is dereferenced unchecked, so the rows may hold only texts that can be read.
  const auto at = [](const char* text) { return *readAppointmentDate(text); };
  // The second row lasts 12 hours, so dividing the elapsed time by 24 hours would give 0 days
  // where the calendar gives 1. The third lasts only 11, as the clocks skip an hour, and its end
  // falls under the new offset, -0700.
  const struct {
    const char* start;
    const char* end;
    int days;
    const char* endDate;
  } cases[] = {
      {"2026-03-06 09:00:00.0", "2026-03-06 21:00:00.0", 0, "2026-03-06T09:00:00.000-0800"},
      {"2026-03-06 20:00:00.0", "2026-03-07 08:00:00.0", 1, "2026-03-07T09:00:00.000-0800"},
      {"2026-03-07 20:00:00.0", "2026-03-08 08:00:00.0", 1, "2026-03-08T09:00:00.000-0700"},
  };
  for (const auto& row : cases) {
    const AppointmentWindow window(at(row.start), at(row.end));
    EXPECT_EQ(window.endDaysAfterStart(), row.days) << row.start;
    // The day passed in is the start's, and the window adds its own count: Mar 6 with 1 day and
    // "09:00 AM" gives 7 March, 09:00.
    EXPECT_EQ(window.endDate(appointmentDayText(at(row.start)), "09:00 AM"), row.endDate) << row.start;
  }
  // A window made from nothing adds no days, so the end falls on the day shown; an empty day gives
  // an empty text even when the window has a day to add.
  EXPECT_EQ(AppointmentWindow().endDate("Mar 6,2026", "09:00 AM"), "2026-03-06T09:00:00.000-0800");
  EXPECT_EQ(AppointmentWindow(at("2026-03-06 20:00:00.0"), at("2026-03-07 08:00:00.0")).endDate("", "09:00 AM"), "");
}

TEST(AppointmentForm, ChecksInOrder) {
  EXPECT_EQ(appointmentInputProblem({}), "Please enter event name");
  // A note of one space counts as filled in: the check has moved on to the member.
  EXPECT_EQ(appointmentInputProblem({"Visit", " ", "", "", "", ""}), "Please select a member from dropdown list");
  EXPECT_EQ(appointmentInputProblem({"Visit", "n", "Jo", "Mar 6,2026", "", ""}), "Please select start time");
  // Only presence is checked at this stage, so "d", "s" and "e" pass; whether the times can be
  // read is for appointmentTimesProblem.
  EXPECT_FALSE(appointmentInputProblem({"Visit", "n", "Jo", "d", "s", "e"}));
  const std::string start = "2026-03-06T15:00:00.000-0800";
  EXPECT_EQ(appointmentTimesProblem(start, start), "End time cannot be before or same as start time");
  EXPECT_EQ(appointmentTimesProblem("later", start), "Data Format mismatch");
  // An end that cannot be read is still a problem, only one with an empty text. That differs from
  // the last case, where no problem comes back at all, so callers must test for the value and not
  // for its text.
  EXPECT_EQ(appointmentTimesProblem(start, "later"), "");
  EXPECT_FALSE(appointmentTimesProblem(start, "2026-03-06T16:00:00.000-0800"));
}

TEST(AppointmentForm, MemberTexts) {
  EXPECT_EQ(memberDisplayName("Jo", "Lee"), "Jo Lee");
  // The space between the names stays when the first name is missing.
  EXPECT_EQ(memberDisplayName(std::nullopt, "Lee"), " Lee");
  EXPECT_EQ(memberReference("jo@study.org", "Jo Lee"), "jo@study.org(Jo Lee)");
  EXPECT_EQ(memberReference(std::nullopt, "Jo Lee"), "(Jo Lee)");
  EXPECT_EQ(segmentForFrequency("Weekly"), 2);
  // A frequency without a segment gives no index. An appointment may still carry one, as the
  // update test below does with "Monthly".
  EXPECT_FALSE(segmentForFrequency("Monthly"));
}

class AppointmentsViewControllerTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    setDeviceZone("America/Los_Angeles");
    // This moment lies before the Friday and the days in March that the tests book, so those forms
    // can be sent; an appointment that ended on 1 March cannot.
    useTestClock(appointmentWednesday);
    backEnd.reply("GET", "admin/getActiveStudyTeam",
                  testing_support::ScriptedReply(
                      200, R"({"data":[{"firstName":"Jo","lastName":"Lee","email":"jo@study.org","id":4}]})"));
    // The calendar a new appointment's form reads before its first Submit.
    platform::UserDefaults::standard().set(std::string("3"), SessionKey::studySelected);
    // The 3 in this path is the study stored just above, so the two have to change together. The
    // list is empty, so no entry in it can match what a test sends.
    backEnd.reply("GET", "appointment/getAppointmentsAndTasks/studyId=3",
                  testing_support::ScriptedReply(200, R"({"data":[]})"));
  }
  // The values are handed over before the push, so they are in place when the form loads. The root
  // is a double that bears the calendar's name, which lets a test see by topScreen() that the form
  // was left. Each call replaces the navigation, so one test can open several forms in turn.
  std::shared_ptr<AppointmentsViewController> open(const std::function<void(AppointmentsViewController&)>& prepare) {
    auto screen = std::make_shared<AppointmentsViewController>();
    prepare(*screen);
    navigation = platform::UINavigationController::withRoot(std::make_shared<SceneDouble>("CalendarViewController"));
    show(navigation);
    settle();
    navigation->pushViewController(screen, false);
    settle();
    // The member list comes from the study team's reply, so a member can be chosen only after it
    // is in.
    awaitReply(*screen);
    return screen;
  }
  // The query is a control's name after "#", or a text on the screen such as "Jo Lee" in the
  // member list.
  void tap(const std::string& query) {
    auto tapped = driver.tap(query);
    ASSERT_TRUE(tapped) << tapped.error();
    settle();
  }
  // The button tapped first decides what the date is used for: the same Friday 15:00 serves as the
  // day, the start or the end.
  void pick(AppointmentsViewController& screen, const std::string& button, platform::Date date) {
    tap(button);
    screen.appointmentDatePicker->simulatePick(date);
    tap("#doneBtn");
  }
  // Title, note, member and Friday afternoon with the twelve-hour box.
  void fillIn(AppointmentsViewController& screen) {
    screen.titleTextField->setText("Skin check");
    screen.noteTextField->setText(" ");
    tap("#selectTeamMemberBtn");
    tap("Jo Lee");
    // The day and the start come before the box, because the end is worked out from them: 6 March
    // 15:00 gives 7 March 03:00.
    pick(screen, "#selDateBtn", fridayAfternoon);
    pick(screen, "#startTimeBtn", fridayAfternoon);
    tap("#termsBtn");
  }
};

// A fresh form, as a participant finds it, asks for each field in turn.
TEST_F(AppointmentsViewControllerTest, AFreshFormAsksForTheTitleThenTheNoteThenTheMember) {
  open([](auto& s) { s.isNewAppointment = true; });
  const struct {
    const char* field;
    const char* typed;
    const char* alert;
  } steps[] = {{nullptr, nullptr, "Please enter event name"},
               {"#titleTextField", "Skin check", "Please enter description"},
               {"#noteTextField", "Elbows", "Please select a member from dropdown list"}};
  // The steps build on one form: what an earlier step typed stays, so each Submit gets one field
  // further. The first step types nothing.
  for (const auto& step : steps) {
    if (step.field) {
      ASSERT_TRUE(driver.type(step.field, step.typed));
    }
    tap("#createEvent");
    EXPECT_EQ(alertTitle(), step.alert);
    tapAlert("OK");
  }
}

TEST_F(AppointmentsViewControllerTest, TheSelectedFrequencyIsTitledInWhite) {
  auto screen = open([](auto& s) { s.isNewAppointment = true; });
  auto& segments = *screen->freqSegmentControl;
  for (int index : {0, 2}) {
    segments.simulateSelectSegment(index);
    settle();
    const auto attributes = segments.currentTitleTextAttributes(index);
    // Both the attributes and their colour may be missing; the assertion stops the test before the
    // line below dereferences them.
    ASSERT_TRUE(attributes && attributes->foregroundColor) << index;
    EXPECT_EQ(*attributes->foregroundColor, platform::UIColor::white()) << index;
  }
}

TEST_F(AppointmentsViewControllerTest, AnAfternoonTwelveHourAppointmentIsSaved) {
  backEnd.reply("POST", "appointment/saveAppointment",
                testing_support::ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  auto screen = open([](auto& s) { s.isNewAppointment = true; });
  EXPECT_EQ(screen->createEvent->title(platform::UIControlStateNormal), "CREATE NEW TASK");
  fillIn(*screen);
  EXPECT_EQ(screen->memberNameField->text(), "Jo Lee");
  EXPECT_EQ(screen->startTimeLbl->text(), "03:00 PM");
  EXPECT_EQ(screen->endTimeLbl->text(), "03:00 AM, Mar 7,2026") << "the end shows its own day";
  // While the box is ticked the end follows from the start, so it cannot be picked by hand.
  EXPECT_FALSE(screen->endTimeBtn->isEnabled());
  tap("#createEvent");
  EXPECT_EQ(alertTitle(), "Appointment made successfully");
  // The last request of any kind is read next, so a save that never went out must stop the test
  // here.
  ASSERT_EQ(requestsTo("appointment/saveAppointment"), 1u);
  const auto body = *backEnd.requests().back().json;
  EXPECT_EQ(body["startDate"], "2026-03-06T15:00:00.000-0800");
  EXPECT_EQ(body["endDate"], "2026-03-07T03:00:00.000-0800");
  // The field shows only the name, but the request carries the reference, with the address in
  // front and the name in brackets.
  EXPECT_EQ(body["email"], "jo@study.org(Jo Lee)");
  EXPECT_EQ(body["frequency"], "One Time");
  EXPECT_EQ(body["description"], " ");
  EXPECT_EQ(body["guid"], "");
  // The title, the member's address and the time must not turn up in the log, though all three
  // were just sent.
  for (const char* secret : {"Skin check", "jo@study.org", "2026-03-07T03:00"}) {
    EXPECT_FALSE(loggedLineContaining(secret)) << secret;
  }
  // Set only after the save, so that the false below can come only from closing the alert and
  // leaving the form.
  isFromSideMenu = true;
  tapAlert("OK");
  EXPECT_EQ(topScreen(), "CalendarViewController");
  EXPECT_FALSE(isFromSideMenu);
}

TEST_F(AppointmentsViewControllerTest, ARefusedSaveShowsTheBackEndsMessageAndStays) {
  // The refusal comes with status 200; only isSuccess in the body tells it from a stored
  // appointment.
  backEnd.reply("POST", "appointment/saveAppointment",
                testing_support::ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Slot taken"}})"));
  auto screen = open([](auto& s) { s.isNewAppointment = true; });
  fillIn(*screen);
  tap("#createEvent");
  EXPECT_EQ(alertTitle(), "Slot taken");
  tapAlert("OK");
  EXPECT_EQ(topScreen(), "AppointmentsViewController");

  // The form is still filled in, so it can be sent again at once. This time the refusal has no
  // message, and the form must show its own text, not an empty alert.
  backEnd.reply("POST", "appointment/saveAppointment",
                testing_support::ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":""}})"));
  tap("#createEvent");
  EXPECT_EQ(alertTitle(), "The appointment could not be saved. Please try again.");
}

TEST_F(AppointmentsViewControllerTest, EqualStartAndEndAreRefused) {
  auto screen = open([](auto& s) { s.isNewAppointment = true; });
  screen->titleTextField->setText("Skin check");
  screen->noteTextField->setText("n");
  // Typed straight into the field, not chosen from the list: the checks before the request need
  // only some text here.
  screen->memberNameField->setText("Jo Lee");
  pick(*screen, "#selDateBtn", fridayAfternoon);
  pick(*screen, "#startTimeBtn", fridayAfternoon);
  pick(*screen, "#endTimeBtn", fridayAfternoon);
  tap("#createEvent");
  EXPECT_EQ(alertTitle(), "End time cannot be before or same as start time");
  // The times are compared before anything is sent, so the back end sees no save.
  EXPECT_EQ(requestsTo("appointment/saveAppointment"), 0u);
}

TEST_F(AppointmentsViewControllerTest, UpdateModeKeepsTheHandedOverValues) {
  backEnd.reply("POST", "appointment/saveAppointment",
                testing_support::ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  auto screen = open([](auto& s) {
    s.titleData = "Skin check";
    s.descriptionStr = "Bring your diary";
    // No segment stands for "Monthly", so a save that took the frequency from the control would
    // lose it. It has to go back as it was handed over.
    s.frequencyStr = "Monthly";
    s.memberEmail = "coordinator@velm-study.local(Demo Coordinator)";
    s.appointmentID = "17";
    s.startDateA = "2026-03-10 09:00:00.0";
    s.endDateA = "2026-03-10 10:00:00.0";
  });
  EXPECT_EQ(screen->createEvent->title(platform::UIControlStateNormal), "UPDATE TASK");
  // The member reference it was booked with shows whole.
  const auto& member = *screen->memberNameField;
  EXPECT_EQ(member.text(), "coordinator@velm-study.local(Demo Coordinator)");
  // The field's text area must be at least as wide as the whole reference in the font the field
  // uses, or its end would be cut off.
  EXPECT_LE(platform::measureText(*member.text(), member.font(), 10'000, 1).width,
            member.textRect(member.bounds()).width());
  EXPECT_TRUE(screen->createEvent->isEnabled());
  EXPECT_EQ(screen->appointDateLbl->text(), "Mar 10,2026");
  EXPECT_EQ(screen->startTimeLbl->text(), "09:00 AM");
  EXPECT_EQ(screen->endTimeLbl->text(), "10:00 AM");
  tap("#createEvent");
  EXPECT_EQ(alertTitle(), "Appointment made successfully");
  const auto body = *backEnd.requests().back().json;
  EXPECT_EQ(body["frequency"], "Monthly");
  EXPECT_EQ(body["id"], "17");
  // The zone-less 09:00 is read in the phone's zone, and 10 March already has summer time, hence
  // -0700.
  EXPECT_EQ(body["startDate"], "2026-03-10T09:00:00.000-0700");
}

// Reopened in another zone, the form shows the moments the day list shows, and the appointment
// has passed once its end has: on Wednesday 4 March, 10:15 in Los Angeles, one made in Kolkata
// that ended at 17:00 there (03:30 here) is past, and one made here to end at 13:00 is not, in
// Kolkata either. The zone-less texts are the server's.
TEST_F(AppointmentsViewControllerTest, AReopenedAppointmentShowsItsMomentsInThePhonesZone) {
  backEnd.reply("POST", "appointment/saveAppointment",
                testing_support::ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  const struct {
    const char* zone;
    const char* startDate;
    const char* endDate;
    const char* day;
    const char* startTime;
    const char* endTime;
    bool past;
  } cases[] = {
      {"America/Los_Angeles", "2026-03-04T16:00:00.000+0530", "2026-03-04T17:00:00.000+0530", "Mar 4,2026",
       "02:30 AM", "03:30 AM", true},
      {"Asia/Kolkata", "2026-03-04T12:00:00.000-0800", "2026-03-04T13:00:00.000-0800", "Mar 5,2026", "01:30 AM",
       "02:30 AM", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.zone);
    setDeviceZone(row.zone);
    // Drops the offset: "2026-03-04T16:00:00.000+0530" becomes "2026-03-04 16:00:00.0". Read in
    // Los Angeles that would show 04:00 PM, so the expected 02:30 AM proves that the form goes by
    // the text with the offset.
    const auto wallClock = [](const std::string& text) { return text.substr(0, 10) + " " + text.substr(11, 8) + ".0"; };
    auto screen = open([&](auto& s) {
      s.titleData = "Skin check";
      s.descriptionStr = "Bring your diary";
      s.memberEmail = "jo@study.org(Jo Lee)";
      s.appointmentID = "17";
      s.startDate = row.startDate;
      s.endDate = row.endDate;
      s.startDateA = wallClock(row.startDate);
      s.endDateA = wallClock(row.endDate);
    });
    EXPECT_EQ(screen->appointDateLbl->text(), row.day);
    EXPECT_EQ(screen->startTimeLbl->text(), row.startTime);
    EXPECT_EQ(screen->endTimeLbl->text(), row.endTime);
    EXPECT_EQ(screen->createEvent->isEnabled(), !row.past);
    if (row.past) continue;
    tap("#createEvent");
    ASSERT_EQ(alertTitle(), "Appointment made successfully");
    const auto body = *backEnd.requests().back().json;
    // Compared as moments, not as texts: the form may write the same moment in the phone's offset,
    // +0530, where the row has -0800.
    EXPECT_EQ(readReplyDate(body["startDate"].get<std::string>()), readReplyDate(row.startDate));
    EXPECT_EQ(readReplyDate(body["endDate"].get<std::string>()), readReplyDate(row.endDate));
    tapAlert("OK");
  }
}

// Twelve hours from an evening start end the next morning; reopened, the appointment keeps that
// end, also when the participant moves the start.
TEST_F(AppointmentsViewControllerTest, AnOvernightAppointmentIsUpdatedWithItsEndOnTheNextDay) {
  backEnd.reply("POST", "appointment/saveAppointment",
                testing_support::ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  // Each reopening starts from these booked values again, not from what an earlier part of the
  // test sent.
  const auto overnight = [](auto& s) {
    s.titleData = "Overnight sleep study";
    s.descriptionStr = "Bring pyjamas";
    s.memberEmail = "jo@study.org(Jo Lee)";
    s.appointmentID = "21";
    s.startDateA = "2026-03-10 20:00:00.0";
    s.endDateA = "2026-03-11 08:00:00.0";
  };
  auto screen = open(overnight);
  EXPECT_EQ(screen->appointDateLbl->text(), "Mar 10,2026");
  EXPECT_EQ(screen->endTimeLbl->text(), "08:00 AM, Mar 11,2026") << "the end shows its own day";
  tap("#createEvent");
  ASSERT_EQ(alertTitle(), "Appointment made successfully");
  auto body = *backEnd.requests().back().json;
  EXPECT_EQ(body["startDate"], "2026-03-10T20:00:00.000-0700");
  EXPECT_EQ(body["endDate"], "2026-03-11T08:00:00.000-0700");
  tapAlert("OK");

  screen = open(overnight);
  // Only the start moves, from 20:00 to 21:00. The end stays at 08:00 on 11 March, so the
  // appointment now lasts 11 hours; the twelve are not counted anew.
  pick(*screen, "#startTimeBtn", platform::Date(1'773'201'600));  // 10 March, 21:00
  EXPECT_EQ(screen->startTimeLbl->text(), "09:00 PM");
  tap("#createEvent");
  ASSERT_EQ(alertTitle(), "Appointment made successfully");
  body = *backEnd.requests().back().json;
  EXPECT_EQ(body["startDate"], "2026-03-10T21:00:00.000-0700");
  EXPECT_EQ(body["endDate"], "2026-03-11T08:00:00.000-0700");
  tapAlert("OK");

  // Moved to another day, the end's day moves with it.
  screen = open(overnight);
  // The end keeps its distance of one calendar day from the start: 12 March and 1 day give 13
  // March, still at 08:00.
  pick(*screen, "#selDateBtn", platform::Date(1'773'370'800));  // 12 March, 20:00
  EXPECT_EQ(screen->endTimeLbl->text(), "08:00 AM, Mar 13,2026");
  tap("#createEvent");
  ASSERT_EQ(alertTitle(), "Appointment made successfully");
  body = *backEnd.requests().back().json;
  EXPECT_EQ(body["endDate"], "2026-03-13T08:00:00.000-0700");
}

TEST_F(AppointmentsViewControllerTest, APastAppointmentCannotBeSentAgain) {
  // The end, 1 March 10:00, lies three days before the test clock, and that alone turns the button
  // off.
  auto screen = open([](auto& s) {
    s.startDateA = "2026-03-01 09:00:00.0";
    s.endDateA = "2026-03-01 10:00:00.0";
  });
  EXPECT_FALSE(screen->createEvent->isEnabled());
}

}  // namespace
}  // namespace app
