// The weekly tasks, made from the enrolment date, and the questionnaires behind them.
#include <algorithm>
#include <limits>
#include <map>
#include <string_view>

#include "server/demo_study.h"
#include "server/handlers.h"
#include "server/participation.h"
#include "server/questionnaires.h"
#include "server/sent_values.h"
#include "server/stored_media.h"

namespace study_server {
namespace {

// A task's id says its week and which of the week's tasks it is, so a questionnaire call that
// names the task finds both.
std::int64_t taskIdFor(std::int64_t weekNumber, std::size_t index) {
  return weekNumber * 100 + static_cast<std::int64_t>(index) + 1;
}
const DemoTask* taskOf(std::int64_t taskId) {
  const std::int64_t index = taskId % 100 - 1;
  if (taskId < 100 || index < 0 || index >= static_cast<std::int64_t>(demoWeeklyTasks().size())) return nullptr;
  return &demoWeeklyTasks()[static_cast<std::size_t>(index)];
}

// A week's flare tasks count from 51 within the week's hundred, clear of its weekly tasks.
constexpr std::int64_t firstFlareIndex = 51;

std::int64_t flareTaskIdFor(std::int64_t weekNumber, std::size_t index) {
  return weekNumber * 100 + firstFlareIndex + static_cast<std::int64_t>(index);
}
const DemoTask* flareTaskOf(std::int64_t taskId) {
  const std::int64_t index = taskId % 100 - firstFlareIndex;
  if (taskId < 100 || index < 0 || index >= static_cast<std::int64_t>(demoFlareTasks().size())) return nullptr;
  return &demoFlareTasks()[static_cast<std::size_t>(index)];
}

// A study day (from its UTC midnight) as the replies name it, at `studyDayNoon`: at midnight it
// fell a day early west of UTC, and at a day's last second a day late east.
std::string studyDay(std::int64_t dayStart) { return isoTime(studyDayNoon(dayStart)); }

// The newest week whose tasks are open; the week before it is still open for its first half day.
std::int64_t currentWeekOf(std::int64_t enrolledAt) {
  const std::int64_t start = firstStudyDay(enrolledAt);
  return std::max<std::int64_t>(1, (StudyState::now() - weekOpensAt(start)) / week + 1);
}

std::int64_t weekStartOf(std::int64_t enrolledAt, std::int64_t number) {
  return firstStudyDay(enrolledAt) + (number - 1) * week;
}

// The status of a week's tasks now; the first week's are open from enrolment, whatever its hour.
const char* weekStatus(std::int64_t enrolledAt, std::int64_t number, bool done) {
  const std::int64_t begins = weekStartOf(enrolledAt, number);
  const std::int64_t now = StudyState::now();
  return weeklyTaskStatus(begins, number == 1 ? std::max(now, weekOpensAt(begins)) : now, done);
}

bool weekIsOpen(std::int64_t enrolledAt, std::int64_t number) {
  return number >= 1 && std::string_view(weekStatus(enrolledAt, number, false)) == "current";
}

bool taskDone(StudyState& state, std::int64_t userId, std::int64_t taskId) {
  return !state.database()
              .query("SELECT 1 FROM records WHERE user_id = ?1 AND kind = 'taskDone' AND "
                     "json_extract(fields, '$.taskId') = ?2",
                     {userId, taskId})
              .empty();
}

void markDone(StudyState& state, std::int64_t userId, std::int64_t taskId) {
  if (taskDone(state, userId, taskId)) return;
  state.database().run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (?1, 'taskDone', ?2, ?3)",
                       {userId, ordered_json{{"taskId", taskId}}.dump(), StudyState::now()});
}

// The scored surveys: each answer must answer its question, and one question may be left blank.
constexpr QuestionnaireShape surveyShape{
    .questionKey = "surveyQuestion", .answerKey = "surveyAnswer", .checksAnswers = true, .leavesOneBlank = true};

// A voice diary is done once a voice note of its own kind was recorded while its week was open:
// the week's by a diary note, the flare task's by a flare note (one filed under a day).
bool voiceNoteRecordedIn(StudyState& state, std::int64_t userId, std::int64_t weekStart, bool flare) {
  return !state.database()
              .query("SELECT 1 FROM records WHERE user_id = ?1 AND kind = 'voiceNote' AND created_at >= ?2 AND "
                     "created_at < ?3 AND (json_extract(fields, '$.flareDay') IS NOT NULL) = ?4 LIMIT 1",
                     {userId, weekOpensAt(weekStart), weekClosesAt(weekStart), std::int64_t{flare ? 1 : 0}})
              .empty();
}

// A flare survey keeps its answers under the negated task id, apart from the weekly surveys.
std::int64_t percentage(StudyState& state, std::int64_t userId, std::int64_t taskId, const DemoTask& task,
                        std::int64_t answersTaskId, std::int64_t weekStart) {
  if (taskDone(state, userId, taskId)) return 100;
  // A photograph task is done once every view the participant is asked for is stored and, after
  // the close-ups, the head-area estimate.
  if (task.type == "photo") return photographTaskProgress(state, userId, taskId);
  if (task.type == "voice") return voiceNoteRecordedIn(state, userId, weekStart, flareTaskOf(taskId) != nullptr) ? 100 : 0;
  // The week's one scheduled dose, recorded.
  if (task.type == "drugLog") return doseRecorded(state, userId, taskId / 100) ? 100 : 0;
  if (task.type != "survey") return 0;
  // The answers kept tell how far it has come; only its hand-in (the last step sent forward, which
  // marks it done above) completes it, never a Previous that stored the last answer.
  const auto total = static_cast<std::int64_t>(demoQuestions("survey", task.surveyId).size());
  return std::min<std::int64_t>(answeredCount(state, userId, "survey", answersTaskId) * 100 / total, 99);
}

// The tasks of the weeks from enrolment to the next one, newest first.
ordered_json weeklyTasks(StudyState& state, std::int64_t userId, std::int64_t enrolledAt, std::int64_t& currentWeek) {
  currentWeek = currentWeekOf(enrolledAt);
  ordered_json list = ordered_json::array();
  for (std::int64_t number = currentWeek + 1; number >= std::max<std::int64_t>(1, currentWeek - 3); --number) {
    const std::int64_t begins = weekStartOf(enrolledAt, number);
    for (std::size_t i = 0; i < demoWeeklyTasks().size(); ++i) {
      const DemoTask& task = demoWeeklyTasks()[i];
      const std::int64_t taskId = taskIdFor(number, i);
      const std::int64_t done = percentage(state, userId, taskId, task, taskId, begins);
      const char* status = weekStatus(enrolledAt, number, done == 100);
      // A task is shown available till its week's last day, the day it stays open through.
      list.push_back({{"taskId", taskId},
                      {"taskName", task.name},
                      {"startDate", studyDay(begins)},
                      {"dueDate", studyDay(begins + week - day)},
                      {"taskStatus", status},
                      {"taskType", task.type},
                      {"graceEndDate", studyDay(begins + week - day)},
                      {"taskPercentage", done},
                      {"surveyPercentage", done},
                      {"seqNumber", number},
                      {"quatar", (number - 1) / 13 + 1},
                      {"duration", 7}});
    }
  }
  return list;
}

// The medicine the medication questionnaire named becomes one of the participant's current
// medicines, with the amount and how often as its dosage and frequency, so the medication list
// shows what was answered.
void addNamedMedicine(StudyState& state, const Call& call, std::int64_t taskId) {
  const std::int64_t userId = participant(call);
  std::map<std::string, std::string> described;
  const auto& questions = demoQuestions("medication");
  for (const Row& row : state.database().query(
           "SELECT position, description FROM answers WHERE user_id = ?1 AND questionnaire = 'medication' AND "
           "task_id = ?2",
           {userId, taskId})) {
    const auto position = static_cast<std::size_t>(integerOf(row[0]));
    if (position < questions.size()) described[questions[position].type] = textOf(row[1]);
  }
  const std::string name = described["SEARCH"];
  if (name.empty()) return;
  const std::string type = call.text("questionCondition");
  insertRecord(state, userId, "medicine",
               {{"medicineName", name},
                {"dosage", described["TEXT_SELECTION"]},
                {"frequency", described["MULTIPLE_CHOICE"]},
                {"condition", "Eczema"},
                {"type", type.empty() ? "Prescription medication" : type}});
}

// A report opened from the list or a task names no event yet: its first opening makes one, whose
// id the app sends from then on, and the list shows it once its questionnaire is done. Until then
// every opening takes up that report where it stands, so a step whose reply was lost (the app
// closes the questionnaire then) is answered once and no hidden event is left behind. An id
// that names none of the participant's events is refused, never taken for another report.
std::int64_t adverseEventFor(StudyState& state, std::int64_t userId, const Call& call) {
  if (const std::int64_t eventId = adverseEventNamed(call); eventId != 0) {
    if (!adverseEventExists(state, userId, eventId)) throw CallError{404, "There is no such adverse event of yours"};
    return eventId;
  }
  const auto inProgress = state.database().query(
      "SELECT id FROM records WHERE user_id = ?1 AND kind = 'adverseEvent' AND "
      "json_extract(fields, '$.reported') IN (0, 'false') ORDER BY id DESC LIMIT 1",
      {userId});
  if (!inProgress.empty()) return integerOf(inProgress[0][0]);
  return insertRecord(state, userId, "adverseEvent", {{"reported", false}});
}

ordered_json adverseEventFields(StudyState& state, std::int64_t userId, std::int64_t eventId) {
  const auto rows = state.database().query("SELECT fields FROM records WHERE id = ?1 AND user_id = ?2", {eventId, userId});
  ordered_json fields = rows.empty() ? ordered_json::object() : ordered_json::parse(textOf(rows[0][0]), nullptr, false);
  return fields.is_object() ? fields : ordered_json::object();
}

void saveAdverseEventFields(StudyState& state, std::int64_t userId, std::int64_t eventId, const ordered_json& fields) {
  rewriteRecord(state, userId, eventId, fields);
}

std::string answerAt(StudyState& state, std::int64_t userId, const std::string& questionnaire, std::int64_t taskId,
                     std::int64_t position) {
  const auto rows = state.database().query(
      "SELECT answer FROM answers WHERE user_id = ?1 AND questionnaire = ?2 AND task_id = ?3 AND position = ?4",
      {userId, questionnaire, taskId, position});
  return rows.empty() ? "" : textOf(rows[0][0]);
}

std::string firstAnswer(StudyState& state, std::int64_t userId, const std::string& questionnaire, std::int64_t taskId) {
  return answerAt(state, userId, questionnaire, taskId, 0);
}

// Where the adverse-event questionnaire asks what the form shows.
constexpr std::int64_t eventDescriptionQuestion = 0;
constexpr std::int64_t eventOnsetQuestion = 1;  // answered as milliseconds
constexpr std::int64_t eventDoctorQuestion = 3;  // "Yes" or "No"

// The reported event in the form's fields, so that the form opens it filled: the day it started
// (the day its answer names, which the app sends as the day's noon in UTC) and whether a doctor
// saw it, as its questionnaire last answered them.
void describeReportedEvent(StudyState& state, std::int64_t userId, std::int64_t eventId, ordered_json& event) {
  event["description"] = answerAt(state, userId, "adverseEvent", eventId, eventDescriptionQuestion);
  const std::string started = answerAt(state, userId, "adverseEvent", eventId, eventOnsetQuestion);
  if (const auto milliseconds = wholeNumber(started); milliseconds && *milliseconds > 0) {
    event["onSetDate"] = dayText(dayOfTimeValue(*milliseconds) * day) + "T00:00";
  }
  const std::string doctor = answerAt(state, userId, "adverseEvent", eventId, eventDoctorQuestion);
  if (doctor == "Yes" || doctor == "No") event["isTreatedByProvider"] = doctor == "Yes" ? "true" : "false";
}

// The noon in UTC of the day a form's "2026-12-04T00:00" names, in milliseconds: the day as the
// app's date question sends it. None for a text naming no day.
std::optional<std::int64_t> onsetAnswerOf(const std::string& sent) {
  const auto days = calendarDay(std::string_view(sent).substr(0, 10));
  if (!days) return std::nullopt;
  return studyDayNoon(*days * day) * 1000;
}

void setEventAnswer(StudyState& state, std::int64_t userId, std::int64_t eventId, std::int64_t position,
                    const std::optional<std::string>& answer) {
  if (!answer) {
    state.database().run(
        "DELETE FROM answers WHERE user_id = ?1 AND questionnaire = 'adverseEvent' AND task_id = ?2 AND position = ?3",
        {userId, eventId, position});
    return;
  }
  state.database().run(
      "INSERT OR REPLACE INTO answers (user_id, questionnaire, task_id, position, answer, description, answered_at) "
      "VALUES (?1, 'adverseEvent', ?2, ?3, ?4, ?4, ?5)",
      {userId, eventId, position, *answer, StudyState::now()});
}

// The participant information is done once handed in (its last step sent forward), never by a
// Previous that stored its last answer.
bool medicalHistoryDone(StudyState& state, std::int64_t userId) {
  return !state.database()
              .query("SELECT 1 FROM records WHERE user_id = ?1 AND kind = 'medicalHistoryDone' LIMIT 1", {userId})
              .empty();
}

void markMedicalHistoryDone(StudyState& state, std::int64_t userId) {
  if (medicalHistoryDone(state, userId)) return;
  state.database().run(
      "INSERT INTO records (user_id, kind, fields, created_at) VALUES (?1, 'medicalHistoryDone', '{}', ?2)",
      {userId, StudyState::now()});
}

}  // namespace

