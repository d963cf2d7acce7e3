/*
 * Checks the date helpers against one fixed instant on a device set to US English and Los Angeles
 * time. Fixing both keeps the expected texts independent of the machine that runs the tests.
 */
#include "src/base/date_helpers.h"

#include "platform/foundation/device.h"
#include "platform/foundation/time_zone.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::Date;

class DateHelpersTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "America/Los_Angeles"});
  }
};

// 2024-03-05 14:30:00 UTC, a Tuesday.
constexpr Date tuesday(1709649000);

TEST_F(DateHelpersTest, LocalAndUTCTextsDifferByTheDeviceOffset) {
  // Los Angeles is eight hours behind UTC on this date, so 14:30 becomes 06:30.
  EXPECT_EQ(dateToString(tuesday, "yyyy-MM-dd HH:mm"), "2024-03-05 06:30");
  EXPECT_EQ(dateToUTCString(tuesday, "yyyy-MM-dd HH:mm"), "2024-03-05 14:30");
}

TEST_F(DateHelpersTest, EpochMillisecondsRoundHalfAwayFromZero) {
  // 1.2346 s is 1234.6 ms. Rounding down would give 1234 here, and cutting off the fraction would
  // give -1234 in the negative case.
  EXPECT_EQ(epochMilliseconds(Date(1.2346)), 1235);
  EXPECT_EQ(epochMilliseconds(Date(-1.2346)), -1235);
  EXPECT_EQ(epochMilliseconds(tuesday), 1709649000000);
}

TEST_F(DateHelpersTest, ConvertDateFormat) {
  EXPECT_EQ(convertDateFormat("2024-03-05", "yyyy-MM-dd", "MM/dd/yyyy"), "03/05/2024");
  EXPECT_EQ(convertDateFormat("", "yyyy-MM-dd", "MM/dd/yyyy"), "");
  // Text that does not fit the input pattern gives an empty string, not an error.
  EXPECT_EQ(convertDateFormat("05.03.2024", "yyyy-MM-dd", "MM/dd/yyyy"), "");
}

TEST_F(DateHelpersTest, DateFromStringReadsMonthDayYear) {
  const auto date = dateFromString("03/05/2024");
  ASSERT_TRUE(date);
  // A date without a time means midnight on the device, not in UTC.
  EXPECT_EQ(dateToString(*date, "yyyy-MM-dd HH:mm"), "2024-03-05 00:00");
  EXPECT_FALSE(dateFromString("2024-03-05"));
}

TEST_F(DateHelpersTest, StartOfWeekIsTheSundayBeforeAtTheSameTime) {
  const CalendarHelper helper;
  const Date sunday = tuesday.addingTimeInterval(-2 * 86400);
  EXPECT_EQ(helper.startOfWeek(sunday), sunday);
  EXPECT_EQ(helper.startOfWeek(tuesday), sunday);
  // This is 9 March, the day before daylight saving begins in Los Angeles, so steps of 86400
  // seconds keep the local time and the comparison stays exact.
  const Date saturday = sunday.addingTimeInterval(6 * 86400);
  EXPECT_EQ(helper.startOfWeek(saturday), sunday);
  EXPECT_EQ(helper.dayOfMonth(tuesday), 5);
}

}  // namespace
}  // namespace app
