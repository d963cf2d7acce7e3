// The calendar's day list against the study server: the day's tasks beside the appointments,
// and a survey opened from its row and answered there.
#include <gmock/gmock.h>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;

// Enrols a participant, appends the calendar's steps to the first-start commands and runs them as
// one walk. The checks come after it, since they read what the walk left behind: the screen
// printed at a snapshot and the answers in the server's folder.
class CalendarWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "noor@example.org";
  static constexpr const char* password = "Secret#34";
};

TEST_F(CalendarWalkTest, TheDaysTasksAreListedAndASurveyIsAnsweredFromIt) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap Calendar", "wait-for #addEventBtn", "wait-for-gone Loading", "wait-for Itch Survey",
           snapshot("calendar-1-tasks"), "tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn",
           "wait-for Demo item I2", "tap d. Night", "tap #nextBtn", "wait-for Demo item I3",
           snapshot("calendar-2-survey")}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  const std::string day = printedAt("calendar-1-tasks");
  // This snapshot precedes the tap on Itch Survey, so the rows come from the day list and not from
  // the opened survey.
  for (const char* row : {"POEM", "Itch Survey", "Photographs", "Current"}) EXPECT_THAT(day, HasSubstr(row)) << row;

  const auto stored = storedAnswers(folder / "server", "survey");
  // Key 1 holds I2, answered \"d. Night\"; I1 was passed with no choice tapped. Stopping here
  // matters because at(1) throws when the key is missing.
  ASSERT_TRUE(stored.contains(1)) << "the answer to I2 was not stored";
  EXPECT_EQ(stored.at(1), (StoredAnswer{"30204", "Night"})) << stored.at(1).description;
}

}  // namespace
}  // namespace e2e