std::int64_t adverseEventNamed(const Call& call, const char* key) {
  if (sentText(call, key).empty()) return 0;
  const auto eventId = call.number(key);
  if (!eventId) throw CallError{400, std::string("The ") + key + " must be the number of an adverse event"};
  return *eventId;
}

std::string reportInProgressDescription(StudyState& state, std::int64_t userId, std::int64_t eventId) {
  return answerAt(state, userId, "adverseEvent", eventId, eventDescriptionQuestion);
}

bool adverseEventExists(StudyState& state, std::int64_t userId, std::int64_t eventId, bool reported) {
  // A report whose questionnaire is not done is marked so; one the form sent never is.
  return !state.database()
              .query("SELECT 1 FROM records WHERE id = ?1 AND user_id = ?2 AND kind = 'adverseEvent' AND "
                     "(?3 = 0 OR COALESCE(json_extract(fields, '$.reported'), 1) NOT IN (0, 'false'))",
                     {eventId, userId, std::int64_t{reported}})
              .empty();
}

// While two weeks are open the participant finishes the older week's photographs first: the
// home list's older open row is the one the app takes for the task in progress.
std::optional<PhotographTask> currentPhotographTask(StudyState& state, std::int64_t userId, bool flare) {
  const Participation standing = participation(state, userId);
  if (!standing.enrolledAt) return std::nullopt;
  const std::int64_t newest = currentWeekOf(*standing.enrolledAt);
  const auto& tasks = flare ? demoFlareTasks() : demoWeeklyTasks();
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i].type != "photo") continue;
    if (flare) return PhotographTask{flareTaskIdFor(newest, i), newest};
    const std::int64_t older = newest - 1;
    if (weekIsOpen(*standing.enrolledAt, older) &&
        photographTaskProgress(state, userId, taskIdFor(older, i)) < 100) {
      return PhotographTask{taskIdFor(older, i), older};
    }
    return PhotographTask{taskIdFor(newest, i), newest};
  }
  return std::nullopt;
}

