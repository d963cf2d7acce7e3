// A survey answered on the program's screens against the study server, going back and forth with
// the field still being edited each time: the server keeps, for every question, exactly the text
// typed for it.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/e2e/participant_walk.h"
#include "tests/support/snapshot_folder.h"

namespace e2e {
namespace {

using testing::HasSubstr;

class SurveyAnswersWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "robin@example.org";
  static constexpr const char* password = "Secret#56";

  std::string shot(const std::string& step) const {
    return "snapshot " + testing_support::snapshotPath(folder, "survey-answers-" + step).string();
  }
};

TEST_F(SurveyAnswersWalkTest, EachTypedAnswerIsStoredForItsOwnQuestion) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> lines{"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn"};
  for (const std::string& line : signInCommands(email, password)) lines.push_back(line);
  // Each step is taken with the field still being edited. The back end keeps the answers that go
  // forward, and going back keeps the answer on screen too.
  for (const std::string& line : std::vector<std::string>{
           "tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "tap d. Night",
           "tap #nextBtn", "wait-for Demo item I3", "type #blankTextField Wool jumpers", "tap #nextBtn",
           "wait-for Demo item I4", "type #blankTextField 3", "tap #previousBtn", "wait-for Demo item I3",
           "wait-for UITextField \"Wool jumpers\"", shot("1-back-at-i3"), "type #blankTextField , hot baths",
           "tap #nextBtn", "wait-for Demo item I4", "wait-for UITextField \"3\"", shot("2-i4-kept-on-previous"),
           "tap #nextBtn", "wait-for Demo item I5", "type #blankTextField Better", "tap #previousBtn",
           "wait-for Demo item I4", "wait-for UITextField \"3\"", shot("3-i4-again"), "tap #nextBtn",
           "wait-for Demo item I5", "wait-for UITextField \"Better\"", shot("4-i5"),
           "type #blankTextField , at the weekend", "tap #nextBtn",
           "wait-for Thank you, your answers are saved"}) {
    lines.push_back(line);
  }
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  ASSERT_EQ(walk(script), 0) << output;
  EXPECT_THAT(screenAfter(shot("1-back-at-i3")), HasSubstr("UITextField \"Wool jumpers\""));
  EXPECT_THAT(screenAfter(shot("2-i4-kept-on-previous")), HasSubstr("UITextField \"3\""));
  EXPECT_THAT(screenAfter(shot("4-i5")), HasSubstr("UITextField \"Better\""))
      << "the text typed before going back was not kept";

  const auto stored = storedAnswers(folder / "server", "survey");
  const std::map<std::int64_t, StoredAnswer> typed{{2, {"Wool jumpers, hot baths", "Wool jumpers, hot baths"}},
                                                   {3, {"3", "3"}},
                                                   {4, {"Better, at the weekend", "Better, at the weekend"}}};
  for (const auto& [position, answer] : typed) {
    ASSERT_TRUE(stored.contains(position)) << "question " << position + 1 << " has no answer";
    EXPECT_EQ(stored.at(position), answer) << "question " << position + 1 << ": " << stored.at(position).answer;
  }
}

// The same answer to the last two questions (and the untouched slider and scale both 0): each
// question asked once, and the last answer finishes the POEM.
TEST_F(SurveyAnswersWalkTest, EqualAnswersRunningToTheEndCompleteThePoem) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> lines{"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn"};
  for (const std::string& line : signInCommands(email, password)) lines.push_back(line);
  for (const std::string& line : std::vector<std::string>{
           "tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn", "wait-for Demo item W2", "tap Yes",
           "tap #nextBtn", "wait-for Demo item W3", "tap a. Dry skin", "tap #nextBtn", "wait-for Demo item W4",
           "tap #nextBtn", "wait-for Demo item W5", "tap #nextBtn", "wait-for Demo item W6", "tap Rest",
           "tap #nextBtn", "wait-for Demo item W7", "type #blankTextField 4", "tap #nextBtn", "wait-for Demo item W8",
           "type #blankTextField 4", shot("5-poem-w8"), "tap #nextBtn",
           "wait-for Thanks For Survey", "wait-for Go To Next Survey", shot("6-poem-completed")}) {
    lines.push_back(line);
  }
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  ASSERT_EQ(walk(script), 0) << output;

  const auto stored = storedAnswers(folder / "server", "survey");
  for (const std::int64_t position : {3, 4}) {
    ASSERT_TRUE(stored.contains(position)) << "question " << position + 1;
    EXPECT_EQ(stored.at(position).answer, "0") << "question " << position + 1;
  }
  for (const std::int64_t position : {6, 7}) {
    ASSERT_TRUE(stored.contains(position)) << "question " << position + 1;
    EXPECT_EQ(stored.at(position), (StoredAnswer{"4", "4"})) << "question " << position + 1;
  }
  const nlohmann::json tasks = storedData(email, password, "GET", "qir/patient/task-list");
  // This week's POEM; the weeks to come list theirs as upcoming.
  std::vector<nlohmann::json> thisWeek;
  for (const auto& task : tasks["list"]) {
    if (task.value("taskName", "") == "POEM" && task.value("taskStatus", "") != "upcoming") thisWeek.push_back(task);
  }
  ASSERT_EQ(thisWeek.size(), 1u) << tasks.dump();
  EXPECT_EQ(thisWeek[0]["taskStatus"], "completed");
  EXPECT_EQ(thisWeek[0]["taskPercentage"], 100);
}

}  // namespace
}  // namespace e2e
