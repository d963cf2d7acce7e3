// The passcode lock after time away, walked against the study server: once the participant
// unlocks, home reads the week's tasks again, as it does on every appearance.
#include <gmock/gmock.h>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

constexpr const char* lockEmail = "lena.lock@example.org";
constexpr const char* lockPassword = "Secret#L7";

class LockWalkTest : public ParticipantWalkTest {
 protected:
  // How often the server has been asked for the participant's task list so far.
  std::size_t taskListReads() const {
    const std::string console = server->console();
    const std::string call = "GET /api/qir/patient/task-list ";
    std::size_t count = 0;
    for (auto at = console.find(call); at != std::string::npos; at = console.find(call, at + call.size())) ++count;
    return count;
  }
  // Unlocks with the participant's passcode and answers home's health question.
  static std::vector<std::string> unlock() {
    return {"wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode), "tap #submitBtn",
            "wait-for Apple health", "alert NO", "wait-for POEM"};
  }
};

TEST_F(LockWalkTest, AfterTenMinutesAwayTheUnlockReadsTheTaskListAgain) {
  enrolThroughTheServer(lockEmail, lockPassword);
  ASSERT_EQ(walk(lines(firstStart(lockEmail, lockPassword))), 0) << output;
  ASSERT_EQ(walk(lines(secondStart())), 0) << output;

  // A start behind the lock reads the list once; the same start with ten minutes away and an
  // unlock reads it once more.
  const std::size_t beforeStart = taskListReads();
  ASSERT_EQ(walk(lines(unlock())), 0) << output;
  const std::size_t readsOfAStart = taskListReads() - beforeStart;

  std::vector<std::string> away = unlock();
  away.push_back("background 600");
  for (const std::string& line : unlock()) away.push_back(line);
  away.push_back(snapshot("lock-1-home-after-unlock"));
  const std::size_t beforeAway = taskListReads();
  ASSERT_EQ(walk(lines(away)), 0) << output;
  EXPECT_EQ(taskListReads() - beforeAway, readsOfAStart + 1) << server->console();
  EXPECT_THAT(printedAt("lock-1-home-after-unlock"), testing::HasSubstr("POEM"));
}

}  // namespace
}  // namespace e2e