bool isFlareTask(std::int64_t taskId) { return flareTaskOf(taskId) != nullptr; }

std::int64_t newestListedWeek(std::int64_t enrolledAt) { return currentWeekOf(enrolledAt) + 1; }

bool doseRecorded(StudyState& state, std::int64_t userId, std::int64_t weekNumber) {
  return !state.database()
              .query("SELECT 1 FROM records WHERE user_id = ?1 AND kind = 'drugLog' AND "
                     "CAST(json_extract(fields, '$.drugLogId') AS INTEGER) = ?2 LIMIT 1",
                     {userId, weekNumber})
              .empty();
}

bool hasPendingTask(StudyState& state, std::int64_t userId) {
  const Participation standing = participation(state, userId);
  if (!standing.enrolledAt) return false;
  std::int64_t currentWeek = 0;
  for (const auto& task : weeklyTasks(state, userId, *standing.enrolledAt, currentWeek)) {
    if (task["taskStatus"] == "current") return true;
  }
  return false;
}

Reply taskList(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const Participation standing = participation(state, userId);
  std::int64_t currentWeek = 0;
  ordered_json list = standing.enrolledAt ? weeklyTasks(state, userId, *standing.enrolledAt, currentWeek)
                                          : ordered_json::array();
  std::int64_t completed = 0;
  for (const auto& task : list) completed += task["taskStatus"] == "completed";
  const auto progress = list.empty() ? 0 : completed * 100 / static_cast<std::int64_t>(list.size());
  return dataReply({{"list", list},
                    {"totalProgress", progress},
                    {"currentWeek", currentWeek},
                    {"medicalHistoryDone", medicalHistoryDone(state, userId)}});
}

