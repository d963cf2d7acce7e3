// The rules behind the study-drug log: the row's day label and the dose's date and time.
#include <gtest/gtest.h>

#include <optional>

#include "platform/foundation/device.h"
#include "src/medications/drug_log_entry_form.h"
#include "src/components/drug_log_row_text.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::Date;

class DrugLogRulesTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
  }
};


// A dose's scheduled instant is shown in the phone's zone: its time of day, its day and month.
TEST_F(DrugLogRulesTest, ARowShowsTheCommentAndTheScheduledTimeAndDayInThePhonesZone) {
  struct Case {
    const char* zone;
    std::optional<std::int64_t> startDate;
    const char* time;
    const char* day;
    const char* month;
  };
  const Case cases[] = {
      {"UTC", 1709649000000, "02:30 PM", "5th", "Mar"},  // 5 March 2024, 14:30 UTC
      {"Asia/Kolkata", 1709649000000, "08:00 PM", "5th", "Mar"},
      {"America/Los_Angeles", 1709649000000, "06:30 AM", "5th", "Mar"},
      {"Asia/Tokyo", 1709649000000, "11:30 PM", "5th", "Mar"},
      {"UTC", std::nullopt, "12:00 AM", "1st", "Jan"},
  };
  for (const Case& c : cases) {
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = c.zone});
    StudyDrugLogData entry;
    entry.comments = "Morning dose";
    entry.startDate = c.startDate;
    const DrugLogRowText text = drugLogRowText(entry);
    EXPECT_EQ(text.title, "Morning dose") << c.zone;
    EXPECT_EQ(text.time, c.time) << c.zone;
    EXPECT_EQ(text.day, c.day) << c.zone;
    EXPECT_EQ(text.month, c.month) << c.zone;
  }
}

// 14 November 2023, 22:13:20 UTC, and the evening before.
constexpr Date now(1'700'000'000);
constexpr Date yesterdayEvening(1'700'000'000 - 86400 + 3600);

TEST_F(DrugLogRulesTest, AnEarlierDaysDoseTakesAnyTimeOfThatDay) {
  DrugLogEntryForm form;
  form.setDate(Date(1'700'000'000 - 86400));
  EXPECT_FALSE(form.latestTime(now)) << "the time picker has no latest time for an earlier day";

  form.setTime(yesterdayEvening, now);  // 23:13 picked on the wheels
  EXPECT_EQ(form.selectedLongTime(), (1'700'000'000 - 86400 + 3600) * 1000LL);
  EXPECT_LT(form.selectedLongTime(), 1'700'000'000 * 1000LL);
  EXPECT_EQ(form.problem("Taken", now), std::nullopt);

  // A wheel time later than now's time of day still lands on the picked day.
  form.setTime(Date(1'700'000'000 + 3000), now);
  EXPECT_EQ(form.selectedLongTime(), (1'700'000'000 - 86400 + 3000) * 1000LL);
}

TEST_F(DrugLogRulesTest, TodaysDoseCannotBeLaterThanNow) {
  DrugLogEntryForm form;
  EXPECT_EQ(form.latestTime(now), now) << "with no day picked yet";
  form.setDate(now);
  EXPECT_EQ(form.latestTime(now), now);
  form.setTime(Date(1'700'000'000 + 600), now);
  EXPECT_EQ(form.problem("Taken", now), "Please select the time");
  form.setTime(now, now);
  EXPECT_EQ(form.problem("Taken", now), std::nullopt);
}

TEST_F(DrugLogRulesTest, MovingTheDayCarriesThePickedTimeAlong) {
  DrugLogEntryForm form;
  form.setDate(now);
  form.setTime(Date(1'700'000'000 - 7200), now);
  form.setDate(Date(1'700'000'000 - 3 * 86400));
  EXPECT_EQ(form.selectedLongTime(), (1'700'000'000 - 3 * 86400 - 7200) * 1000LL);
}

TEST_F(DrugLogRulesTest, TheChecksComeInOrderAndTheBodyIsAllText) {
  DrugLogEntryForm form;
  EXPECT_EQ(form.problem(std::nullopt, now), "Please select a date");
  form.setDate(yesterdayEvening);
  EXPECT_EQ(form.problem("x", now), "Please select the time");
  form.setTime(yesterdayEvening, now);
  EXPECT_EQ(form.problem(std::string(), now), "Please enter the comment");
  EXPECT_EQ(form.problem(std::string(" "), now), std::nullopt) << "blanks are a comment";

  const auto body = form.body("Taken", "", 9, "3");
  const TextParameters expected{{"comments", "Taken"},
                                {"drugLogId", "9"},
                                {"initiatedDate", std::to_string(form.selectedLongDate())},
                                {"initiatedTime", std::to_string(form.selectedLongTime())},
                                {"location", ""},
                                {"studyId", "3"}};
  EXPECT_EQ(body, expected);
}

}  // namespace
}  // namespace app
