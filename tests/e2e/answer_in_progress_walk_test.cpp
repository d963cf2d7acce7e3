// An answer given and not yet sent, walked against the study server for each kind of question: ten
// minutes away and the passcode (the screen reads where it stands as it appears again), before or
// after its step was dropped unsent and the alert that it may have been saved. The answer stays on
// screen, and Next stores it as given.
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/failing_gateway.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// What happens between giving the answer and the Next that sends it: ten minutes away and the
// passcode, or first a Next whose step is dropped unsent and the alert's OK, then the same.
enum class Interruption { lock, droppedStep };

struct AnswerRow {
  std::string name;
  // From the home tab to the question, settled, and the call its Next makes: "METHOD path" and
  // how many of that call come before it from the start of the walk.
  std::vector<std::string> toQuestion;
  std::string stepPath;
  int stepsBefore;
  // The answer given, what the screen shows of it, and what comes after its Next.
  std::vector<std::string> answer;
  std::string shown;
  std::string nextQuestion;
  // What the server stores: the questionnaire, the question's position (from 0), its answer.
  std::string questionnaire;
  std::int64_t position;
  StoredAnswer stored;
};

struct AnswerCase {
  AnswerRow row;
  Interruption interruption;
};

std::ostream& operator<<(std::ostream& stream, const AnswerCase& given) {
  return stream << given.row.name << (given.interruption == Interruption::lock ? " lock" : " dropped");
}

class AnswerInProgressWalkTest : public ParticipantWalkTest, public testing::WithParamInterface<AnswerCase> {
 protected:
  static constexpr const char* email = "ada.answers@example.org";
  static constexpr const char* password = "Secret#A7";

  void SetUp() override {
    ParticipantWalkTest::SetUp();
    enrolThroughTheServer(email, password);
    reachThroughAGateway();
  }

  std::string step(const std::string& name) const {
    return "answer-in-progress-" + GetParam().row.name +
           (GetParam().interruption == Interruption::lock ? "-lock-" : "-dropped-") + name;
  }

  std::string script() const {
    const AnswerRow& row = GetParam().row;
    std::vector<std::string> commands = firstStart(email, password);
    commands.insert(commands.end(), row.toQuestion.begin(), row.toQuestion.end());
    commands.insert(commands.end(), row.answer.begin(), row.answer.end());
    commands.push_back("wait-for " + row.shown + " 30");
    if (GetParam().interruption == Interruption::droppedStep) {
      commands.push_back("tap #nextBtn");
      // The read after it finds the question where it was: told not saved, the answer still there.
      commands.push_back("wait-for was not saved. 30");
      commands.push_back("alert OK");
    }
    for (const std::string& line : {std::string("background 600"), std::string("wait-for Enter personal passcode"),
                                    "type #passcodeTextField1 " + std::string(passcode), std::string("tap #submitBtn"),
                                    std::string("wait-for-gone Enter personal passcode")}) {
      commands.push_back(line);
    }
    commands.push_back("wait-for-gone Loading");
    commands.push_back(snapshot(step("before-next")));
    commands.push_back("tap #nextBtn");
    commands.push_back("wait-for " + row.nextQuestion + " 30");
    commands.push_back("wait-for-gone Loading");
    return lines(commands);
  }
};

TEST_P(AnswerInProgressWalkTest, TheAnswerOnScreenIsStoredAsGiven) {
  const AnswerRow& row = GetParam().row;
  if (GetParam().interruption == Interruption::droppedStep) {
    gateway->dropCall("POST", row.stepPath, row.stepsBefore + 1);
  }
  ASSERT_EQ(walk(script()), 0) << output;
  EXPECT_THAT(printedAt(step("before-next")), HasSubstr(row.shown)) << "the answer given, on screen";
  const auto stored = storedAnswers(folder / "server", row.questionnaire);
  ASSERT_TRUE(stored.contains(row.position)) << "no answer stored";
  EXPECT_EQ(stored.at(row.position), row.stored) << stored.at(row.position).answer;
}