// The current week's flare tasks: open until done, so the Flare list opens them any day.
Reply flareTaskList(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const Participation standing = participation(state, userId);
  ordered_json list = ordered_json::array();
  if (!standing.enrolledAt) return dataReply(list);
  const std::int64_t number = currentWeekOf(*standing.enrolledAt);
  const std::int64_t begins = weekStartOf(*standing.enrolledAt, number);
  for (std::size_t i = 0; i < demoFlareTasks().size(); ++i) {
    const DemoTask& task = demoFlareTasks()[i];
    const std::int64_t taskId = flareTaskIdFor(number, i);
    const std::int64_t done = percentage(state, userId, taskId, task, -taskId, begins);
    list.push_back({{"taskId", taskId},
                    {"taskName", task.name},
                    {"startDate", studyDay(begins)},
                    {"dueDate", studyDay(begins + week - day)},
                    {"taskStatus", done == 100 ? "completed" : "current"},
                    {"taskType", task.type},
                    {"graceEndDate", studyDay(begins + week - day)},
                    {"taskPercentage", done},
                    {"surveyPercentage", done},
                    {"seqNumber", number},
                    {"quatar", (number - 1) / 13 + 1},
                    {"duration", 7}});
  }
  return dataReply(list);
}

Reply saveUserTasks(StudyState&, const Call& call) {
  participant(call);
  return acknowledgement("Tasks created");
}

