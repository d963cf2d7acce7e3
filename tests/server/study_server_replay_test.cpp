// Questionnaire steps as the app sends them, the same answer twice running among them: the
// requests name no question, so each step answers the question the server showed last. Only a
// step naming another question's choices, or the finishing step sent again, is known as a repeat.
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
  std::int64_t count(const std::string& sql) {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::integerOf(database.query(sql).at(0).at(0));
  }
  // The number of the question a step's reply shows, whatever the questionnaire calls it.
  static std::int64_t shownNumber(const nlohmann::json& reply) {
    for (const char* key : {"surveyQuestion", "adverseEventQuestions", "medicationQuestions"}) {
      if (reply.contains(key) && reply[key].is_object()) return reply[key].value("indexValue", std::int64_t{0});
    }
    return 0;
  }
  // One step of a questionnaire named by `fields`, its answer and description the same text.
  nlohmann::json step(const std::string& path, nlohmann::json fields, const std::string& forward,
                      const std::string& answer = "") {
    fields["forward"] = forward;
    fields["answer"] = answer;
    fields["answerDescription"] = answer;
    return data("POST", path, fields);
  }
};

struct EqualAnswersCase {
  const char* kind;
  const char* path;
  nlohmann::json fields;             // what names the questionnaire in every step
  const char* questionnaire;         // where the server keeps its answers
  std::int64_t taskId;
  std::vector<std::string> earlier;  // the answers that lead to the question
  std::string answer;                // given to two questions running
};

TEST_F(QuestionnaireReplayTest, TheSameAnswerToTwoQuestionsRunningIsKeptForEachWhateverItsKind) {
  signUp();
  enrol();
  const std::vector<EqualAnswersCase> cases{
      {"a slider's untouched 0, then the scale's", "/api/qir/survey/answer-save", {{"surveyId", "101"}}, "survey",
       101, {"Better", "Yes", "Dry skin"}, "0"},
      {"a number of nights after a text", "/api/qir/survey/answer-save", {{"surveyId", "102"}}, "survey", 102,
       {"4", "Night"}, "3"},
      {"a date", "/api/adverseEventAnswers/save", {{"adverseEventId", "0"}}, "adverseEvent", 0,
       {"Itchy rash on both wrists"}, "1767225600000"},
      {"a medicine, then a value with its unit", "/api/qir/medication/save", {{"taskId", "0"}}, "medication", 0,
       {"Yes"}, "Demo cream"},
  };
  for (const EqualAnswersCase& given : cases) {
    SCOPED_TRACE(given.kind);
    nlohmann::json fields = given.fields;
    std::int64_t taskId = given.taskId;
    const nlohmann::json opened = step(given.path, fields, "NONE");
    // A new adverse event's first step makes the event its answers are kept under.
    if (std::string(given.questionnaire) == "adverseEvent") {
      taskId = opened["adverseEventId"];
      fields["adverseEventId"] = std::to_string(taskId);
    }
    for (const std::string& answer : given.earlier) step(given.path, fields, "TRUE", answer);
    const auto position = static_cast<std::int64_t>(given.earlier.size());
    step(given.path, fields, "TRUE", given.answer);
    const nlohmann::json next = step(given.path, fields, "TRUE", given.answer);
    EXPECT_EQ(storedAt(given.questionnaire, taskId, position), given.answer);
    EXPECT_EQ(storedAt(given.questionnaire, taskId, position + 1), given.answer) << "the second question's own";
    EXPECT_EQ(shownNumber(next), position + 3) << "asked each question once";
  }
}

