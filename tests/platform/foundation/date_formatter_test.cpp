#include "platform/foundation/date_formatter.h"

#include <optional>
#include <string>

#include "platform/foundation/device.h"
#include "tests/support/app_test.h"

namespace {

using platform::Date;
using platform::DateFormatter;
using platform::Device;
using platform::Locale;
using platform::TimeZone;

class DateFormatterTest : public testing_support::AppTest {
 protected:
  static DateFormatter formatter(const std::string& pattern, const std::string& locale, const std::string& zone) {
    DateFormatter result;
    result.setDateFormat(pattern);
    result.setLocale(Locale(locale));
    result.setTimeZone(*TimeZone::withIdentifier(zone));
    return result;
  }
  static DateFormatter backEndFormatter() {
    DateFormatter result;
    result.setLocale(Locale("en_US_POSIX"));
    result.setDateFormat("yyyy-MM-dd'T'HH:mm:ss.SSSZ");
    return result;
  }
};

TEST_F(DateFormatterTest, WeekBasedYearDiffersFromCalendarYearAroundNewYear) {
  struct Case {
    Date date;
    std::string locale;
    std::string weekYear;
    std::string calendarYear;
  };
  const Case cases[] = {
      {Date(1735560000), "en_US", "2025", "2024"},  // Monday 30 December 2024: its week holds 1 January
      {Date(1735560000), "de_DE", "2025", "2024"},
      {Date(1734264000), "en_US", "2024", "2024"},  // 15 December 2024
      {Date(1609502400), "en_US", "2021", "2021"},  // Friday 1 January 2021: US weeks start with it
      {Date(1609502400), "de_DE", "2020", "2021"},  // ISO weeks: it is in week 53 of 2020
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale + " " + c.calendarYear);
    EXPECT_EQ(formatter("YYYY", c.locale, "UTC").string(c.date), c.weekYear);
    EXPECT_EQ(formatter("yyyy", c.locale, "UTC").string(c.date), c.calendarYear);
  }
  EXPECT_EQ(formatter("MM/dd/YYYY", "en_US", "UTC").string(Date(1735560000)), "12/30/2025");
}

TEST_F(DateFormatterTest, PosixLocaleReadsBackEndDatesWithTheirOffset) {
  Device::set({.localeIdentifier = "ar_EG", .timeZoneIdentifier = "Asia/Tokyo"});
  DateFormatter reader = backEndFormatter();
  EXPECT_EQ(reader.date("2024-03-05T14:30:00.000+0000"), Date(1709649000));
  EXPECT_EQ(reader.date("2024-03-05T14:30:00.000-0800"), Date(1709649000 + 8 * 3600));
  EXPECT_EQ(reader.date("2024-03-05T14:30:00.250+0530"), Date(1709649000 - 5.5 * 3600 + 0.25));

  // Written back in a pinned zone, with Western digits whatever the device's language.
  reader.setTimeZone(*TimeZone::withIdentifier("America/Los_Angeles"));
  EXPECT_EQ(reader.string(Date(1709649000)), "2024-03-05T06:30:00.000-0800");
  reader.setTimeZone(*TimeZone::withIdentifier("UTC"));
  EXPECT_EQ(reader.string(Date(1709649000)), "2024-03-05T14:30:00.000+0000");
}

TEST_F(DateFormatterTest, ReadingIsStrict) {
  DateFormatter reader = backEndFormatter();
  for (const char* text : {"", "garbage", "2024-03-05", "2024-03-05T14:30:00+0000", "2024-02-30T14:30:00.000+0000",
                           "2024-03-05T25:30:00.000+0000", "2024-03-05T14:30:00.000+0000 trailing"}) {
    EXPECT_EQ(reader.date(text), std::nullopt) << text;
  }
  DateFormatter dayReader = formatter("MM/dd/yyyy", "en_US", "UTC");
  EXPECT_EQ(dayReader.date("13/01/2024"), std::nullopt);
  EXPECT_EQ(dayReader.date("02/29/2023"), std::nullopt);
  EXPECT_EQ(dayReader.date("02/29/2024"), Date(1709164800));
}

TEST_F(DateFormatterTest, DefaultsFollowTheDeviceAtCreation) {
  const Date moment(1709701200);  // 2024-03-06 05:00 UTC
  Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "America/Los_Angeles"});
  DateFormatter american;
  american.setDateFormat("EEEE MM/dd/yyyy hh:mm a");
  Device::set({.localeIdentifier = "de_DE", .timeZoneIdentifier = "Europe/Berlin"});
  DateFormatter german;
  german.setDateFormat("EEEE MM/dd/yyyy HH:mm MMMM");

  EXPECT_EQ(american.locale(), Locale("en_US"));
  EXPECT_EQ(american.string(moment), "Tuesday 03/05/2024 09:00 PM");
  EXPECT_EQ(german.string(moment), "Mittwoch 03/06/2024 06:00 März");

  // The same pattern read in two zones names two moments.
  german.setDateFormat("yyyy-MM-dd HH:mm");
  american.setDateFormat("yyyy-MM-dd HH:mm");
  EXPECT_EQ(german.date("2024-03-06 06:00"), moment);
  EXPECT_EQ(american.date("2024-03-06 06:00"), moment.addingTimeInterval(9 * 3600));
}

TEST_F(DateFormatterTest, StandAloneMonthAndDayPeriod) {
  const Date moment(1709701200);  // 2024-03-06 05:00 UTC
  EXPECT_EQ(formatter("LLLL", "en_US", "UTC").string(moment), "March");
  // Russian tells the stand-alone month from the one inside a date.
  EXPECT_EQ(formatter("LLLL", "ru_RU", "UTC").string(moment), "март");
  EXPECT_EQ(formatter("d MMMM", "ru_RU", "UTC").string(moment), "6 марта");

  EXPECT_EQ(formatter("hh:mm a", "en_US", "UTC").string(moment), "05:00 AM");
  EXPECT_EQ(formatter("hh:mm a", "en_US", "America/Los_Angeles").string(moment), "09:00 PM");
  EXPECT_EQ(formatter("dd-MM-yyyy hh:mm a", "en_US", "UTC").date("05-03-2024 09:30 PM"),
            Date(1709674200));
  EXPECT_EQ(formatter("MMM d,yyyy", "en_US", "UTC").string(moment), "Mar 6,2024");
}

TEST_F(DateFormatterTest, MissingPartsDefaultToTheFirstOfJanuary2000) {
  EXPECT_EQ(formatter("HH:mm", "en_US", "UTC").date("08:15"), Date(946714500));
  EXPECT_EQ(formatter("HH:mm", "en_US", "Asia/Tokyo").date("08:15"), Date(946714500 - 9 * 3600));
  // A week-based year beside a month and day reads as that year.
  EXPECT_EQ(formatter("YYYY-MM-dd", "en_US", "UTC").date("2024-03-05"), Date(1709596800));
}

TEST_F(DateFormatterTest, TwoDigitYearsFallBetween1950And2049) {
  DateFormatter reader = formatter("MM/dd/yy", "en_US", "UTC");
  EXPECT_EQ(reader.date("01/01/49"), Date(2493072000));
  EXPECT_EQ(reader.date("01/01/50"), Date(-631152000));
}

TEST_F(DateFormatterTest, CopiesKeepTheirOwnSettings) {
  DateFormatter original = formatter("yyyy", "en_US", "UTC");
  DateFormatter copy = original;
  copy.setDateFormat("MM");
  EXPECT_EQ(original.string(Date(1709701200)), "2024");
  EXPECT_EQ(copy.string(Date(1709701200)), "03");
}

}  // namespace