Reply surveyStep(StudyState& state, const Call& call) {
  const std::int64_t taskId = call.number("surveyId").value_or(0);
  const DemoTask* task = taskOf(taskId);
  auto step = questionnaireStep(state, call, "survey", task ? task->surveyId : 1, taskId, surveyShape);
  if (step.finished) markDone(state, participant(call), taskId);
  return dataReply(step.data);
}

Reply flareSurveyStep(StudyState& state, const Call& call) {
  const std::int64_t taskId = call.number("surveyId").value_or(0);
  const DemoTask* task = flareTaskOf(taskId);
  // Kept apart from the weekly surveys under the negated id (the lowest id has no negation).
  const std::int64_t answersId = taskId == std::numeric_limits<std::int64_t>::min() ? taskId : -taskId;
  auto step = questionnaireStep(state, call, "survey", task && task->type == "survey" ? task->surveyId : 2, answersId,
                                surveyShape);
  if (step.finished && task) markDone(state, participant(call), taskId);
  return dataReply(step.data);
}

Reply medicationStep(StudyState& state, const Call& call) {
  const std::int64_t taskId = call.number("taskId").value_or(0);
  // The medicine the last step adds is of this type: refused before any step is taken.
  checkTextLength(call.text("questionCondition"));
  // Opened from the medications screen's "+" (no task), it asks about one new medicine each time.
  const bool task = taskOf(taskId) || flareTaskOf(taskId);
  if (!task && call.text("forward") == "NONE") startAfresh(state, participant(call), "medication", taskId);
  auto step = questionnaireStep(state, call, "medication", 0, taskId,
                                {.questionKey = "medicationQuestions",
                                 .answerKey = "medicationAnswers",
                                 .choicesNamed = QuestionnaireShape::ChoiceNamed::byIdOrWords});
  if (step.finished) {
    Transaction transaction(state.database());
    if (!step.declined) addNamedMedicine(state, call, taskId);
    if (task) markDone(state, participant(call), taskId);
    transaction.commit();
  }
  step.data["medicationId"] = call.number("medicationId").value_or(0);
  step.data["taskId"] = taskId;
  step.data["supplementId"] = 0;
  return dataReply(step.data);
}

