// The notification list against the study server: the reminder of this week's tasks opens the
// pending survey, which is answered there.
#include <gmock/gmock.h>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;

// Walks one participant from enrolment through the notification list into the survey its reminder
// opens, then checks the pictures kept on the way and the answer the server stored. Enrolment
// comes first because the script's first start uses the same email and password.
class NotificationWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "ines@example.org";
  static constexpr const char* password = "Secret#78";
};

TEST_F(NotificationWalkTest, TheReminderOpensThePendingSurvey) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> script = firstStart(email, password);
  // I1 is passed with Next alone; "d. Night" is picked on I2, so that is the answer looked up
  // below.
  for (const std::string& line : std::vector<std::string>{
           "tap #notificationBtn", "wait-for You have pending tasks this week", "wait-for-gone Loading",
           snapshot("notifications-1-list"), "tap You have pending tasks this week", "wait-for Demo item I1",
           "tap #nextBtn", "wait-for Demo item I2", "tap d. Night", "tap #nextBtn", "wait-for Demo item I3",
           snapshot("notifications-2-survey")}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  EXPECT_THAT(printedAt("notifications-1-list"), HasSubstr("Welcome to the demo study"));
  EXPECT_THAT(printedAt("notifications-2-survey"), HasSubstr("Demo item I3"));

  // Answers are keyed by question counting from 0, so I2 is key 1.
  const auto stored = storedAnswers(folder / "server", "survey");
  // Ends the test when the key is missing, since `at(1)` below would throw.
  ASSERT_TRUE(stored.contains(1)) << "the answer to I2 was not stored";
  EXPECT_EQ(stored.at(1), (StoredAnswer{"30204", "Night"})) << stored.at(1).description;
}

}  // namespace
}  // namespace e2e
