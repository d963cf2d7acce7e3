// An appointment walked through the calendar against the study server: created, reopened with
// its values and updated in place.
#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// A fixed-offset zone by its offset from UTC in hours ("Etc/GMT-7" is seven hours ahead).
std::string zoneAhead(int hours) {
  if (hours == 0) return "Etc/GMT";
  return "Etc/GMT" + std::string(hours > 0 ? "-" : "+") + std::to_string(std::abs(hours));
}

class AppointmentWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "kim@example.org";
  static constexpr const char* password = "Secret#12";

  void TearDown() override {
    unsetenv("VELM_TIME_ZONE");
    ParticipantWalkTest::TearDown();
  }
  // The first start is on a phone where it is early morning, so a window of twelve hours from now
  // ends the same day. The second is twelve hours behind, where that morning's appointment starts
  // in the evening before and, ending twelve hours on, can still be updated.
  static std::pair<int, int> offsets() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    for (int hour = 1; hour <= 10; ++hour) {
      const int ahead = ((hour - parts.tm_hour) % 24 + 24) % 24;
      if (ahead <= 14) return {ahead, ahead - 12};
    }
    return {0, -12};
  }
};

TEST_F(AppointmentWalkTest, CreatedReopenedWithItsValuesAndUpdatedInPlace) {
  enrolThroughTheServer(email, password);
  const auto [morning, behind] = offsets();
  setenv("VELM_TIME_ZONE", zoneAhead(morning).c_str(), 1);
  std::vector<std::string> first = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap Calendar", "wait-for #addEventBtn", "tap #addEventBtn", "wait-for CREATE NEW TASK",
           "type #titleTextField Skin check", "type #noteTextField Bring the diary", "tap #selectTeamMemberBtn",
           "wait-for Demo Coordinator", "tap Demo Coordinator", "tap #selDateBtn", "tap #doneBtn", "tap #termsBtn",
           snapshot("appointment-1-new"), "tap #createEvent", "wait-for Appointment made successfully", "alert OK",
           "wait-for Skin check", snapshot("appointment-2-calendar")}) {
    first.push_back(line);
  }
  ASSERT_EQ(walk(lines(first)), 0) << output;
  auto stored = storedRecords("appointment");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["title"], "Skin check");
  EXPECT_EQ(stored[0]["frequency"], "One Time");

  setenv("VELM_TIME_ZONE", zoneAhead(behind).c_str(), 1);
  std::vector<std::string> second = secondStart();
  for (const std::string& line : std::vector<std::string>{
           "tap Calendar", "wait-for Skin check", "tap Skin check", "wait-for UPDATE TASK",
           snapshot("appointment-3-reopened"), "type #titleTextField , at the clinic", "tap #createEvent",
           "wait-for Appointment made successfully", "alert OK", "wait-for #addEventBtn"}) {
    second.push_back(line);
  }
  ASSERT_EQ(walk(lines(second)), 0) << output;
  const std::string reopened = printedAt("appointment-3-reopened");
  EXPECT_THAT(reopened, HasSubstr("Bring the diary"));
  EXPECT_THAT(reopened, HasSubstr("coordinator@velm-study.local(Demo Coordinator)"));
  EXPECT_THAT(reopened, HasSubstr("PM\" #startTimeLbl"));
  EXPECT_THAT(reopened, HasSubstr("UIButton \"UPDATE TASK\" #createEvent"));
  EXPECT_THAT(reopened, Not(HasSubstr("#createEvent (disabled)")));

  stored = storedRecords("appointment");
  ASSERT_EQ(stored.size(), 1u) << "the update changes the appointment in place";
  EXPECT_EQ(stored[0]["title"], "Skin check, at the clinic");
  EXPECT_EQ(stored[0]["description"], "Bring the diary");
}

// On a phone where it is early afternoon, twelve hours from now end after midnight: updated, the
// appointment keeps its end on the next day.
TEST_F(AppointmentWalkTest, AnOvernightAppointmentIsUpdated) {
  enrolThroughTheServer(email, password);
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  setenv("VELM_TIME_ZONE", zoneAhead(14 - parts.tm_hour).c_str(), 1);
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap Calendar", "wait-for #addEventBtn", "tap #addEventBtn", "wait-for CREATE NEW TASK",
           "type #titleTextField Night itch check", "type #noteTextField Wear the watch", "tap #selectTeamMemberBtn",
           "wait-for Demo Coordinator", "tap Demo Coordinator", "tap #selDateBtn", "tap #doneBtn", "tap #termsBtn",
           snapshot("appointment-overnight-1-new"), "tap #createEvent", "wait-for Appointment made successfully",
           "alert OK", "wait-for Night itch check", "tap Night itch check", "wait-for UPDATE TASK",
           snapshot("appointment-overnight-2-reopened"), "type #titleTextField , at home", "tap #createEvent",
           "wait-for Appointment made successfully", "alert OK", "wait-for #addEventBtn"}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  // The end after midnight shows its own day, on the new form and reopened.
  for (const char* step : {"appointment-overnight-1-new", "appointment-overnight-2-reopened"}) {
    EXPECT_THAT(printedAt(step), testing::ContainsRegex("AM, [A-Z][a-z][a-z] [0-9]+,20[0-9][0-9]\" #endTimeLbl"))
        << step;
  }

  const auto stored = storedRecords("appointment");
  ASSERT_EQ(stored.size(), 1u) << "the update changes the appointment in place";
  EXPECT_EQ(stored[0]["title"], "Night itch check, at home");
  const std::string start = stored[0]["startDate"], end = stored[0]["endDate"];
  ASSERT_EQ(start.size(), 28u) << start;
  ASSERT_EQ(end.size(), 28u) << end;
  EXPECT_NE(start.substr(0, 10), end.substr(0, 10)) << "the end is on the next day";
  EXPECT_EQ(std::stoi(end.substr(11, 2)), std::stoi(start.substr(11, 2)) - 12) << start << " to " << end;
  EXPECT_EQ(end.substr(13), start.substr(13)) << "twelve hours on, in the same zone";
}

}  // namespace
}  // namespace e2e