Reply medicalHistoryStep(StudyState& state, const Call& call) {
  auto step = questionnaireStep(state, call, "medicalHistory", 0, 0,
                                {.questionKey = "medicalHistoryQuestions",
                                 .answerKey = "medicalHistoryAnswers",
                                 .closingMessage = "Medical history complete. Thank you!",
                                 .choiceDescriptionIsOtherTexts = true,
                                 .choicesNamed = QuestionnaireShape::ChoiceNamed::byIdOrWords});
  if (step.finished) markMedicalHistoryDone(state, participant(call));
  // The participant information's rules go by the question's own id (the exclusive "None of
  // these" of questions 22 to 26 and 34), so its questions carry their ids; the index stays the
  // question's number.
  ordered_json& question = step.data["medicalHistoryQuestions"];
  const auto& questions = demoQuestions("medicalHistory");
  const std::int64_t position = question.value("indexValue", std::int64_t{1}) - 1;
  if (position >= 0 && position < static_cast<std::int64_t>(questions.size())) {
    question["id"] = questions[static_cast<std::size_t>(position)].id;
  }
  return dataReply(step.data);
}

Reply adverseEventStep(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  // Refused before the step is taken, so the step can be sent again with other pictures.
  for (const char* key : {"image1", "image2"}) checkMedia(call, "adverseEvent", key);
  const std::int64_t eventId = adverseEventFor(state, userId, call);
  auto step = questionnaireStep(state, call, "adverseEvent", 0, eventId,
                                {.questionKey = "adverseEventQuestions",
                                 .answerKey = "adverseEventAnswers",
                                 .closingMessage = "Your adverse event has been recorded",
                                 .choicesNamed = QuestionnaireShape::ChoiceNamed::byWords});
  step.data["adverseEventId"] = eventId;
  if (!step.finished) {
    // The photo question's stored answer names the photograph kept with the event, so that an
    // update shows it and can carry it on without a new one.
    ordered_json& stored = step.data["adverseEventAnswers"];
    if (stored.is_object() && step.data["adverseEventQuestions"]["questionType"] == "PHOTO") {
      const ordered_json event = adverseEventFields(state, userId, eventId);
      for (const char* key : {"image1", "image2"}) {
        if (event.contains(key) && event[key].is_string()) {
          stored["answerDescription"] = event[key];
          break;
        }
      }
    }
    return dataReply(step.data);
  }
  // No question in the reply ends the questionnaire on the app's side.
  step.data.erase("adverseEventQuestions");
  Transaction transaction(state.database());
  ordered_json event = adverseEventFields(state, userId, eventId);
  // The report and every update through the questionnaire: its answers hold what the form
  // changed since, so they are the event's.
  describeReportedEvent(state, userId, eventId, event);
  event["reported"] = true;
  for (const char* key : {"image1", "image2"}) {
    const auto stored = keepMedia(state, call, "adverseEvent", key);
    if (!stored) continue;
    // A new photograph takes the place of the one before, which nothing serves any more.
    if (event.contains(key) && event[key].is_string()) state.discardFile(userId, event[key].get<std::string>());
    event[key] = *stored;
  }
  saveAdverseEventFields(state, userId, eventId, event);
  const std::int64_t taskId = call.number("taskId").value_or(0);
  if (const DemoTask* task = taskOf(taskId); task && task->type == "adverseEvents") markDone(state, userId, taskId);
  transaction.commit();
  return dataReply(step.data);
}

