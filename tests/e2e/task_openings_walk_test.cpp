// A pending survey opened from outside home against the study server, from the calendar's day
// list and from the notification list's reminder, and answered there.
#include <gmock/gmock.h>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;

class TaskOpeningsWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "noor@example.org";
  static constexpr const char* password = "Secret#34";

  // Signs in, opens the Itch Survey by `opening`, answers its first two questions and keeps the
  // third as the picture `picture`.
  void answerItchSurvey(const std::vector<std::string>& opening, const std::string& picture) {
    enrolThroughTheServer(email, password);
    std::vector<std::string> script = firstStart(email, password);
    script.insert(script.end(), opening.begin(), opening.end());
    for (const std::string& line : std::vector<std::string>{"wait-for Demo item I1", "tap #nextBtn",
                                                            "wait-for Demo item I2", "tap d. Night", "tap #nextBtn",
                                                            "wait-for Demo item I3", snapshot(picture)}) {
      script.push_back(line);
    }
    ASSERT_EQ(walk(lines(script)), 0) << output;
    const auto stored = storedAnswers(folder / "server", "survey");
    ASSERT_TRUE(stored.contains(1)) << "the answer to I2 was not stored";
    EXPECT_EQ(stored.at(1), (StoredAnswer{"30204", "Night"})) << stored.at(1).description;
  }
};

TEST_F(TaskOpeningsWalkTest, TheCalendarListsTheDaysTasksAndOpensASurvey) {
  answerItchSurvey({"tap Calendar", "wait-for #addEventBtn", "wait-for-gone Loading", "wait-for Itch Survey",
                    snapshot("calendar-1-tasks"), "tap Itch Survey"},
                   "calendar-2-survey");
  const std::string day = printedAt("calendar-1-tasks");
  for (const char* row : {"POEM", "Itch Survey", "Photographs", "Current"}) EXPECT_THAT(day, HasSubstr(row)) << row;
}

TEST_F(TaskOpeningsWalkTest, TheReminderOfTheWeeksTasksOpensThePendingSurvey) {
  answerItchSurvey({"tap #notificationBtn", "wait-for You have pending tasks this week", "wait-for-gone Loading",
                    snapshot("notifications-1-list"), "tap You have pending tasks this week"},
                   "notifications-2-survey");
  EXPECT_THAT(printedAt("notifications-1-list"), HasSubstr("Welcome to the demo study"));
}

}  // namespace
}  // namespace e2e
