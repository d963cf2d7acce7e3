#include <gtest/gtest.h>

#include "src/home/appointment_times.h"
#include "tests/src/home/home_screen_test.h"

namespace app {
namespace {

class AppointmentListedAsSentTest : public testing_support::AppTest {};

// The calendar's entry of appointment 7 as the study lists it: kept as a phone in Kolkata sent it.
CalendarModel listedInKolkata() {
  CalendarModel entry;
  entry.id = 7;
  entry.type = TypeEnum::appointment;
  entry.title = "Skin check";
  entry.datumDescription = "Bring the diary";
  entry.physician = "coordinator@velm-study.local(Demo Coordinator)";
  entry.frequency = "One Time";
  entry.startDate = "2026-12-15T14:25:00.000+0530";
  entry.endDate = "2026-12-16T02:25:00.000+0530";
  entry.startDateA = "2026-12-15 14:25:00.0";
  entry.endDateA = "2026-12-16 02:25:00.0";
  return entry;
}

// An update of it from a phone in Los Angeles that changes nothing: the same moments in its offset.
AppointmentDraft sentFromLosAngeles() {
  return {"Bring the diary", "coordinator@velm-study.local(Demo Coordinator)", "2026-12-15T12:55:00.000-0800", "7",
          "One Time", "2026-12-15T00:55:00.000-0800", "Skin check"};
}

// A save whose reply never came is told stored only when the calendar lists everything it sent:
// a correction of the day, a time, the member or how often is not the entry that was there before.
TEST_F(AppointmentListedAsSentTest, ListedOnlyWithEverythingSent) {
  setDeviceZone("America/Los_Angeles");
  const auto changed = [](auto change) {
    AppointmentDraft sent = sentFromLosAngeles();
    change(sent);
    return sent;
  };
  CalendarModel zoneless = listedInKolkata();
  zoneless.startDate = "2026-12-15 14:25";
  zoneless.endDate.reset();
  zoneless.startDateA = "2026-12-15 00:55:00.0";
  zoneless.endDateA = "2026-12-15 12:55:00.0";
  CalendarModel another = listedInKolkata();
  another.id = 8;
  const struct {
    const char* what;
    CalendarModel listed;
    AppointmentDraft sent;
    bool asSent;
  } cases[] = {
      {"the same moments in another offset", listedInKolkata(), sentFromLosAngeles(), true},
      {"a new one with everything the same", listedInKolkata(),
       changed([](AppointmentDraft& sent) { sent.appointmentID.clear(); }), true},
      {"the list's wall clock where its offset text does not read", zoneless, sentFromLosAngeles(), true},
      {"sent as the phone's wall clock", listedInKolkata(), changed([](AppointmentDraft& sent) {
         sent.startDate = "2026-12-15 00:55:00.0";
         sent.endDate = "2026-12-15 12:55:00.0";
       }),
       true},
      {"another appointment", another, sentFromLosAngeles(), false},
      {"another day", listedInKolkata(), changed([](AppointmentDraft& sent) {
         sent.startDate = "2026-12-16T00:55:00.000-0800";
         sent.endDate = "2026-12-16T12:55:00.000-0800";
       }),
       false},
      {"another start time", listedInKolkata(),
       changed([](AppointmentDraft& sent) { sent.startDate = "2026-12-15T01:30:00.000-0800"; }), false},
      {"another end time", listedInKolkata(),
       changed([](AppointmentDraft& sent) { sent.endDate = "2026-12-15T11:00:00.000-0800"; }), false},
      {"a start a second on", listedInKolkata(),
       changed([](AppointmentDraft& sent) { sent.startDate = "2026-12-15T00:55:01.000-0800"; }), false},
      {"how often", listedInKolkata(), changed([](AppointmentDraft& sent) { sent.frequency = "Daily"; }), false},
      {"the member", listedInKolkata(), changed([](AppointmentDraft& sent) {
         sent.email = "dermatology@velm-study.local(Demo Dermatologist)";
       }),
       false},
      {"the title", listedInKolkata(), changed([](AppointmentDraft& sent) { sent.title = "Skin check, later"; }),
       false},
      {"the note", listedInKolkata(), changed([](AppointmentDraft& sent) { sent.description = "Bring photos"; }),
       false},
      {"a start that does not read", listedInKolkata(),
       changed([](AppointmentDraft& sent) { sent.startDate = "soon"; }), false},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(listedAsSent(row.listed, row.sent), row.asSent) << row.what;
  }
}

}  // namespace
}  // namespace app