void answerAsTheEventFormSays(StudyState& state, std::int64_t userId, std::int64_t eventId, const Call& edit) {
  if (edit.fields.contains("description")) {
    setEventAnswer(state, userId, eventId, eventDescriptionQuestion, edit.text("description"));
  }
  if (edit.fields.contains("onSetDate")) {
    // The form shows the day answered and sends it back: an edit that leaves it keeps the answer.
    const auto milliseconds = onsetAnswerOf(edit.text("onSetDate"));
    const auto answered = wholeNumber(answerAt(state, userId, "adverseEvent", eventId, eventOnsetQuestion));
    if (!(milliseconds && answered && dayOfTimeValue(*answered) == dayOfTimeValue(*milliseconds))) {
      setEventAnswer(state, userId, eventId, eventOnsetQuestion,
                     milliseconds ? std::optional(std::to_string(*milliseconds)) : std::nullopt);
    }
  }
  if (edit.fields.contains("isTreatedByProvider")) {
    const std::string seen = edit.text("isTreatedByProvider");
    setEventAnswer(state, userId, eventId, eventDoctorQuestion,
                   seen == "true" ? std::optional<std::string>("Yes")
                   : seen == "false" ? std::optional<std::string>("No")
                                     : std::nullopt);
  }
}

// A follow-up is opened from the list's ongoing events: it is taken only for one of the
// participant's reported events, so no answers are kept for an event nobody reported.
Reply adverseEventFollowUpStep(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const std::int64_t eventId = adverseEventNamed(call);
  if (!adverseEventExists(state, userId, eventId, true)) {
    throw CallError{404, "There is no such adverse event of yours to follow up"};
  }
  auto step = questionnaireStep(state, call, "adverseEventFollowUp", 0, eventId,
                                {.questionKey = "eventFollowUpQuestions",
                                 .answerKey = "eventFollowUpAnswers",
                                 .closingMessage = "Your follow-up has been recorded",
                                 .choicesNamed = QuestionnaireShape::ChoiceNamed::byWords});
  step.data["adverseEventId"] = eventId;
  if (!step.finished) return dataReply(step.data);
  ordered_json event = adverseEventFields(state, userId, eventId);
  // The first follow-up question asks whether it has gone away.
  event["isResolved"] = firstAnswer(state, userId, "adverseEventFollowUp", eventId) == "Yes" ? "Resolved" : "Ongoing";
  saveAdverseEventFields(state, userId, eventId, event);
  step.data.erase("eventFollowUpQuestions");
  return dataReply(step.data);
}

// The zone-less "startDateA" and "endDateA" of an appointment: "2026-03-05T14:30:00.000-0800" as
// "2026-03-05 14:30:00.0", the clock where it was kept; empty for a text of another shape. Its
// moment is the "startDate" and "endDate" listed beside them, with their offset, which the app's
// form reads in the phone's zone wherever it was made.
static std::string wallClockText(const std::string& iso) {
  if (iso.size() < 19 || iso[10] != 'T') return "";
  return iso.substr(0, 10) + " " + iso.substr(11, 8) + ".0";
}

namespace {

// The open weekly tasks on every day of their week, one item a day, as the calendar lists a
// day's tasks; a done task has no row there.
void addCalendarTasks(StudyState& state, std::int64_t userId, ordered_json& list) {
  const Participation standing = participation(state, userId);
  if (!standing.enrolledAt) return;
  std::int64_t currentWeek = 0;
  for (const auto& task : weeklyTasks(state, userId, *standing.enrolledAt, currentWeek)) {
    if (task["taskStatus"] == "completed") continue;
    const std::int64_t begins = weekStartOf(*standing.enrolledAt, task["seqNumber"].get<std::int64_t>());
    for (std::int64_t offset = 0; offset < week; offset += day) {
      list.push_back({{"id", task["taskId"]},
                      {"type", "task"},
                      {"title", task["taskName"]},
                      {"startDate", studyDay(begins + offset)},
                      {"taskType", task["taskType"]},
                      {"taskStatus", task["taskStatus"]},
                      {"taskPercentage", task["taskPercentage"]}});
    }
  }
}

}  // namespace