std::vector<std::string> then(std::vector<std::string> first, const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

const std::string surveyStep = "qir/survey/answer-save";

const std::vector<std::string> toI2{"tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn",
                                    "wait-for Demo item I2", "wait-for-gone Loading"};
const std::vector<std::string> toW3{"tap POEM",      "wait-for Demo item W1", "tap a. Better", "tap #nextBtn",
                                    "wait-for Demo item W2", "tap Yes", "tap #nextBtn", "wait-for Demo item W3",
                                    "wait-for-gone Loading"};

std::vector<AnswerRow> answerRows() {
  const auto toI3 = then(toI2, {"tap d. Night", "tap #nextBtn", "wait-for Demo item I3", "wait-for-gone Loading"});
  const auto toI4 = then(toI3, {"type #blankTextField wool", "tap #nextBtn", "wait-for Demo item I4",
                                "wait-for-gone Loading"});
  const auto toW5 = then(toW3, {"tap a. Dry skin", "tap #nextBtn", "wait-for Demo item W4", "tap #nextBtn",
                                "wait-for Demo item W5", "wait-for-gone Loading"});
  return {
      {"tick", toI2, surveyStep, 2, {"tap d. Night"}, "UILabel \"d. Night\"", "Demo item I3",
       "survey", 1, {"30204", "Night"}},
      {"several-ticks", toW3, surveyStep, 3, {"tap a. Dry skin", "tap c. Cracking"},
       "UILabel \"c. Cracking\"", "Demo item W4", "survey", 2, {"20301,20303", "Dry skin,Cracking"}},
      {"slider", {"tap Itch Survey", "wait-for Demo item I1", "wait-for-gone Loading"}, surveyStep, 1,
       {"slide \"Tap a number from 0 to 10\" 7"}, "\"7\"", "Demo item I2", "survey", 0, {"7", "7"}},
      {"scale", toW5, surveyStep, 5, {"slide 0 63"}, "RKRangeScrollView value 63", "Demo item W6", "survey", 4,
       {"63", "63"}},
      {"typed-number", toI4, surveyStep, 4, {"type #blankTextField 3"}, "UITextField \"3\"", "Demo item I5",
       "survey", 3, {"3", "3"}},
      {"typed-words", toI3, surveyStep, 3, {"type #blankTextField cream in the morning"},
       "UITextField \"cream in the morning\"", "Demo item I4", "survey", 2,
       {"cream in the morning", "cream in the morning"}},
  };
}

std::vector<AnswerCase> answerCases() {
  std::vector<AnswerCase> cases;
  for (const AnswerRow& row : answerRows()) {
    for (const Interruption interruption : {Interruption::lock, Interruption::droppedStep}) {
      cases.push_back({row, interruption});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnswerInProgressWalkTest, testing::ValuesIn(answerCases()),
                         [](const testing::TestParamInfo<AnswerCase>& info) {
                           std::string name;
                           for (char c : info.param.row.name) name += c == '-' ? '_' : c;
                           return name + (info.param.interruption == Interruption::lock ? "_lock" : "_dropped");
                         });

// The participant information's H2 held past the program's time-out, and the lock: the step was
// stored, so after the unlock nothing calls it lost, whether the time-out (and the read after it)
// came before the lock or behind it.
class HeldStepUnderTheLockWalkTest : public ParticipantWalkTest, public testing::WithParamInterface<bool> {
 protected:
  static constexpr const char* email = "hal.held@example.org";
  static constexpr const char* password = "Secret#H2";

  void SetUp() override {
    programSettings.push_back("VELM_REQUEST_TIMEOUT=3");
    ParticipantWalkTest::SetUp();
    enrolThroughTheServer(email, password);
    forgetParticipantInformation();
    reachThroughAGateway();
  }
};

TEST_P(HeldStepUnderTheLockWalkTest, TheStoredStepIsNotCalledLostAfterTheUnlock) {
  const bool timedOutBeforeTheLock = GetParam();
  const std::string name = std::string("held-h2-") + (timedOutBeforeTheLock ? "told-then-lock" : "lock-then-told");
  // The read as it opens, H1's step, then H2's.
  gateway->holdPastTheTimeOut("POST", "qir/medicalHistory/answers/saveAnswers", 3);
  std::vector<std::string> commands = firstStart(email, password);
  commands.erase(std::find(commands.begin(), commands.end(), "wait-for Apple health"), commands.end());
  for (const char* line : {"wait-for Participant Information", "alert OK", "wait-for Demo item H1", "tap Asthma",
                                  "tap #nextBtn", "wait-for Demo item H2", "wait-for-gone Loading",
                                  "tap As a teenager", "tap #nextBtn"}) {
    commands.push_back(line);
  }
  if (timedOutBeforeTheLock) commands.push_back("wait-for Demo item H3 30");
  for (const std::string& line :
       {std::string("background 600"), std::string("wait-for Enter personal passcode"),
        "type #passcodeTextField1 " + std::string(passcode), std::string("tap #submitBtn"),
        std::string("wait-for-gone Enter personal passcode"), std::string("wait-for Demo item H3 30"),
        std::string("wait-for-gone [Retry] 30"), std::string("wait-for-gone Loading"), snapshot(name)}) {
    commands.push_back(line);
  }
  ASSERT_EQ(walk(lines(commands)), 0) << output;
  EXPECT_THAT(printedAt(name), Not(HasSubstr("Alert \""))) << "the stored step still told as lost";
  EXPECT_THAT(printedAt(name), HasSubstr("Demo item H3"));
  const auto stored = storedAnswers(folder / "server", "medicalHistory");
  ASSERT_TRUE(stored.contains(1));
  EXPECT_EQ(stored.at(1).description, "As a teenager");
}

INSTANTIATE_TEST_SUITE_P(Orders, HeldStepUnderTheLockWalkTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "TimedOutBeforeTheLock" : "TimedOutBehindTheLock");
                         });

// A questionnaire is done only once handed in, its last step sent forward, never by a Previous
// that stored its last answer.
class HandInWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "hana.handin@example.org";
  static constexpr const char* password = "Secret#H8";
};

