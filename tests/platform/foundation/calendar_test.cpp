/*
 * Checks calendar arithmetic against moments whose local reading is known. calendarIn builds a
 * calendar from a zone and a locale; the zone decides where days begin, and the locale how weeks
 * are numbered. Dates are given as seconds since 1970 in UTC, so an expected value is often a UTC
 * midnight shifted by the zone's offset. The cases include a daylight-saving change, a leap year
 * and weeks that span a new year.
 */
#include "platform/foundation/calendar.h"

#include <string>

#include "platform/foundation/device.h"
#include "tests/support/app_test.h"

namespace {

using platform::Calendar;
using platform::Date;
using platform::DateComponents;
using platform::Device;
using platform::Locale;
using platform::TimeZone;
using Component = platform::Calendar::Component;

// The identifier must name a known zone, as the optional is dereferenced.
Calendar calendarIn(const std::string& zone, const std::string& locale = "en_US") {
  return Calendar(*TimeZone::withIdentifier(zone), Locale(locale));
}

class CalendarTest : public testing_support::AppTest {};

TEST_F(CalendarTest, ReadsComponentsInItsTimeZone) {
  // Los Angeles is eight hours behind UTC here, so 05:00 on the 6th reads as 21:00 on the 5th. The
  // fraction .25 becomes 250'000'000 nanoseconds, and the 5th, lying within days 1 to 7, is the
  // month's first Tuesday.
  const Date moment = Date(1709701200).addingTimeInterval(12.25);  // 2024-03-06 05:00:12.25 UTC
  auto components = calendarIn("America/Los_Angeles")
                        .dateComponents({Component::era, Component::year, Component::month, Component::day,
                                         Component::hour, Component::minute, Component::second,
                                         Component::nanosecond, Component::weekday, Component::weekdayOrdinal},
                                        moment);
  EXPECT_EQ(components.era, 1);
  EXPECT_EQ(components.year, 2024);
  EXPECT_EQ(components.month, 3);
  EXPECT_EQ(components.day, 5);
  EXPECT_EQ(components.hour, 21);
  EXPECT_EQ(components.minute, 0);
  EXPECT_EQ(components.second, 12);
  EXPECT_EQ(components.nanosecond, 250'000'000);
  EXPECT_EQ(components.weekday, 3) << "Tuesday, counting Sunday as 1";
  EXPECT_EQ(components.weekdayOrdinal, 1);
  EXPECT_EQ(components.weekOfYear, std::nullopt) << "only the asked components are filled";

  // Tokyo, nine hours ahead, is already at 14:00 on Wednesday the 6th.
  EXPECT_EQ(calendarIn("Asia/Tokyo").component(Component::day, moment), 6);
  EXPECT_EQ(calendarIn("Asia/Tokyo").component(Component::weekday, moment), 4);
}

TEST_F(CalendarTest, WeekRulesFollowTheLocaleUnlessSet) {
  struct Case {
    std::string locale;
    int firstWeekday;
    int minimumDays;
    Date date;
    int weekOfYear;
    int yearForWeekOfYear;
  };
  // US week 1 is the one that contains 1 January; the German rule wants at least four of its days
  // in the new year. The week from Monday 28 December 2020 has just three days in 2021, so it is
  // week 53 of 2020, while the week from 30 December 2024 has five in 2025 and is week 1.
  const Case cases[] = {
      {"en_US", 1, 1, Date(1735560000), 1, 2025},   // Monday 30 December 2024
      {"de_DE", 2, 4, Date(1735560000), 1, 2025},
      {"en_US", 1, 1, Date(1609502400), 1, 2021},   // Friday 1 January 2021
      {"de_DE", 2, 4, Date(1609502400), 53, 2020},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    Calendar calendar = calendarIn("UTC", c.locale);
    EXPECT_EQ(calendar.firstWeekday(), c.firstWeekday);
    EXPECT_EQ(calendar.minimumDaysInFirstWeek(), c.minimumDays);
    auto components = calendar.dateComponents({Component::weekOfYear, Component::yearForWeekOfYear}, c.date);
    EXPECT_EQ(components.weekOfYear, c.weekOfYear);
    EXPECT_EQ(components.yearForWeekOfYear, c.yearForWeekOfYear);
  }

  Calendar calendar = calendarIn("UTC", "en_US");
  calendar.setFirstWeekday(2);
  calendar.setMinimumDaysInFirstWeek(4);
  calendar.setLocale(Locale("en_GB"));
  EXPECT_EQ(calendar.component(Component::weekOfYear, Date(1609502400)), 53);
  EXPECT_EQ(calendar.firstWeekday(), 2);
}

TEST_F(CalendarTest, StepsBackByDaysToTheStartOfTheWeekKeepingTheTimeOfDay) {
  // 2024-03-16 is a Saturday; stepping back one day at a time reaches Sunday the 10th, whose
  // 01:30 was still winter time in Los Angeles.
  Calendar calendar = calendarIn("America/Los_Angeles");
  Date saturday = *calendar.date({.year = 2024, .month = 3, .day = 16, .hour = 1, .minute = 30});
  Date day = saturday;
  while (calendar.component(Component::weekday, day) != 1) day = *calendar.adding(Component::day, -1, day);
  EXPECT_EQ(calendar.dateComponents({Component::day, Component::hour, Component::minute}, day),
            (DateComponents{.day = 10, .hour = 1, .minute = 30}));
  // Six days of 86,400 seconds are 518,400; the clocks went forward at 02:00 on the 10th, so
  // 514,800 seconds passed.
  EXPECT_EQ(saturday.timeIntervalSince(day), 6 * 86400 - 3600) << "one of the six days had 23 hours";
}

TEST_F(CalendarTest, BuildsDatesFromComponents) {
  Calendar calendar = calendarIn("Asia/Tokyo");
  EXPECT_EQ(calendar.date({.year = 2024, .month = 3, .day = 6, .hour = 14}), Date(1709701200));
  // The components' own zone wins over the calendar's.
  EXPECT_EQ(calendar.date({.timeZone = TimeZone::withIdentifier("UTC"), .year = 2024, .month = 3, .day = 6,
                           .hour = 5}),
            Date(1709701200));
  // Out-of-range values carry over.
  EXPECT_EQ(calendar.date({.year = 2024, .month = 1, .day = 32}), calendar.date({.year = 2024, .month = 2, .day = 1}));
  // Monday of ISO week 1 of 2025 is 30 December 2024.
  Calendar iso = calendarIn("UTC", "de_DE");
  EXPECT_EQ(iso.date({.weekday = 2, .weekOfYear = 1, .yearForWeekOfYear = 2025}), Date(1735516800));
  EXPECT_EQ(iso.date({.year = 2024, .month = 3, .day = 6, .nanosecond = 500'000'000}), Date(1709683200.5));
}

TEST_F(CalendarTest, AddsLargerComponentsFirstAndPinsToTheMonthEnd) {
  Calendar calendar = calendarIn("UTC");
  const Date january31(1706702400);  // 2024-01-31 12:00
  // 31 February does not exist, so the result is pinned to the 29th, 29 days on in this leap year;
  // adding a day as well gives 1 March, 30 days on.
  EXPECT_EQ(calendar.adding(Component::month, 1, january31), Date(1706702400 + 29 * 86400));
  EXPECT_EQ(calendar.adding({.month = 1, .day = 1}, january31), Date(1706702400 + 30 * 86400));
  EXPECT_EQ(calendar.adding({.hour = -12, .minute = 30}, january31), Date(1706702400 - 12 * 3600 + 1800));
}

TEST_F(CalendarTest, DaysBeginAtLocalMidnight) {
  const Date moment(1709701200);  // 2024-03-06 05:00 UTC, still the 5th in Los Angeles
  Calendar pacific = calendarIn("America/Los_Angeles");
  EXPECT_EQ(pacific.startOfDay(moment), Date(1709596800 + 8 * 3600));
  EXPECT_EQ(calendarIn("UTC").startOfDay(moment), Date(1709683200));
  EXPECT_TRUE(pacific.isDate(moment, Date(1709596800 + 8 * 3600)));
  // That second moment is midnight on the 5th in Los Angeles but 08:00 on the 5th in UTC, where
  // the first moment already belongs to the 6th.
  EXPECT_FALSE(calendarIn("UTC").isDate(moment, Date(1709596800 + 8 * 3600)));
}

TEST_F(CalendarTest, CurrentFollowsTheDevice) {
  Device::set({.localeIdentifier = "fr_FR", .timeZoneIdentifier = "Europe/Paris"});
  Calendar calendar = Calendar::current();
  EXPECT_EQ(calendar.timeZone().identifier(), "Europe/Paris");
  EXPECT_EQ(calendar.firstWeekday(), 2);
  useTestClock(Date(1709701200));
  // Paris is an hour ahead of UTC, so its 6 March starts at 23:00 UTC on the 5th; one second
  // earlier is yesterday.
  EXPECT_TRUE(calendar.isDateInToday(Date(1709683200 - 3600)));  // 00:00 in Paris
  EXPECT_FALSE(calendar.isDateInToday(Date(1709683200 - 3601)));
}

}  // namespace
