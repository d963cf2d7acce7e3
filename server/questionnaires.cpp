#include "server/questionnaires.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "server/demo_study.h"
#include "server/handlers.h"

namespace study_server {
namespace {

constexpr const char* createdBy = "demo@velm-study.local";

// A question's id is its number in the questionnaire, as the app shows it ("Question 2 of 5").
ordered_json questionReply(const DemoQuestion& question, std::int64_t position, std::int64_t surveyId) {
  return {{"createdBy", createdBy},
          {"createdDate", isoTime(0)},
          {"id", position + 1},
          {"description", question.text},
          {"enabled", true},
          {"questionType", question.type},
          {"previousEnbaled", position > 0},
          {"studyId", demoStudyId},
          {"surveyId", surveyId},
          {"indexValue", position + 1}};
}

// A choice's id is its question's id and its number among the question's choices.
std::int64_t choiceId(const DemoQuestion& question, std::size_t index) {
  return question.id * 100 + static_cast<std::int64_t>(index) + 1;
}

bool isChoiceOf(const DemoQuestion& question, std::int64_t id) {
  for (std::size_t i = 0; i < question.choices.size(); ++i) {
    if (choiceId(question, i) == id) return true;
  }
  return false;
}

// An answer naming only choices of another question than the one at `position` (a list of ids
// for ticked boxes) is a step the app sent again after its reply was lost: it answers a
// question already behind (or, once finished, the last one).
bool answersAnotherQuestion(const std::vector<DemoQuestion>& questions, std::int64_t position,
                            const std::string& answer) {
  const auto another = [&](std::int64_t id) {
    if (isChoiceOf(questions[static_cast<std::size_t>(position)], id)) return false;
    return std::any_of(questions.begin(), questions.end(),
                       [id](const DemoQuestion& question) { return isChoiceOf(question, id); });
  };
  if (answer.empty()) return false;
  std::string_view rest = answer;
  while (true) {
    const std::string_view entry = rest.substr(0, rest.find(','));
    std::int64_t id = 0;
    const auto [end, failure] = std::from_chars(entry.data(), entry.data() + entry.size(), id);
    if (entry.empty() || failure != std::errc() || end != entry.data() + entry.size() || !another(id)) return false;
    if (entry.size() == rest.size()) return true;
    rest.remove_prefix(entry.size() + 1);
  }
}

ordered_json choicesReply(const DemoQuestion& question, std::int64_t position) {
  ordered_json choices = ordered_json::array();
  for (std::size_t i = 0; i < question.choices.size(); ++i) {
    choices.push_back({{"createdDate", isoTime(0)},
                       {"id", choiceId(question, i)},
                       {"choice", question.choices[i]},
                       {"freeText", false},
                       {"questionId", position + 1},
                       {"studyId", demoStudyId}});
  }
  return choices;
}

// An answer's id names its task and question; a task id too large to scale names the question
// alone, as the id is only shown back to the app.
std::int64_t answerId(std::int64_t taskId, std::int64_t position) {
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1000 - 1;
  return taskId > -limit && taskId < limit ? taskId * 1000 + position + 1 : position + 1;
}

}  // namespace

std::int64_t answeredCount(StudyState& state, std::int64_t userId, const std::string& questionnaire,
                           std::int64_t taskId) {
  return integerOf(state.database()
                       .query("SELECT COUNT(*) FROM answers WHERE user_id = ?1 AND questionnaire = ?2 AND task_id = ?3",
                              {userId, questionnaire, taskId})
                       .at(0)
                       .at(0));
}

QuestionnaireStep questionnaireStep(StudyState& state, const Call& call, const std::string& questionnaire,
                                    std::int64_t surveyId, std::int64_t taskId, const QuestionnaireShape& shape) {
  const std::int64_t userId = participant(call);
  const auto& questions = demoQuestions(questionnaire, surveyId);
  const auto last = static_cast<std::int64_t>(questions.size()) - 1;
  Database& database = state.database();
  auto stored = database.query(
      "SELECT position FROM questionnaire_positions WHERE user_id = ?1 AND questionnaire = ?2 AND task_id = ?3",
      {userId, questionnaire, taskId});
  std::int64_t position = stored.empty() ? 0 : std::clamp<std::int64_t>(integerOf(stored[0][0]), 0, last);
  const std::string forward = call.text("forward");
  bool finished = false;
  Transaction transaction(database);
  if (forward == "TRUE" && answersAnotherQuestion(questions, position, call.text("answer"))) {
    // Answered with the question now due, and stored nowhere.
  } else if (forward == "TRUE") {
    database.run(
        "INSERT OR REPLACE INTO answers (user_id, questionnaire, task_id, position, answer, description, answered_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        {userId, questionnaire, taskId, position, call.text("answer"), call.text("answerDescription"),
         StudyState::now()});
    finished = position == last;
    if (!finished) ++position;
  } else if (forward == "FALSE") {
    position = std::max<std::int64_t>(position - 1, 0);
  }
  // A finished questionnaire starts again at its first question, its answers kept.
  database.run(
      "INSERT OR REPLACE INTO questionnaire_positions (user_id, questionnaire, task_id, position) "
      "VALUES (?1, ?2, ?3, ?4)",
      {userId, questionnaire, taskId, finished ? 0 : position});
  transaction.commit();

  const DemoQuestion& question = questions[static_cast<std::size_t>(position)];
  ordered_json answer = nullptr;
  auto answered = database.query(
      "SELECT answer, description, answered_at FROM answers WHERE user_id = ?1 AND questionnaire = ?2 AND "
      "task_id = ?3 AND position = ?4",
      {userId, questionnaire, taskId, position});
  if (!answered.empty()) {
    answer = {{"createdDate", isoTime(integerOf(answered[0][2]))},
              {"id", answerId(taskId, position)},
              {"answerDescription", textOf(answered[0][1])},
              {"choiceDescription", textOf(answered[0][1])},
              {"answerChoice", textOf(answered[0][0])},
              {"answeredById", userId},
              {"questionId", position + 1},
              {"studyId", demoStudyId},
              {"surveyId", surveyId},
              {"taskTrueId", taskId},
              {"indexValue", position + 1}};
  }
  ordered_json data{{shape.questionKey, questionReply(question, position, surveyId)},
                    {shape.answerKey, answer},
                    {"choices", choicesReply(question, position)},
                    {"isLastQuestion", position == last},
                    {"message", finished ? shape.closingMessage : ""},
                    {"information", question.information},
                    {"isDisqualified", false},
                    {"totalQuestions", last + 1},
                    {"skipCount", 0}};
  return {std::move(data), finished};
}

}  // namespace study_server
