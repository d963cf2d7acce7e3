#include "server/questionnaires.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "server/demo_study.h"
#include "server/handlers.h"
#include "server/sent_values.h"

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

// The choice an answer names: by its id ("answer") or by its text ("answerDescription").
std::optional<std::size_t> chosenChoice(const DemoQuestion& question, const Call& call) {
  const std::optional<std::int64_t> id = call.number("answer");
  const std::string text = call.text("answerDescription");
  for (std::size_t i = 0; i < question.choices.size(); ++i) {
    if (id == choiceId(question, i) || (!text.empty() && text == question.choices[i])) return i;
  }
  return std::nullopt;
}

// The question a step names as the one it answers ("quesID", the question's own id); none when
// it names none. Where answers are checked, a name that is none of the questionnaire's questions
// is refused: the answer was meant for another question, never the one on screen. The medical
// history's screen names its count before any question has arrived, which there is no name.
std::optional<std::int64_t> namedQuestion(const std::vector<DemoQuestion>& questions, const Call& call,
                                          const QuestionnaireShape& shape) {
  if (call.text("quesID").empty()) return std::nullopt;
  const std::optional<std::int64_t> id = call.number("quesID");
  for (std::size_t i = 0; i < questions.size(); ++i) {
    if (id == questions[i].id) return static_cast<std::int64_t>(i);
  }
  if (!shape.checksAnswers) return std::nullopt;
  throw CallError{400, "The question this answer names is not one of this questionnaire's."};
}

// One participant's answers to one questionnaire of one task.
struct AnswerSheet {
  std::int64_t userId;
  const std::string& questionnaire;
  std::int64_t taskId;
};

std::optional<Row> storedAnswer(Database& database, const AnswerSheet& sheet, std::int64_t position) {
  auto rows = database.query(
      "SELECT answer, description, answered_at, other_texts FROM answers WHERE user_id = ?1 AND questionnaire = ?2 AND "
      "task_id = ?3 AND position = ?4",
      {sheet.userId, sheet.questionnaire, sheet.taskId, position});
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void forgetAnswer(Database& database, const AnswerSheet& sheet, std::int64_t position) {
  database.run("DELETE FROM answers WHERE user_id = ?1 AND questionnaire = ?2 AND task_id = ?3 AND position = ?4",
               {sheet.userId, sheet.questionnaire, sheet.taskId, position});
}

void storeAnswer(Database& database, const AnswerSheet& sheet, std::int64_t position, const Call& call) {
  checkTextLength(call.text("answer"));
  checkTextLength(call.text("answerDescription"));
  checkTextLength(call.text("choiceDescString"));
  database.run(
      "INSERT OR REPLACE INTO answers (user_id, questionnaire, task_id, position, answer, description, answered_at, "
      "other_texts) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      {sheet.userId, sheet.questionnaire, sheet.taskId, position, call.text("answer"), call.text("answerDescription"),
       StudyState::now(), call.text("choiceDescString")});
}

constexpr const char* chooseOneShown = "Please choose one of the answers shown";
constexpr const char* tickShown = "Please tick the answers that apply from those shown";

// Whether `words` are the words of one of the question's choices, or with `several` the words of
// some of them, each once, joined with "," in the order the question lists them.
bool areChoiceWords(const DemoQuestion& question, std::string_view words, bool several) {
  if (!several) return std::find(question.choices.begin(), question.choices.end(), words) != question.choices.end();
  for (const std::string& choice : question.choices) {
    if (words == choice) return true;
    if (words.starts_with(choice) && words.size() > choice.size() && words[choice.size()] == ',') {
      words.remove_prefix(choice.size() + 1);
    }
  }
  return false;
}

// Why the ids of a choice question's answer are not its question's, if they are not: one choice's
// id, or a checkbox's ticked ones, each once.
std::optional<std::string> misfitIds(const DemoQuestion& question, const std::string& answer) {
  if (question.type != "CHECKBOX") {
    const auto id = wholeNumber(answer);
    if (!id || !isChoiceOf(question, *id)) return chooseOneShown;
  } else {
    std::vector<std::int64_t> ticked;
    for (std::string_view rest = answer;;) {
      const auto id = wholeNumber(rest.substr(0, rest.find(',')));
      if (!id || !isChoiceOf(question, *id) || std::find(ticked.begin(), ticked.end(), *id) != ticked.end()) {
        return tickShown;
      }
      ticked.push_back(*id);
      if (rest.find(',') == std::string_view::npos) break;
      rest.remove_prefix(rest.find(',') + 1);
    }
  }
  return std::nullopt;
}