// The demo study walked: POEM's W7 and W8 both "4", then Submit.
TEST_F(QuestionnaireReplayTest, EqualLastAnswersFinishTheSurveyAtAHundredPercent) {
  signUp();
  enrol();
  const nlohmann::json poem{{"surveyId", "101"}};
  nlohmann::json reply;
  for (const char* answer : {"Better", "Yes", "Dry skin", "0", "0", "Rest", "4", "4"}) {
    reply = step("/api/qir/survey/answer-save", poem, "TRUE", answer);
  }
  EXPECT_EQ(reply["message"], "Thank you, your answers are saved");
  EXPECT_EQ(storedAt("survey", 101, 7), "4");
  const nlohmann::json tasks = data("GET", "/api/qir/patient/task-list");
  for (const auto& task : tasks["list"]) {
    if (task["taskId"] != 101) continue;
    EXPECT_EQ(task["taskStatus"], "completed");
    EXPECT_EQ(task["taskPercentage"], 100);
  }
}

// Submit's reply lost and Submit tapped again, the answer changed meanwhile: still the last
// question's answer, and the medicine the questionnaire names is added once.
TEST_F(QuestionnaireReplayTest, TheFinishingStepSentAgainAnswersTheLastQuestionAndAddsNothingNew) {
  signUp();
  enrol();
  const nlohmann::json medication{{"taskId", "7001"}};
  const char* path = "/api/qir/medication/save";
  for (const char* answer : {"Yes", "Demo cream", "2 g", "Every day"}) step(path, medication, "TRUE", answer);
  const nlohmann::json again = step(path, medication, "TRUE", "Once a week");
  EXPECT_EQ(again["message"], "Thank you, your answers are saved");
  EXPECT_EQ(again["medicationQuestions"]["indexValue"], 4);
  EXPECT_EQ(storedAt("medication", 7001, 3), "Once a week");
  EXPECT_EQ(storedAt("medication", 7001, 0), "Yes") << "the first question kept its own";
  EXPECT_EQ(count("SELECT COUNT(*) FROM records WHERE kind = 'medicine'"), 1);

  // Opened again, it starts at its first question with its answer.
  const nlohmann::json reopened = step(path, medication, "NONE");
  EXPECT_EQ(reopened["medicationQuestions"]["indexValue"], 1);
  EXPECT_EQ(reopened["medicationAnswers"]["answerChoice"], "Yes");
}

struct PreviousCase {
  const char* path;
  nlohmann::json fields;
  const char* questionnaire;
  std::vector<std::string> earlier;
  bool keeps;  // its screen's Previous sends the answer on screen
};

// Previous from a question answered but not yet sent on: the screening and the adverse-event
// questionnaire send the answer on screen with it, the surveys do not.
TEST_F(QuestionnaireReplayTest, PreviousKeepsTheAnswerOnScreenWhereItsScreenSendsIt) {
  signUp();
  enrol();
  const std::vector<PreviousCase> cases{
      {"/api/adverseEventAnswers/save", {{"adverseEventId", "0"}}, "adverseEvent", {"Rash"}, true},
      {"/api/qir/survey/answer-save", {{"surveyId", "102"}}, "survey", {"4"}, false},
  };
  for (const PreviousCase& given : cases) {
    SCOPED_TRACE(given.questionnaire);
    nlohmann::json fields = given.fields;
    const nlohmann::json opened = step(given.path, fields, "NONE");
    std::int64_t taskId = fields.contains("surveyId") ? 102 : opened.value("adverseEventId", std::int64_t{0});
    if (fields.contains("adverseEventId")) fields["adverseEventId"] = std::to_string(taskId);
    for (const std::string& answer : given.earlier) step(given.path, fields, "TRUE", answer);
    step(given.path, fields, "FALSE", "On screen");
    EXPECT_EQ(storedAt(given.questionnaire, taskId, 1), given.keeps ? std::optional<std::string>("On screen")
                                                                   : std::nullopt);
    // Nothing on screen leaves what is stored.
    step(given.path, fields, "TRUE", given.earlier.front());
    step(given.path, fields, "FALSE", "");
    EXPECT_EQ(storedAt(given.questionnaire, taskId, 1), given.keeps ? std::optional<std::string>("On screen")
                                                                   : std::nullopt);
    EXPECT_EQ(storedAt(given.questionnaire, taskId, 0), given.earlier.front());
  }
}

}  // namespace
}  // namespace study_server_test