// W1 to W8 of the POEM answered, then Previous on W8: the last answer is stored, but the POEM is
// not completed.
TEST_F(HandInWalkTest, PreviousOnTheLastQuestionLeavesTheSurveyNotCompleted) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> commands = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn", "wait-for Demo item W2", "tap Yes",
           "tap #nextBtn", "wait-for Demo item W3", "tap a. Dry skin", "tap #nextBtn", "wait-for Demo item W4",
           "tap #nextBtn", "wait-for Demo item W5", "tap #nextBtn", "wait-for Demo item W6", "tap Rest",
           "tap #nextBtn", "wait-for Demo item W7", "type #blankTextField 4", "tap #nextBtn", "wait-for Demo item W8",
           "type #blankTextField Calmer", "tap #previousBtn", "wait-for Demo item W7", "wait-for-gone Loading",
           snapshot("hand-in-back-at-w7"), "tap #backBtn", "wait-for POEM", "wait-for-gone Loading",
           snapshot("hand-in-home")}) {
    commands.push_back(line);
  }
  ASSERT_EQ(walk(lines(commands)), 0) << output;
  EXPECT_THAT(output, Not(HasSubstr("Thanks For Survey")));
  const auto stored = storedAnswers(folder / "server", "survey");
  ASSERT_TRUE(stored.contains(7));
  EXPECT_EQ(stored.at(7).answer, "Calmer") << "Previous keeps the last answer";
  const nlohmann::json tasks = storedData(email, password, "GET", "qir/patient/task-list");
  bool found = false;
  for (const auto& task : tasks["list"]) {
    if (task.value("taskName", "") != "POEM" || task.value("taskStatus", "") == "upcoming") continue;
    found = true;
    EXPECT_NE(task["taskStatus"], "completed") << task.dump();
    EXPECT_LT(task["taskPercentage"].get<int>(), 100) << task.dump();
  }
  EXPECT_TRUE(found) << tasks.dump();
}

// The participant information's H1 to H3 answered, then Previous on H3 and back home: every answer
// is stored, but it was not handed in, so home asks for it again. Next to its end hands it in.
TEST_F(HandInWalkTest, PreviousOnTheLastQuestionLeavesTheParticipantInformationToDo) {
  enrolThroughTheServer(email, password);
  forgetParticipantInformation();
  const auto done = [this] {
    return storedData(email, password, "GET", "qir/patient/task-list").value("medicalHistoryDone", true);
  };
  const std::string askedFor = "wait-for complete the Participant Information survey";
  std::vector<std::string> commands = firstStart(email, password);
  commands.erase(std::find(commands.begin(), commands.end(), "wait-for Apple health"), commands.end());
  for (const std::string& line : std::vector<std::string>{
           askedFor, "alert OK", "wait-for Demo item H1", "wait-for-gone Loading", "tap Asthma", "tap #nextBtn",
           "wait-for Demo item H2", "tap As a teenager", "tap #nextBtn", "wait-for Demo item H3", "tap Yes",
           "tap #previousBtn", "wait-for Demo item H2", "wait-for-gone Loading", "tap #backBtn", askedFor,
           snapshot("hand-in-information-asked-again")}) {
    commands.push_back(line);
  }
  ASSERT_EQ(walk(lines(commands)), 0) << output;
  EXPECT_THAT(printedAt("hand-in-information-asked-again"), HasSubstr("complete the Participant Information survey"));
  EXPECT_THAT(output, Not(HasSubstr("successfully completed")));
  const auto stored = storedAnswers(folder / "server", "medicalHistory");
  ASSERT_TRUE(stored.contains(2));
  EXPECT_EQ(stored.at(2).description, "Yes") << "Previous keeps the last answer";
  EXPECT_FALSE(done()) << "done without its hand-in";

  // Again from where it stood: H2 as answered, then H3 (the last question asks afresh) handed in.
  std::vector<std::string> again = secondStart();
  again.erase(std::find(again.begin(), again.end(), "wait-for Apple health"), again.end());
  for (const std::string& line : std::vector<std::string>{
           askedFor, "alert OK", "wait-for Demo item H2", "wait-for-gone Loading", "tap #nextBtn",
           "wait-for Demo item H3", "wait-for-gone Loading", "tap No", "tap #nextBtn",
           "wait-for Participant Information Survey was successfully completed.",
           snapshot("hand-in-information-completed"), "alert OK", "wait-for Apple health"}) {
    again.push_back(line);
  }
  ASSERT_EQ(walk(lines(again)), 0) << output;
  EXPECT_TRUE(done());
  EXPECT_EQ(storedAnswers(folder / "server", "medicalHistory").at(2).description, "No");
}

}  // namespace
}  // namespace e2e
