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
  // forward; going back only moves.
  for (const std::string& line : std::vector<std::string>{
           "tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "tap d. Night",
           "tap #nextBtn", "wait-for Demo item I3", "type #blankTextField Wool jumpers", "tap #nextBtn",
           "wait-for Demo item I4", "type #blankTextField 3", "tap #previousBtn", "wait-for Demo item I3",
           "wait-for UITextField \"Wool jumpers\"", shot("1-back-at-i3"), "type #blankTextField , hot baths",
           "tap #nextBtn", "wait-for Demo item I4", shot("2-i4-without-i3s-text"), "type #blankTextField 3",
           "tap #nextBtn", "wait-for Demo item I5", "type #blankTextField Better", "tap #previousBtn",
           "wait-for Demo item I4", "wait-for UITextField \"3\"", shot("3-i4-again"), "tap #nextBtn",
           "wait-for Demo item I5", shot("4-i5"), "type #blankTextField Better at the weekend", "tap #nextBtn",
           "wait-for Thank you, your answers are saved"}) {
    lines.push_back(line);
  }
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  ASSERT_EQ(walk(script), 0) << output;
  EXPECT_THAT(screenAfter(shot("1-back-at-i3")), HasSubstr("UITextField \"Wool jumpers\""));
  EXPECT_THAT(screenAfter(shot("2-i4-without-i3s-text")), HasSubstr("UITextField placeholder \"Fill in the blank\""));
  EXPECT_THAT(screenAfter(shot("4-i5")), HasSubstr("UITextField placeholder \"Fill in the blank\""))
      << "the text typed before going back was not kept";

  const auto stored = storedAnswers(folder / "server", "survey");
  const std::map<std::int64_t, StoredAnswer> typed{{2, {"Wool jumpers, hot baths", "Wool jumpers, hot baths"}},
                                                   {3, {"3", "3"}},
                                                   {4, {"Better at the weekend", "Better at the weekend"}}};
  for (const auto& [position, answer] : typed) {
    ASSERT_TRUE(stored.contains(position)) << "question " << position + 1 << " has no answer";
    EXPECT_EQ(stored.at(position), answer) << "question " << position + 1 << ": " << stored.at(position).answer;
  }
}

}  // namespace
}  // namespace e2e