// Why a step's answer cannot be its question's, if it cannot: a choice question's names its
// choices as the questionnaire's screens name them, a number question's is a whole number its
// answer row offers, a date question's milliseconds name a day no later than today; a free-text
// question takes any words. An empty answer is left to the questionnaire's own rule.
std::optional<std::string> misfit(const DemoQuestion& question, const Call& call, const QuestionnaireShape& shape) {
  using Named = QuestionnaireShape::ChoiceNamed;
  const std::string& type = question.type;
  const std::string answer = call.text("answer");
  if (type == "DICHOTOMOUS" || type == "MULTIPLE_CHOICE" || type == "RADIO" || type == "CHECKBOX") {
    const bool several = type == "CHECKBOX";
    const char* refusal = several ? tickShown : chooseOneShown;
    if (shape.choicesNamed == Named::byId) return answer.empty() ? std::nullopt : misfitIds(question, answer);
    if (answer.empty()) {
      const std::string words = shape.choicesNamed == Named::byWords ? "" : call.text("answerDescription");
      return words.empty() || areChoiceWords(question, words, several) ? std::nullopt : std::optional<std::string>(refusal);
    }
    if (areChoiceWords(question, answer, several)) return std::nullopt;
    if (shape.choicesNamed == Named::byIdOrWords && !misfitIds(question, answer)) return std::nullopt;
    return refusal;
  } else if (type == "DATE" && wholeNumber(answer)) {
    // A day picked comes as its noon in UTC, which names it read in UTC: it is no later than the
    // day that is today furthest east. No date asked about lies before 1900.
    constexpr std::int64_t firstPickable = -2'208'988'800'000;  // 1900-01-01, in milliseconds
    if (*wholeNumber(answer) < firstPickable) return "Please choose a date from 1900 on";
    if (dayOfTimeValue(*wholeNumber(answer)) > latestToday()) return "Please choose a date no later than today";
  } else if ((type == "SCROLL BAR" || type == "SLIDER" || type == "SCALE") && !answer.empty()) {
    const auto number = wholeNumber(answer);
    if (!number) return "Please enter a whole number";
    const WholeNumbers range = question.numbers.value_or(WholeNumbers{0, std::numeric_limits<std::int64_t>::max()});
    if (*number < range.least || *number > range.most) {
      return "Please enter a whole number from " + std::to_string(range.least) + " to " + std::to_string(range.most);
    }
  }
  return std::nullopt;
}

// Whether an empty answer says the participant emptied the answer on screen, where otherwise it
// says the stored one was left as it was. Our app tells so (answerClearedHeader: every box
// unticked, the field cleared). Without it, an empty answer reads as the catalogue's screening
// and survey screens send it: a checkbox question goes with the boxes ticked on screen, the
// stored ticks when untouched, so an empty one is every box unticked; their other questions go
// empty unless answered anew.
bool emptiedOnScreen(const DemoQuestion& question, const Call& call, const QuestionnaireShape& shape) {
  return call.toldText(answerClearedHeader) == "true" || (shape.checksAnswers && question.type == "CHECKBOX");
}

// How many of the sheet's questions other than the one at `position` were left blank.
std::int64_t blanksBesides(Database& database, const AnswerSheet& sheet, std::int64_t position) {
  return integerOf(database
                       .query("SELECT COUNT(*) FROM answers WHERE user_id = ?1 AND questionnaire = ?2 AND "
                              "task_id = ?3 AND position != ?4 AND answer = ''",
                              {sheet.userId, sheet.questionnaire, sheet.taskId, position})
                       .at(0)
                       .at(0));
}

constexpr const char* oneBlankRule = "No more than 1 question may be left blank to score this questionnaire.";

// Whether a checked step's answer is kept in place of the one stored: an empty answer to a
// question shown with its stored answer (Next without answering again) leaves that one, unless
// the participant `emptied` it; an empty one to a question without, or an emptied one, is a
// blank, where the shape allows one and no other question is blank; any other is kept once it
// fits its question (`misfit`).
bool replacesStoredAnswer(Database& database, const AnswerSheet& sheet, std::int64_t position,
                          const std::string& sent, bool emptied, const QuestionnaireShape& shape) {
  if (sent.empty() && !emptied && storedAnswer(database, sheet, position)) return false;
  if (sent.empty() && !shape.leavesOneBlank) throw CallError{400, "Please answer the question before going on"};
  if (sent.empty() && blanksBesides(database, sheet, position) > 0) throw CallError{400, oneBlankRule};
  return true;
}

