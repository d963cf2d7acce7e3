// A step the app sends again after its reply was lost, for every kind of answer a questionnaire
// takes: the requests name no question, so the server must know the repeat by itself.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "server/database.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

class QuestionnaireReplayTest : public StudyServerTest {
 protected:
  // The answer the server keeps for a question (its position from 0), none when it has none.
  std::optional<std::string> storedAt(const std::string& questionnaire, std::int64_t taskId, std::int64_t position) {
    study_server::Database database(folder / "study.sqlite3");
    const auto rows = database.query(
        "SELECT answer FROM answers WHERE questionnaire = ?1 AND task_id = ?2 AND position = ?3",
        {questionnaire, taskId, position});
    if (rows.empty()) return std::nullopt;
    return study_server::textOf(rows[0][0]);
  }
};

struct ReplayCase {
  const char* kind;
  const char* path;
  nlohmann::json fields;             // what names the questionnaire in every step
  const char* questionnaire;         // where the server keeps its answers
  std::int64_t taskId;
  std::vector<std::string> earlier;  // the answers that lead to the question
  std::string answer;                // sent twice running
};

TEST_F(QuestionnaireReplayTest, AStepSentAgainReplacesItsOwnAnswerWhateverItsKind) {
  signUp();
  enrol();
  const std::vector<ReplayCase> cases{
      {"a number on a slider, a scale next", "/api/qir/survey/answer-save", {{"surveyId", "101"}}, "survey", 101,
       {"Better", "Yes", "Dry skin"}, "7"},
      {"a text, a number of nights next", "/api/qir/survey/answer-save", {{"surveyId", "102"}}, "survey", 102,
       {"4", "Night"}, "Dust and wool"},
      {"a date", "/api/adverseEventAnswers/save", {{"adverseEventId", "0"}}, "adverseEvent", 0,
       {"Itchy rash on both wrists"}, "1767225600000"},
      {"a medicine from the search", "/api/qir/medication/save", {{"taskId", "0"}}, "medication", 0, {"Yes"},
       "Demo cream"},
      {"a value with its unit", "/api/qir/medication/save", {{"taskId", "7001"}}, "medication", 7001,
       {"Yes", "Demo cream"}, "2 g"},
      {"the last question's text", "/api/AdverseEventFollowUp/save", {{"adverseEventId", "0"}},
       "adverseEventFollowUp", 0, {"No"}, "Still itchy at night"},
  };
  for (const ReplayCase& replay : cases) {
    SCOPED_TRACE(replay.kind);
    nlohmann::json fields = replay.fields;
    std::int64_t taskId = replay.taskId;
    const auto step = [&](const std::string& forward, const std::string& answer) {
      nlohmann::json body = fields;
      body["forward"] = forward;
      body["answer"] = answer;
      body["answerDescription"] = answer;
      return data("POST", replay.path, body);
    };
    const nlohmann::json opened = step("NONE", "");
    // A new adverse event's first step makes the event its answers are kept under.
    if (std::string(replay.questionnaire) == "adverseEvent") {
      taskId = opened["adverseEventId"];
      fields["adverseEventId"] = std::to_string(taskId);
    }
    for (const std::string& answer : replay.earlier) step("TRUE", answer);
    const auto position = static_cast<std::int64_t>(replay.earlier.size());
    const nlohmann::json first = step("TRUE", replay.answer);
    const nlohmann::json again = step("TRUE", replay.answer);
    EXPECT_EQ(again.dump(), first.dump()) << "the repeat is answered as the step was";
    EXPECT_EQ(storedAt(replay.questionnaire, taskId, position), replay.answer);
    EXPECT_NE(storedAt(replay.questionnaire, taskId, position + 1), replay.answer) << "landed on the next question";
    EXPECT_EQ(storedAt(replay.questionnaire, taskId, 0), replay.earlier.front()) << "the first question kept its own";
  }
}

// Only the repeat counts once: the same words again after it are the next question's answer, and
// a slider and a scale left where they start both send "0", each for its own question.
TEST_F(QuestionnaireReplayTest, TheSameAnswerGivenToTheNextQuestionIsKeptThere) {
  signUp();
  enrol();
  const auto step = [this](const std::string& surveyId, const std::string& answer) {
    return data("POST", "/api/qir/survey/answer-save",
                {{"surveyId", surveyId}, {"forward", "TRUE"}, {"answer", answer}, {"answerDescription", answer}});
  };
  for (const char* answer : {"Better", "Yes", "Dry skin", "0"}) step("101", answer);
  EXPECT_EQ(step("101", "0")["surveyQuestion"]["indexValue"], 6) << "the scale's own 0 moves on";
  EXPECT_EQ(storedAt("survey", 101, 4), "0");

  for (const char* answer : {"4", "Night", "Dust", "Dust", "Dust"}) step("102", answer);
  EXPECT_EQ(storedAt("survey", 102, 2), "Dust");
  EXPECT_EQ(storedAt("survey", 102, 3), "Dust") << "the third time is an answer of its own";
}

}  // namespace
}  // namespace study_server_test
