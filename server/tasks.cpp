// The weekly tasks, made from the enrolment date, and the questionnaires behind them.
#include <map>

#include "server/demo_study.h"
#include "server/handlers.h"
#include "server/participation.h"
#include "server/questionnaires.h"

namespace study_server {
namespace {

constexpr std::int64_t day = 24 * 60 * 60;
constexpr std::int64_t week = 7 * day;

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

std::int64_t percentage(StudyState& state, std::int64_t userId, std::int64_t taskId, const DemoTask& task) {
  if (taskDone(state, userId, taskId)) return 100;
  if (task.type != "survey") return 0;
  const auto total = static_cast<std::int64_t>(demoQuestions("survey", task.surveyId).size());
  return answeredCount(state, userId, "survey", taskId) * 100 / total;
}

// The tasks of the weeks from enrolment to the next one, newest first.
ordered_json weeklyTasks(StudyState& state, std::int64_t userId, std::int64_t enrolledAt, std::int64_t& currentWeek) {
  const std::int64_t now = StudyState::now();
  const std::int64_t start = enrolledAt - enrolledAt % day;
  currentWeek = (now - start) / week + 1;
  ordered_json list = ordered_json::array();
  for (std::int64_t number = currentWeek + 1; number >= std::max<std::int64_t>(1, currentWeek - 3); --number) {
    const std::int64_t begins = start + (number - 1) * week;
    for (std::size_t i = 0; i < demoWeeklyTasks().size(); ++i) {
      const DemoTask& task = demoWeeklyTasks()[i];
      const std::int64_t taskId = taskIdFor(number, i);
      const std::int64_t done = percentage(state, userId, taskId, task);
      const char* status = done == 100             ? "completed"
                           : number > currentWeek  ? "upcoming"
                           : number < currentWeek  ? "overdue"
                                                   : "current";
      list.push_back({{"taskId", taskId},
                      {"taskName", task.name},
                      {"startDate", isoTime(begins)},
                      {"dueDate", isoTime(begins + week - 1)},
                      {"taskStatus", status},
                      {"taskType", task.type},
                      {"graceEndDate", isoTime(begins + week + 2 * day - 1)},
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
  state.database().run(
      "INSERT INTO records (user_id, kind, fields, created_at) VALUES (?1, 'medicine', ?2, ?3)",
      {userId,
       written(ordered_json{{"medicineName", name},
                            {"dosage", described["TEXT_SELECTION"]},
                            {"frequency", described["MULTIPLE_CHOICE"]},
                            {"condition", "Eczema"},
                            {"type", type.empty() ? "Prescription medication" : type}}),
       StudyState::now()});
}

}  // namespace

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
                    {"medicalHistoryDone", answeredCount(state, userId, "medicalHistory", 0) > 0}});
}

Reply flareTaskList(StudyState&, const Call& call) {
  participant(call);
  // The demo study has no flare tasks: a participant reports a flare on their own.
  return dataReply(ordered_json::array());
}

Reply saveUserTasks(StudyState&, const Call& call) {
  participant(call);
  return acknowledgement("Tasks created");
}

Reply surveyStep(StudyState& state, const Call& call) {
  const std::int64_t taskId = call.number("surveyId").value_or(0);
  const DemoTask* task = taskOf(taskId);
  auto step = questionnaireStep(state, call, "survey", task ? task->surveyId : 1, taskId,
                                {"surveyQuestion", "surveyAnswer"});
  if (step.finished) markDone(state, participant(call), taskId);
  return dataReply(step.data);
}

Reply flareSurveyStep(StudyState& state, const Call& call) {
  auto step = questionnaireStep(state, call, "survey", 2, -call.number("surveyId").value_or(0),
                                {"surveyQuestion", "surveyAnswer"});
  return dataReply(step.data);
}

Reply medicationStep(StudyState& state, const Call& call) {
  const std::int64_t taskId = call.number("taskId").value_or(0);
  auto step = questionnaireStep(state, call, "medication", 0, taskId, {"medicationQuestions", "medicationAnswers"});
  if (step.finished) {
    Transaction transaction(state.database());
    addNamedMedicine(state, call, taskId);
    if (taskOf(taskId)) markDone(state, participant(call), taskId);
    transaction.commit();
  }
  step.data["medicationId"] = call.number("medicationId").value_or(0);
  step.data["taskId"] = taskId;
  step.data["supplementId"] = 0;
  return dataReply(step.data);
}

Reply medicalHistoryStep(StudyState& state, const Call& call) {
  auto step = questionnaireStep(state, call, "medicalHistory", 0, 0,
                                {"medicalHistoryQuestions", "medicalHistoryAnswers", "Medical history complete. Thank you!"});
  return dataReply(step.data);
}

Reply adverseEventStep(StudyState& state, const Call& call) {
  const std::int64_t eventId = call.number("adverseEventId").value_or(0);
  auto step = questionnaireStep(state, call, "adverseEvent", 0, eventId, {"adverseEventQuestions", "adverseEventAnswers"});
  step.data["adverseEventId"] = eventId;
  return dataReply(step.data);
}

Reply adverseEventFollowUpStep(StudyState& state, const Call& call) {
  const std::int64_t eventId = call.number("adverseEventId").value_or(0);
  auto step = questionnaireStep(state, call, "adverseEventFollowUp", 0, eventId,
                                {"eventFollowUpQuestions", "eventFollowUpAnswers"});
  step.data["adverseEventId"] = eventId;
  return dataReply(step.data);
}

Reply appointments(StudyState& state, const Call& call) {
  ordered_json list = ordered_json::array();
  for (auto& saved : recordsOf(state, participant(call), "appointment")) {
    list.push_back({{"id", saved["id"]},
                    {"type", "appointment"},
                    {"title", saved.value("title", "Appointment")},
                    {"description", saved.value("description", "")},
                    {"startDate", saved.value("startDate", isoTime(saved["createdAt"].get<std::int64_t>()))},
                    {"endDate", saved.value("endDate", isoTime(saved["createdAt"].get<std::int64_t>()))}});
  }
  return dataReply(list);
}

Reply saveAppointment(StudyState& state, const Call& call) {
  keepRecord(state, call, "appointment");
  return acknowledgement("Appointment saved successfully");
}

Reply studyTeam(StudyState&, const Call& call) {
  participant(call);
  return dataReply(ordered_json::array(
      {{{"id", 1}, {"firstName", "Demo"}, {"lastName", "Coordinator"}, {"email", "coordinator@velm-study.local"}},
       {{"id", 2}, {"firstName", "Demo"}, {"lastName", "Dermatologist"}, {"email", "dermatology@velm-study.local"}}}));
}

}  // namespace study_server
