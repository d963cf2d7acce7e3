#include "server/questionnaires.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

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

bool isChoiceOf(const DemoQuestion& question, std::int64_t id) {
  for (std::size_t i = 0; i < question.choices.size(); ++i) {
    if (choiceId(question, i) == id) return true;
  }
  return false;
}

// An answer naming only choices of another question than the one at `position` (a list of ids
// for ticked boxes) answers a question already behind: a step sent long before, arriving late.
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

// One participant's answers to one questionnaire of one task.
struct AnswerSheet {
  std::int64_t userId;
  const std::string& questionnaire;
  std::int64_t taskId;
};

std::optional<Row> storedAnswer(Database& database, const AnswerSheet& sheet, std::int64_t position) {
  auto rows = database.query(
      "SELECT answer, description, answered_at FROM answers WHERE user_id = ?1 AND questionnaire = ?2 AND "
      "task_id = ?3 AND position = ?4",
      {sheet.userId, sheet.questionnaire, sheet.taskId, position});
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void storeAnswer(Database& database, const AnswerSheet& sheet, std::int64_t position, const Call& call) {
  checkTextLength(call.text("answer"));
  checkTextLength(call.text("answerDescription"));
  database.run(
      "INSERT OR REPLACE INTO answers (user_id, questionnaire, task_id, position, answer, description, answered_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      {sheet.userId, sheet.questionnaire, sheet.taskId, position, call.text("answer"), call.text("answerDescription"),
       StudyState::now()});
}

// Why an answer cannot be its question's, if it cannot: a choice question's answer is the id of
// one of its choices (a checkbox's the ids of the ticked ones, each once), a number question's a
// whole number; a free-text question takes any words. What a participant wrote beside a choice
// rides in the description, which is not checked.
std::optional<std::string> misfit(const DemoQuestion& question, const std::string& answer) {
  const auto whole = [](std::string_view text) -> std::optional<std::int64_t> {
    std::int64_t number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
  };
  const std::string& type = question.type;
  if (type == "DICHOTOMOUS" || type == "MULTIPLE_CHOICE" || type == "RADIO") {
    const auto id = whole(answer);
    if (!id || !isChoiceOf(question, *id)) return "Please choose one of the answers shown";
  } else if (type == "CHECKBOX") {
    std::vector<std::int64_t> ticked;
    for (std::string_view rest = answer;;) {
      const auto id = whole(rest.substr(0, rest.find(',')));
      if (!id || !isChoiceOf(question, *id) || std::find(ticked.begin(), ticked.end(), *id) != ticked.end()) {
        return "Please tick the answers that apply from those shown";
      }
      ticked.push_back(*id);
      if (rest.find(',') == std::string_view::npos) break;
      rest.remove_prefix(rest.find(',') + 1);
    }
  } else if (type == "SCROLL BAR" || type == "SLIDER" || type == "SCALE") {
    const auto number = whole(answer);
    if (!number || *number < 0) return "Please enter a whole number";
  }
  return std::nullopt;
}

// Whether a screened step's answer is kept in place of the one stored: an empty answer to a
// question shown with its stored answer (Next without answering again) leaves that one; any
// other must be an answer to the question, or the step is refused with the reason.
bool replacesStoredAnswer(Database& database, const AnswerSheet& sheet, std::int64_t position,
                          const DemoQuestion& question, const std::string& sent) {
  if (sent.empty() && storedAnswer(database, sheet, position)) return false;
  if (sent.empty()) throw CallError{400, "Please answer the question before going on"};
  if (auto problem = misfit(question, sent)) throw CallError{400, *problem};
  return true;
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

std::int64_t choiceId(const DemoQuestion& question, std::size_t index) {
  return question.id * 100 + static_cast<std::int64_t>(index) + 1;
}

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
  const AnswerSheet sheet{participant(call), questionnaire, taskId};
  const auto& questions = demoQuestions(questionnaire, surveyId);
  const auto last = static_cast<std::int64_t>(questions.size()) - 1;
  Database& database = state.database();
  auto stored = database.query(
      "SELECT position, repeatable_position FROM questionnaire_positions WHERE user_id = ?1 AND questionnaire = ?2 "
      "AND task_id = ?3",
      {sheet.userId, questionnaire, taskId});
  std::int64_t position = stored.empty() ? 0 : std::clamp<std::int64_t>(integerOf(stored[0][0]), 0, last);
  // The step that finished it is the one step that may come again on the question it answered:
  // no question follows the last. Its position is kept until anything else happens.
  const bool wasFinished =
      !stored.empty() && position == last && optionalIntegerOf(stored[0][1]) == std::optional<std::int64_t>(last);
  const std::string forward = call.text("forward");
  const std::string sent = call.text("answer");
  // A step answers the question the server showed last; one naming only another question's
  // choices is a step sent long before, arriving late, and is kept nowhere.
  const bool late = answersAnotherQuestion(questions, position, sent);
  QuestionnaireStep step;
  Transaction transaction(database);
  if (forward == "TRUE" && late) {
    step.repeated = true;
    step.finished = wasFinished;
  } else if (forward == "TRUE") {
    const DemoQuestion& shown = questions[static_cast<std::size_t>(position)];
    if (!shape.checksAnswers || replacesStoredAnswer(database, sheet, position, shown, sent)) {
      storeAnswer(database, sheet, position, call);
    }
    step.finished = position == last;
    // The step that finished it once, sent again after its reply was lost, finishes nothing new.
    step.repeated = wasFinished;
    if (!step.finished) ++position;
  } else if (forward == "FALSE") {
    // Only a screen that sends the answer on screen as it goes back; an empty one keeps the
    // answer stored, as a question with nothing chosen yet sends nothing to keep.
    if (shape.keepsAnswerOnPrevious && !late && !sent.empty() &&
        (!shape.checksAnswers ||
         replacesStoredAnswer(database, sheet, position, questions[static_cast<std::size_t>(position)], sent))) {
      storeAnswer(database, sheet, position, call);
    }
    position = std::max<std::int64_t>(position - 1, 0);
  } else if (wasFinished) {
    // Opened again once finished: it starts at its first question, its answers kept.
    position = 0;
  }
  database.run(
      "INSERT OR REPLACE INTO questionnaire_positions (user_id, questionnaire, task_id, position, repeatable_position) "
      "VALUES (?1, ?2, ?3, ?4, ?5)",
      {sheet.userId, questionnaire, taskId, position, step.finished ? Value(last) : Value(nullptr)});
  transaction.commit();

  const DemoQuestion& question = questions[static_cast<std::size_t>(position)];
  ordered_json answer = nullptr;
  if (const auto answered = storedAnswer(database, sheet, position)) {
    answer = {{"createdDate", isoTime(integerOf((*answered)[2]))},
              {"id", answerId(taskId, position)},
              {"answerDescription", textOf((*answered)[1])},
              {"choiceDescription", textOf((*answered)[1])},
              {"answerChoice", textOf((*answered)[0])},
              {"answeredById", sheet.userId},
              {"questionId", position + 1},
              {"studyId", demoStudyId},
              {"surveyId", surveyId},
              {"taskTrueId", taskId},
              {"indexValue", position + 1}};
  }
  step.data = {{shape.questionKey, questionReply(question, position, surveyId)},
               {shape.answerKey, answer},
               {"choices", choicesReply(question, position)},
               {"isLastQuestion", position == last},
               {"message", step.finished ? shape.closingMessage : ""},
               {"information", question.information},
               {"isDisqualified", false},
               {"totalQuestions", last + 1},
               {"skipCount", 0}};
  return step;
}

}  // namespace study_server