ordered_json choicesReply(const DemoQuestion& question, std::int64_t position) {
  ordered_json choices = ordered_json::array();
  for (std::size_t i = 0; i < question.choices.size(); ++i) {
    choices.push_back({{"createdDate", isoTime(0)},
                       {"id", choiceId(question, i)},
                       {"choice", question.choices[i]},
                       {"freeText", question.freeText == i},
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

void startAfresh(StudyState& state, std::int64_t userId, const std::string& questionnaire, std::int64_t taskId) {
  for (const char* table : {"answers", "questionnaire_positions"}) {
    state.database().run(std::string("DELETE FROM ") + table + " WHERE user_id = ?1 AND questionnaire = ?2 AND task_id = ?3",
                         {userId, questionnaire, taskId});
  }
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
  // The position of a finished questionnaire is marked until anything else happens.
  const bool wasFinished =
      !stored.empty() && optionalIntegerOf(stored[0][1]) == std::optional<std::int64_t>(position);
  const std::string forward = call.text("forward");
  const bool sentAnAnswer = !call.text("answer").empty() || !call.text("answerDescription").empty();
  bool keepsAnswer = forward == "TRUE" || (forward == "FALSE" && sentAnAnswer);
  // The question the step answers: the one it names, else the one the server showed last. It
  // may name only that one or one already answered, never one the participant has not reached.
  const std::int64_t answered =
      std::clamp<std::int64_t>(namedQuestion(questions, call, shape).value_or(position), 0, last);
  if (answered > position && !storedAnswer(database, sheet, answered)) {
    throw CallError{400, "This question has not been reached yet. Please answer the question on screen."};
  }
  const DemoQuestion& answeredQuestion = questions[static_cast<std::size_t>(answered)];
  const bool emptied = !sentAnAnswer && emptiedOnScreen(answeredQuestion, call, shape);
  if (keepsAnswer && shape.checksAnswers) {
    keepsAnswer = replacesStoredAnswer(database, sheet, answered, call.text("answer"), emptied, shape);
  }
  if (keepsAnswer) {
    if (auto problem = misfit(answeredQuestion, call, shape)) throw CallError{400, *problem};
  }
  const auto choice = chosenChoice(answeredQuestion, call);
  const bool endsEarly = forward == "TRUE" && answeredQuestion.ends && choice == answeredQuestion.ends;

  QuestionnaireStep step;
  Transaction transaction(database);
  const std::int64_t keptBefore = answerBytes(state, sheet.userId);
  // Previous keeps the answer on screen first; an empty one leaves the answer stored, as a
  // question with nothing chosen yet sends nothing to keep, while an emptied one takes the stored
  // one away: the question is unanswered, as on screen, until Next leaves it blank.
  if (keepsAnswer) {
    storeAnswer(database, sheet, answered, call);
  } else if (forward == "FALSE" && emptied) {
    forgetAnswer(database, sheet, answered);
  }
  if (forward == "TRUE") {
    step.finished = answered == last || endsEarly;
    step.declined = endsEarly && answered != last;
  }
  if (forward == "TRUE") {
    position = step.finished ? answered : answered + 1;
  } else if (forward == "FALSE") {
    position = std::max<std::int64_t>(answered - 1, 0);
  } else if (wasFinished) {
    // Opened again once finished: it starts at its first question, its answers kept.
    position = 0;
  } else {
    position = answered;
  }
  database.run(
      "INSERT OR REPLACE INTO questionnaire_positions (user_id, questionnaire, task_id, position, "
      "repeatable_position) VALUES (?1, ?2, ?3, ?4, ?5)",
      {sheet.userId, questionnaire, taskId, position, step.finished ? Value(position) : Value(nullptr)});
  // A step that keeps more (a longer answer, a questionnaire of another task) counts toward the
  // participant's bound: the tasks a step names are the participant's words.
  checkRoomAfter(state, sheet.userId, answerBytes(state, sheet.userId) - keptBefore);
  transaction.commit();

  const DemoQuestion& question = questions[static_cast<std::size_t>(position)];
  ordered_json answer = nullptr;
  if (const auto kept = storedAnswer(database, sheet, position)) {
    answer = {{"createdDate", isoTime(integerOf((*kept)[2]))},
              {"id", answerId(taskId, position)},
              {"answerDescription", textOf((*kept)[1])},
              {"choiceDescription", textOf((*kept)[shape.choiceDescriptionIsOtherTexts ? 3 : 1])},
              {"answerChoice", textOf((*kept)[0])},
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
               {"skipCount", shape.leavesOneBlank ? blanksBesides(database, sheet, position) : 0}};
  return step;
}

}  // namespace study_server
