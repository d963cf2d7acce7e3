// The calendar's reply carries each appointment's moments with the offset they were kept with, so
// that the app's form, reading them as the calendar hands them over, finds the same moments in
// any zone: as made in one zone, as updated in another, and as an earlier version kept them.
#include <gtest/gtest.h>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/device.h"
#include "server/database.h"
#include "server/sent_values.h"
#include "src/home/appointment_times.h"
#include "src/network/records/calendar_data_model.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

class StudyServerAppointmentMomentsTest : public StudyServerTest {
 protected:
  void SetUp() override {
    StudyServerTest::SetUp();
    signUp();
    enrol();
  }
  void TearDown() override {
    platform::Device::reset();
    StudyServerTest::TearDown();
  }
  void save(const std::string& id, const std::string& title, const std::string& start, const std::string& end) {
    data("POST", "/api/appointment/saveAppointment",
         {{"title", title},
          {"description", "Bring the diary"},
          {"email", "coordinator@velm-study.local(Demo Coordinator)"},
          {"startDate", start},
          {"endDate", end},
          {"frequency", "One Time"},
          {"guid", id},
          {"id", id}});
  }
  // The participant's appointments as the app decodes the calendar's reply.
  std::vector<app::CalendarModel> listed() {
    const auto reply = call("GET", "/api/appointment/getAppointmentsAndTasks/studyId=2");
    if (!reply) return {};
    const auto calendar = platform::JSONDecoder::decode<app::CalendarDataModel>(reply->body);
    EXPECT_TRUE(calendar) << reply->body;
    std::vector<app::CalendarModel> appointments;
    if (!calendar) return appointments;
    for (const auto& item : calendar.value().data) {
      if (item.type == app::TypeEnum::appointment) appointments.push_back(item);
    }
    return appointments;
  }
};

// The moments in seconds since 1970 that the form reads from an item, in the phone's zone.
std::pair<double, double> formMoments(const app::CalendarModel& item) {
  const app::AppointmentTimes times(item.startDate.value_or(""), item.endDate.value_or(""),
                                    item.startDateA.value_or(""), item.endDateA.value_or(""));
  const auto seconds = [](const std::optional<platform::Date>& moment) {
    return moment ? moment->timeIntervalSince1970() : -1;
  };
  return {seconds(times.start()), seconds(times.end())};
}

TEST_F(StudyServerAppointmentMomentsTest, TheCalendarCarriesEachAppointmentsMomentsWithTheirOffset) {
  const std::string start = "2026-12-15T14:25:00.000+0530", end = "2026-12-15T15:25:00.000+0530";
  const std::pair<double, double> moments{*study_server::formMoment(start) / 1000.0,
                                          *study_server::formMoment(end) / 1000.0};
  save("", "Skin check", start, end);
  auto items = listed();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].startDate, start);
  EXPECT_EQ(items[0].endDate, end);
  EXPECT_EQ(items[0].startDateA, "2026-12-15 14:25:00.0") << "the clock where it was made";
  for (const char* zone : {"America/Los_Angeles", "Asia/Kolkata", "Pacific/Kiritimati"}) {
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = zone});
    EXPECT_EQ(formMoments(items[0]), moments) << zone;
  }

  // The same moments sent back from Los Angeles with another title.
  const std::string id = std::to_string(*items[0].id);
  save(id, "Skin check, at the clinic", "2026-12-15T00:55:00.000-0800", "2026-12-15T01:55:00.000-0800");
  items = listed();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].title, "Skin check, at the clinic");
  EXPECT_EQ(formMoments(items[0]), moments);

  // Kept by an earlier version with neither time: listed at the moment it was kept.
  study_server::Database(folder / "study.sqlite3")
      .run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (1, 'appointment', ?1, 1765000000)",
           {json{{"title", "Older"}}.dump()});
  items = listed();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(formMoments(items[1]), std::make_pair(1765000000.0, 1765000000.0));
}

}  // namespace
}  // namespace study_server_test
