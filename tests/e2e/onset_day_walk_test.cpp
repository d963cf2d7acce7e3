// An adverse event's onset is the day the participant picked, wherever the phone is and whatever
// the hour: reported in Tokyo and Kolkata early in their morning (UTC still on the day before), in
// Los Angeles in the evening (UTC already on the next day) and in Kiritimati, fourteen hours ahead
// of UTC. The day shows on the report's form, an edit there that only adds "Treated with" leaves
// it, the questionnaire's update shows it again, and the server keeps it, in the event and in its
// questionnaire's answer.
#include <gmock/gmock.h>

#include <regex>

#include "tests/e2e/zone_clocks.h"

namespace e2e {
// Named, not anonymous: the build joins several walks into one unit.
namespace onset_day {

using testing::HasSubstr;

constexpr const char* email = "ona@example.org";
constexpr const char* password = "Secret#O3";

struct OnsetZone {
  const char* name;
  const char* zone;
  int hour;  // the local hour of the report
  // Picks the day shown at midnight on the picker; else takes the picker's first date, now.
  bool picksTheDay;
  friend void PrintTo(const OnsetZone& row, std::ostream* out) { *out << row.zone << " at " << row.hour; }
};

class OnsetDayWalkTest : public MovedClockWalkTest, public testing::WithParamInterface<OnsetZone> {
 protected:
  std::string step(const std::string& what) const { return std::string("onset-day-") + GetParam().name + "-" + what; }
  // The questionnaire's answer to "When did it start?" as the server keeps it.
  std::string onsetAnswer() const { return storedAnswers(folder / "server", "adverseEvent")[1].answer; }
  // The one reported event's fields as the server keeps them.
  nlohmann::json event() const {
    const auto events = storedRecords("adverseEvent");
    if (events.size() != 1u) ADD_FAILURE() << events.size() << " events stored";
    return events.empty() ? nlohmann::json::object() : events.back();
  }
};

TEST_P(OnsetDayWalkTest, TheDayPickedIsTheDayShownAndKept) {
  const OnsetZone& row = GetParam();
  const std::int64_t reportedAt = nextHourIn(row.zone, row.hour);
  const std::string picked = dayIn(row.zone, reportedAt);
  ASSERT_NE(picked, dayIn("UTC", reportedAt)) << "the hour puts UTC on another day";
  clocksAt(reportedAt);
  enrolThroughTheServer(email, password);
  programSettings.push_back(std::string("VELM_TIME_ZONE=") + row.zone);

  std::vector<std::string> pick{"tap #dateField", "wait-for Done"};
  if (row.picksTheDay) pick.push_back("pick Done " + picked);
  std::vector<std::string> report = movedOn(firstStart(email, password));
  for (const std::string& line : std::vector<std::string>{
           "tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events", "wait-for #addEventBtn",
           "tap #addEventBtn", "wait-for \"Question 1 of 5\"", "type #blankTextField Rash on the elbows",
           "tap #nextBtn", "wait-for \"Question 2 of 5\""}) {
    report.push_back(line);
  }
  report.insert(report.end(), pick.begin(), pick.end());
  for (const std::string& line : std::vector<std::string>{
           "tap Done", snapshot(step("1-picked")), "tap #nextBtn", "wait-for \"Question 3 of 5\"", "tap Mild",
           "tap #nextBtn", "wait-for \"Question 4 of 5\"", "tap No", "tap #nextBtn", "wait-for \"Question 5 of 5\"",
           "tap #selectPhotoBtn1", "alert Camera", "wait-for Take Picture", "tap Take Picture", "wait-for Use Photo",
           "tap Use Photo", "wait-for \"Question 5 of 5\"", "tap #nextBtn",
           "wait-for Your adverse event has been recorded", "alert OK", "wait-for Rash on the elbows",
           "tap #viewBtn", "wait-for View Ongoing Adverse Event Details", snapshot(step("2-viewed"))}) {
    report.push_back(line);
  }
  ASSERT_EQ(walk(lines(report)), 0) << output;

  // "12-16-2026" on the questionnaire, "2026-12-16" on the form.
  const std::string pickedAsAsked = picked.substr(5, 2) + "-" + picked.substr(8, 2) + "-" + picked.substr(0, 4);
  EXPECT_THAT(printedAt(step("1-picked")), HasSubstr("\"" + pickedAsAsked + "\""));
  EXPECT_THAT(printedAt(step("2-viewed")), HasSubstr("\"" + picked + "\" #dateOfOnset"));
  EXPECT_EQ(event().value("onSetDate", ""), picked + "T00:00") << event().dump();
  const std::string answered = onsetAnswer();
  ASSERT_FALSE(answered.empty());
  EXPECT_EQ(dayIn("UTC", std::stoll(answered) / 1000), picked) << answered << ": the answer names the day picked";

  // The next start: the form edited with "Treated with" alone, viewed again, then the event's
  // questionnaire update opened at its date question.
  std::vector<std::string> edit = movedOn(secondStart());
  for (const std::string& line : std::vector<std::string>{
           "tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events", "wait-for Rash on the elbows",
           "tap #viewBtn", "wait-for View Ongoing Adverse Event Details", "tap #editButton",
           "wait-for Edit Adverse Event Details", "type #treatedWith Cool compress", snapshot(step("3-editing")),
           "tap #submitButton", "wait-for Side Effect Updated", "alert OK",
           "wait-for View Ongoing Adverse Event Details", snapshot(step("4-viewed-again")), "tap #backBtn",
           "wait-for #addEventBtn", "tap #editBtn", "wait-for \"Question 1 of 5\"", "tap #nextBtn",
           "wait-for \"Question 2 of 5\"", "wait-for-gone Loading", snapshot(step("5-update"))}) {
    edit.push_back(line);
  }
  ASSERT_EQ(walk(lines(edit)), 0) << output;
  EXPECT_THAT(printedAt(step("3-editing")), HasSubstr("\"" + picked + "\" #dateOfOnset"));
  EXPECT_THAT(printedAt(step("4-viewed-again")), HasSubstr("\"" + picked + "\" #dateOfOnset"));
  EXPECT_THAT(printedAt(step("4-viewed-again")), HasSubstr("Cool compress"));
  EXPECT_THAT(printedAt(step("5-update")), HasSubstr("\"" + pickedAsAsked + "\""));
  EXPECT_EQ(event().value("treatedWith", ""), "Cool compress");
  EXPECT_EQ(event().value("onSetDate", ""), picked + "T00:00") << event().dump();
  EXPECT_EQ(onsetAnswer(), answered) << "the edit did not touch the date";
}

INSTANTIATE_TEST_SUITE_P(
    Zones, OnsetDayWalkTest,
    testing::Values(OnsetZone{"tokyo", "Asia/Tokyo", 8, true}, OnsetZone{"kolkata", "Asia/Kolkata", 3, true},
                    OnsetZone{"los-angeles-evening", "America/Los_Angeles", 20, false},
                    OnsetZone{"kiritimati", "Pacific/Kiritimati", 10, true}),
    [](const testing::TestParamInfo<OnsetZone>& info) {
      std::string name = info.param.name;
      std::erase(name, '-');
      return name;
    });

}  // namespace onset_day
}  // namespace e2e
