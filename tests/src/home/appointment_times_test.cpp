#include "src/home/appointment_times.h"

#include <gtest/gtest.h>

#include "src/base/reply_dates.h"
#include "tests/src/home/home_screen_test.h"

namespace app {
namespace {

class AppointmentTimesTest : public testing_support::AppTest {};

// The form reads the moment the day list reads, whatever zone it was written in; only a reply
// without it leaves the zone-less text, read in the phone's zone.
TEST_F(AppointmentTimesTest, ReadsTheMomentTheDayListReads) {
  const struct {
    const char* zone;
    const char* startDate;
    const char* startDateA;
    const char* day;
    const char* time;
  } cases[] = {
      {"America/Los_Angeles", "2026-12-15T14:25:00.000+0530", "2026-12-15 14:25:00.0", "Dec 15,2026", "12:55 AM"},
      {"Asia/Kolkata", "2026-12-15T00:55:00.000-0800", "2026-12-15 00:55:00.0", "Dec 15,2026", "02:25 PM"},
      {"America/Los_Angeles", "", "2026-03-10 09:00:00.0", "Mar 10,2026", "09:00 AM"},
      {"America/Los_Angeles", "2026-03-10 09:00", "later", nullptr, nullptr},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.zone) + " " + row.startDate);
    setDeviceZone(row.zone);
    const AppointmentTimes times(row.startDate, "", row.startDateA, "");
    if (!row.day) {
      EXPECT_FALSE(times.start());
      continue;
    }
    ASSERT_TRUE(times.start());
    EXPECT_EQ(appointmentDayText(*times.start()), row.day);
    EXPECT_EQ(appointmentTimeText(*times.start()), row.time);
    EXPECT_FALSE(times.end());
  }
}

// While the form shows a kept time as it is, that moment goes back, seconds and all, and on the
// night the clocks go back the 01:30 it was; a day or time picked anew is read as shown.
TEST_F(AppointmentTimesTest, SendsTheKeptMomentWhileTheFormShowsIt) {
  setDeviceZone("America/Los_Angeles");
  // The form's own reading of "01:30 AM" on 1 November is the second of the two.
  ASSERT_EQ(combineDateAndTime("Nov 1,2026", "01:30 AM"), "2026-11-01T01:30:00.000-0800");
  const struct {
    const char* what;
    const char* startDate;
    const char* endDate;
    const char* day;
    const char* startTime;
    const char* endTime;
    bool endPickedAgain;
    const char* sentStart;
    const char* sentEnd;
  } cases[] = {
      {"made in Kolkata, as shown", "2026-12-15T14:25:31.000+0530", "2026-12-15T15:25:00.000+0530", "Dec 15,2026",
       "12:55 AM", "01:55 AM", false, "2026-12-15T00:55:31.000-0800", "2026-12-15T01:55:00.000-0800"},
      {"another start time", "2026-12-15T14:25:31.000+0530", "2026-12-15T15:25:00.000+0530", "Dec 15,2026",
       "01:30 AM", "01:55 AM", false, "2026-12-15T01:30:00.000-0800", "2026-12-15T01:55:00.000-0800"},
      {"another day", "2026-12-15T14:25:31.000+0530", "2026-12-15T15:25:00.000+0530", "Dec 16,2026", "12:55 AM",
       "01:55 AM", false, "2026-12-16T00:55:00.000-0800", "2026-12-16T01:55:00.000-0800"},
      {"the first 01:30", "2026-11-01T01:30:00.000-0700", "2026-11-01T01:45:00.000-0700", "Nov 1,2026", "01:30 AM",
       "01:45 AM", false, "2026-11-01T01:30:00.000-0700", "2026-11-01T01:45:00.000-0700"},
      {"overnight", "2026-03-10T20:00:00.000-0700", "2026-03-11T08:00:00.000-0700", "Mar 10,2026", "08:00 PM",
       "08:00 AM", false, "2026-03-10T20:00:00.000-0700", "2026-03-11T08:00:00.000-0700"},
      {"overnight, its end picked on the start's day", "2026-03-10T20:00:00.000-0700", "2026-03-11T08:00:00.000-0700",
       "Mar 10,2026", "08:00 PM", "08:00 AM", true, "2026-03-10T20:00:00.000-0700", "2026-03-10T08:00:00.000-0700"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const AppointmentTimes times(row.startDate, row.endDate, "", "");
    const AppointmentWindow window = row.endPickedAgain ? AppointmentWindow() : times.window();
    EXPECT_EQ(times.startDate(row.day, row.startTime), row.sentStart);
    EXPECT_EQ(times.endDate(row.day, row.endTime, window), row.sentEnd);
  }
  // A new appointment keeps nothing: its times are read as shown.
  EXPECT_EQ(AppointmentTimes().startDate("Mar 5,2026", "02:30 PM"), "2026-03-05T14:30:00.000-0800");
  EXPECT_EQ(AppointmentTimes().endDate("Mar 5,2026", "", AppointmentWindow()), "");
}

}  // namespace
}  // namespace app
