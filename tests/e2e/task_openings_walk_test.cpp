// A pending survey opened from outside home against the study server, from the calendar's day
// list and from the notification list's reminder (the task home lists first), and answered there.
#include <gmock/gmock.h>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;

class TaskOpeningsWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "noor@example.org";
  static constexpr const char* password = "Secret#34";

  // Signs in, opens a survey by `opening`, answers its first two questions by `answering` and
  // keeps the third as the picture `picture`; the answer to the second as the server stored it.
  StoredAnswer answerSurvey(const std::vector<std::string>& opening, const std::vector<std::string>& answering,
                            const std::string& picture) {
    enrolThroughTheServer(email, password);
    std::vector<std::string> script = firstStart(email, password);
    script.insert(script.end(), opening.begin(), opening.end());
    script.insert(script.end(), answering.begin(), answering.end());
    script.push_back(snapshot(picture));
    EXPECT_EQ(walk(lines(script)), 0) << output;
    const auto stored = storedAnswers(folder / "server", "survey");
    return stored.contains(1) ? stored.at(1) : StoredAnswer{"(none)", "the second answer was not stored"};
  }
};

TEST_F(TaskOpeningsWalkTest, TheCalendarListsTheDaysTasksAndOpensASurvey) {
  const StoredAnswer second = answerSurvey(
      {"tap Calendar", "wait-for #addEventBtn", "wait-for-gone Loading", "wait-for Itch Survey",
       snapshot("calendar-1-tasks"), "tap Itch Survey"},
      {"wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "tap d. Night", "tap #nextBtn",
       "wait-for Demo item I3"},
      "calendar-2-survey");
  EXPECT_EQ(second, (StoredAnswer{"30204", "Night"})) << second.description;
  const std::string day = printedAt("calendar-1-tasks");
  for (const char* row : {"POEM", "Itch Survey", "Photographs", "Current"}) EXPECT_THAT(day, HasSubstr(row)) << row;
}

// Home lists POEM first among the week's current tasks, at 0 %: the reminder opens it.
TEST_F(TaskOpeningsWalkTest, TheReminderOfTheWeeksTasksOpensThePendingSurvey) {
  const StoredAnswer second = answerSurvey(
      {"tap #notificationBtn", "wait-for You have pending tasks this week", "wait-for-gone Loading",
       snapshot("notifications-1-list"), "tap You have pending tasks this week"},
      {"wait-for Patient-Oriented Eczema Measure", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn",
       "wait-for Demo item W2", "tap Yes", "tap #nextBtn", "wait-for Demo item W3"},
      "notifications-2-survey");
  EXPECT_THAT(printedAt("notifications-1-list"), HasSubstr("Welcome to the demo study"));
  EXPECT_THAT(printedAt("notifications-2-survey"), HasSubstr("Patient-Oriented Eczema Measure"));
  EXPECT_EQ(second, (StoredAnswer{"20201", "Yes"})) << second.description;
}

}  // namespace
}  // namespace e2e