Reply appointments(StudyState& state, const Call& call) {
  ordered_json list = ordered_json::array();
  const std::int64_t userId = participant(call);
  for (auto& saved : recordsOf(state, userId, "appointment")) {
    const std::string created = isoTime(saved["createdAt"].get<std::int64_t>());
    const std::string start = saved.value("startDate", created);
    const std::string end = saved.value("endDate", created);
    list.push_back({{"id", saved["id"]},
                    {"type", "appointment"},
                    {"title", saved.value("title", "Appointment")},
                    {"description", saved.value("description", "")},
                    {"startDate", start},
                    {"endDate", end},
                    {"frequency", saved.value("frequency", "One Time")},
                    {"physician", saved.value("email", "")},
                    {"startDateA", wallClockText(start)},
                    {"endDateA", wallClockText(end)}});
  }
  addCalendarTasks(state, userId, list);
  return dataReply(list);
}

namespace {

// The appointment a call reopened from the calendar names by its "id" (none for a new one, whose
// id is empty); an id that names none of the participant's appointments is refused, never taken
// for a new one.
std::optional<ordered_json> appointmentNamed(StudyState& state, std::int64_t userId, const Call& call) {
  if (sentText(call, "id").empty() || call.number("id") == 0) return std::nullopt;
  const auto id = call.number("id");
  const auto rows =
      id ? state.database().query("SELECT fields FROM records WHERE id = ?1 AND user_id = ?2 AND kind = 'appointment'",
                                  {*id, userId})
         : std::vector<Row>{};
  if (rows.empty()) throw CallError{404, "There is no such appointment of yours to change"};
  const ordered_json fields = ordered_json::parse(textOf(rows[0][0]), nullptr, false);
  return fields.is_object() ? fields : ordered_json::object();
}

// A start or an end as the form writes it; refused in the form's words when missing.
std::int64_t appointmentTime(const Call& call, const char* key, const char* missing, const char* which) {
  const std::string sent = sentText(call, key);
  if (sent.empty()) throw CallError{400, missing};
  const auto moment = formMoment(sent);
  if (!moment) {
    throw CallError{400, std::string("The ") + which + " time must be written as 2026-03-05T14:30:00.000-0800"};
  }
  return *moment;
}

// What the new-appointment form checks before it sends: a title, a note, a team member, a start
// and an end, the start first; and a frequency of its three, or, on an update, the one the
// appointment holds, which the form sends back unchanged.
void checkAppointment(const Call& call, const std::optional<ordered_json>& kept) {
  requireFilled(call, "title", "Please enter event name");
  requireFilled(call, "description", "Please enter description");
  requireFilled(call, "email", "Please select a member from dropdown list");
  const std::int64_t start = appointmentTime(call, "startDate", "Please select start time", "start");
  const std::int64_t end = appointmentTime(call, "endDate", "Please select end time", "end");
  if (start >= end) throw CallError{400, "End time cannot be before or same as start time"};
  const std::string frequency = sentText(call, "frequency");
  const bool held = kept && kept->contains("frequency") && fieldText((*kept)["frequency"]) == frequency;
  if (!held && frequency != "One Time" && frequency != "Daily" && frequency != "Weekly") {
    throw CallError{400, "Please choose how often the appointment is: One Time, Daily or Weekly"};
  }
}

}  // namespace

// An appointment reopened from the calendar comes back with its "id" and changes in place.
Reply saveAppointment(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  checkAppointment(call, appointmentNamed(state, userId, call));
  keepOrUpdateRecord(state, call, "appointment", call.number("id").value_or(0));
  return acknowledgement("Appointment saved successfully");
}

Reply studyTeam(StudyState&, const Call& call) {
  participant(call);
  return dataReply(ordered_json::array(
      {{{"id", 1}, {"firstName", "Demo"}, {"lastName", "Coordinator"}, {"email", "coordinator@velm-study.local"}},
       {{"id", 2}, {"firstName", "Demo"}, {"lastName", "Dermatologist"}, {"email", "dermatology@velm-study.local"}}}));
}

}  // namespace study_server
