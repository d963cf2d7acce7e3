// Questionnaire steps and forms as the app sends them. A step without a key answers the question
// the server showed last, as sent; a request with an Idempotency-Key already kept for the
// participant changes nothing further and is answered as the first time, its words, where they
// differ, taking the place of what the first one stored.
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
  std::optional<std::string> storedAt(const std::string& questionnaire, std::int64_t taskId, std::int64_t position,
                                      const char* column = "answer") {
    study_server::Database database(folder / "study.sqlite3");
    const auto rows = database.query(std::string("SELECT ") + column +
                                         " FROM answers WHERE questionnaire = ?1 AND task_id = ?2 AND position = ?3",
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
    for (const char* key : {"surveyQuestion", "adverseEventQuestions", "medicationQuestions", "medicalHistoryQuestions",
                            "screeningQuestions"}) {
      if (reply.contains(key) && reply[key].is_object()) return reply[key].value("indexValue", std::int64_t{0});
    }
    return 0;
  }
  // A call's reply text, sent with an Idempotency-Key when one is given.
  httplib::Result keyed(const std::string& path, const nlohmann::json& body, const std::string& key) {
    httplib::Client client("127.0.0.1", server->port());
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    if (!key.empty()) headers.emplace("Idempotency-Key", key);
    return client.Post(path, headers, body.dump(), "application/json");
  }
  // One step of a questionnaire named by `fields`, its answer and description the same text.
  nlohmann::json step(const std::string& path, nlohmann::json fields, const std::string& forward,
                      const std::string& answer = "", const std::string& key = "") {
    fields["forward"] = forward;
    fields["answer"] = answer;
    fields["answerDescription"] = answer;
    const auto result = keyed(path, fields, key);
    EXPECT_TRUE(result && result->status == 200) << path << ": " << (result ? result->body : "no reply");
    if (!result) return nullptr;
    return nlohmann::json::parse(result->body, nullptr, false).value("data", nlohmann::json());
  }
  std::int64_t surveyPercentage(std::int64_t taskId) {
    const nlohmann::json tasks = data("GET", "/api/qir/patient/task-list");
    for (const auto& task : tasks["list"]) {
      if (task["taskId"] == taskId) return task["taskPercentage"];
    }
    return -1;
  }

  const std::string survey = "/api/qir/survey/answer-save";
  const std::string medication = "/api/qir/medication/save";
  const std::string newMedication = "/api/qir/savePrescriptionAndOtcMedication";
  const std::string history = "/api/qir/medicalHistory/answers/saveAnswers";
  const nlohmann::json poem{{"surveyId", "101"}};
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
       101, {"20101", "20201", "20301"}, "0"},
      {"a number of nights after a text", "/api/qir/survey/answer-save", {{"surveyId", "102"}}, "survey", 102,
       {"4", "30204"}, "3"},
      {"words that read as a date, then the date", "/api/adverseEventAnswers/save", {{"adverseEventId", "0"}},
       "adverseEvent", 0, {}, "1767225600000"},
      {"a medicine, then a value with its unit", "/api/qir/medication/save", {{"taskId", "0"}}, "medication", 0,
       {"40101"}, "Demo cream"},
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
  nlohmann::json reply;
  for (const char* answer : {"20101", "20201", "20301", "0", "0", "20603", "4", "4"}) {
    reply = step(survey, poem, "TRUE", answer);
  }
  EXPECT_EQ(reply["message"], "Thank you, your answers are saved");
  EXPECT_EQ(storedAt("survey", 101, 7), "4");
  EXPECT_EQ(surveyPercentage(101), 100);
}

// A step without a key is stored for the question shown last, as it was typed: "10101" names a
// choice of S1, but typed into S4 it is S4's answer.
TEST_F(QuestionnaireReplayTest, AStepWithoutAKeyIsStoredForTheQuestionShownLastAsSent) {
  signUp();
  const nlohmann::json study{{"studyId", "1"}};
  step("/api/answers/save", study, "NONE");
  for (const char* answer : {"10101", "10202", "10302"}) step("/api/answers/save", study, "TRUE", answer);
  const nlohmann::json next = step("/api/answers/save", study, "TRUE", "10101");
  EXPECT_EQ(storedAt("screening", 0, 3), "10101");
  EXPECT_EQ(shownNumber(next), 5);
  // POEM's W4 answer given twice without a key, by an enrolled participant: the second is W5's
  // answer.
  signUp("poem@example.org");
  enrol(false);
  for (const char* answer : {"20101", "20201", "20301", "6", "6"}) step(survey, poem, "TRUE", answer);
  EXPECT_EQ(storedAt("survey", 101, 4), "6");
}

// The reply to POEM's first number question lost and the step sent again with its key: the task
// stands where it stood, and the reply is the first one.
TEST_F(QuestionnaireReplayTest, AStepSentAgainWithItsKeyIsAnsweredAsTheFirstTime) {
  signUp();
  enrol();
  for (const char* answer : {"20101", "20201", "20301"}) step(survey, poem, "TRUE", answer);
  const auto first = keyed(survey, {{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", "6"}, {"answerDescription", "6"}},
                           "poem-w4-key");
  ASSERT_TRUE(first);
  const std::int64_t before = surveyPercentage(101);
  const auto again = keyed(survey, {{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", "6"}, {"answerDescription", "6"}},
                           "poem-w4-key");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->body, first->body);
  EXPECT_EQ(surveyPercentage(101), before);
  EXPECT_EQ(before, 50);
  EXPECT_EQ(storedAt("survey", 101, 3), "6");
  EXPECT_EQ(storedAt("survey", 101, 4), std::nullopt);
}

// The app keeps a step's key until a reply to a step from its question arrives, so Next tapped
// again with a changed answer, or Next after a Previous whose reply was lost, reuse it: the
// server stands as if only the last had been sent, and its reply says so.
TEST_F(QuestionnaireReplayTest, ARepeatWithOtherWordsReplacesWhatTheFirstStoredAndAnswersWithTheNewState) {
  signUp();
  enrol();
  step(survey, poem, "TRUE", "20101", "w1");
  const nlohmann::json changed = step(survey, poem, "TRUE", "20103", "w1");
  EXPECT_EQ(shownNumber(changed), 2);
  EXPECT_EQ(storedAt("survey", 101, 0), "20103");
  EXPECT_EQ(storedAt("survey", 101, 1), std::nullopt) << "W2 was never answered";

  // Previous on W4 with "8" on screen, its reply lost; then Next from W4 with the same key.
  for (const char* answer : {"20201", "20301"}) step(survey, poem, "TRUE", answer);
  const nlohmann::json back = step(survey, poem, "FALSE", "8", "w4");
  EXPECT_EQ(shownNumber(back), 3);
  const nlohmann::json next = step(survey, poem, "TRUE", "8", "w4");
  EXPECT_EQ(shownNumber(next), 5) << "the Next's own reply";
  EXPECT_EQ(storedAt("survey", 101, 2), "20301") << "W3 kept its own";
  EXPECT_EQ(storedAt("survey", 101, 3), "8");

  // A form: a ticket with a photograph sent twice, the second with other words, is one ticket.
  const nlohmann::json ticket{{"title", "Camera"}, {"description", "Dark"}, {"attachment", photoBase64()}};
  const auto saved = keyed("/api/suggestionTicket/saveSuggestionTicket", ticket, "ticket-1");
  nlohmann::json edited = ticket;
  edited["description"] = "Dark pictures";
  const auto again = keyed("/api/suggestionTicket/saveSuggestionTicket", edited, "ticket-1");
  ASSERT_TRUE(saved && again);
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(count("SELECT COUNT(*) FROM records WHERE kind = 'ticket'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM records WHERE kind = 'ticket' AND json_extract(fields, '$.description') = "
                  "'Dark pictures'"),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM files WHERE kind = 'ticket'"), 1) << "the first photograph went";
  // A refused try keeps nothing under the key: the next one is carried out.
  nlohmann::json tooLong = ticket;
  tooLong["description"] = std::string(70'000, 'x');
  const auto refused = keyed("/api/suggestionTicket/saveSuggestionTicket", tooLong, "ticket-2");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  const auto accepted = keyed("/api/suggestionTicket/saveSuggestionTicket", ticket, "ticket-2");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 200);
  EXPECT_EQ(count("SELECT COUNT(*) FROM records WHERE kind = 'ticket'"), 2);
}

// Submit's reply lost and Submit tapped again with a changed answer: still the last question's
// answer, and the medicine the questionnaire names is the one added, once.
TEST_F(QuestionnaireReplayTest, TheFinishingStepSentAgainWithItsKeyReplacesTheMedicineItAdded) {
  signUp();
  enrol();
  const nlohmann::json weekly{{"taskId", "104"}};
  for (const char* answer : {"Yes", "Demo cream", "2 g"}) step(medication, weekly, "TRUE", answer);
  const nlohmann::json first = step(medication, weekly, "TRUE", "Every day", "submit");
  EXPECT_EQ(first["message"], "Thank you, your answers are saved");
  const nlohmann::json again = step(medication, weekly, "TRUE", "Once a week", "submit");
  EXPECT_EQ(again["message"], first["message"]);
  EXPECT_EQ(again["medicationAnswers"]["answerChoice"], "Once a week") << "the reply tells what is stored";
  EXPECT_EQ(storedAt("medication", 104, 3), "Once a week");
  EXPECT_EQ(count("SELECT COUNT(*) FROM records WHERE kind = 'medicine'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM records WHERE kind = 'medicine' AND json_extract(fields, '$.frequency') = "
                  "'Once a week'"),
            1);
  // Opened again, it starts at its first question with its answer.
  const nlohmann::json reopened = step(medication, weekly, "NONE");
  EXPECT_EQ(reopened["medicationQuestions"]["indexValue"], 1);
  EXPECT_EQ(reopened["medicationAnswers"]["answerChoice"], "Yes");
}

// Keys are each participant's own: another's key names nothing of theirs, and a key is
// forgotten after two days.
TEST_F(QuestionnaireReplayTest, AKeyIsTheParticipantsOwnAndKeptForTwoDays) {
  signUp("first@example.org");
  enrol();
  step(survey, poem, "TRUE", "20101", "shared-key");
  signUp("second@example.org");
  enrol();
  const nlohmann::json theirs = step(survey, poem, "TRUE", "20103", "shared-key");
  EXPECT_EQ(shownNumber(theirs), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'survey' AND answer = '20103'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'survey' AND answer = '20101'"), 1);

  {
    study_server::Database database(folder / "study.sqlite3");
    database.run("UPDATE call_keys SET created_at = created_at - 2 * 86400 - 1");
  }
  // W2's answer under the key: a correction of W1 while the key holds, a new step once it expired.
  const nlohmann::json later = step(survey, poem, "TRUE", "20201", "shared-key");
  EXPECT_EQ(shownNumber(later), 3) << "an expired key is a new step";
  EXPECT_EQ(count("SELECT COUNT(*) FROM call_keys"), 1);
}

// After a failed post the medical history's next step names its question ("quesID", the
// question's id): it is stored there and the questionnaire moves on from there.
TEST_F(QuestionnaireReplayTest, AMedicalHistoryStepNamingItsQuestionIsStoredThere) {
  signUp();
  enrol();
  const nlohmann::json study{{"studyId", "1"}, {"quesID", ""}};
  step(history, study, "NONE");
  step(history, study, "TRUE", "Asthma");
  nlohmann::json named = study;
  named["quesID"] = "22";
  named["choiceDescString"] = R"({"2205":"Eczema herpeticum"})";
  const nlohmann::json reply = step(history, named, "TRUE", "Asthma,Something else");
  EXPECT_EQ(storedAt("medicalHistory", 0, 0), "Asthma,Something else");
  EXPECT_EQ(storedAt("medicalHistory", 0, 1), std::nullopt);
  EXPECT_EQ(shownNumber(reply), 2);
  EXPECT_EQ(reply["medicalHistoryQuestions"]["id"], 502);
  // The stored answer gives its "other" texts as the object the app sent.
  const nlohmann::json back = step(history, study, "FALSE", "As a child");
  EXPECT_EQ(back["medicalHistoryAnswers"]["choiceDescription"], R"({"2205":"Eczema herpeticum"})");
  EXPECT_EQ(storedAt("medicalHistory", 0, 1), "As a child") << "kept on Previous";
  // A number that names none of its questions (the screen's count before any reply) is no name.
  nlohmann::json unknown = study;
  unknown["quesID"] = "1";
  EXPECT_EQ(shownNumber(step(history, unknown, "TRUE", "Asthma")), 2);
}

struct PreviousCase {
  const char* path;
  nlohmann::json fields;
  const char* questionnaire;
  std::vector<std::string> earlier;
  std::string onScreen = "On screen";  // an answer to the second question
};

// Previous from a question answered but not yet sent on keeps the answer on screen in every
// questionnaire; an empty one leaves the stored answer.
TEST_F(QuestionnaireReplayTest, PreviousKeepsTheAnswerOnScreen) {
  signUp();
  enrol();
  const std::vector<PreviousCase> cases{
      {"/api/adverseEventAnswers/save", {{"adverseEventId", "0"}}, "adverseEvent", {"Rash"}},
      {"/api/qir/survey/answer-save", {{"surveyId", "102"}}, "survey", {"4"}, "30203"},
      {"/api/qir/medication/save", {{"taskId", "104"}}, "medication", {"Yes"}},
      {"/api/qir/medicalHistory/answers/saveAnswers", {{"studyId", "1"}, {"quesID", ""}}, "medicalHistory", {"Asthma"},
       "As a teenager"},
  };
  for (const PreviousCase& given : cases) {
    SCOPED_TRACE(given.questionnaire);
    nlohmann::json fields = given.fields;
    const nlohmann::json opened = step(given.path, fields, "NONE");
    std::int64_t taskId = fields.contains("surveyId") ? 102 : fields.contains("taskId") ? 104 : 0;
    if (fields.contains("adverseEventId")) {
      taskId = opened.value("adverseEventId", std::int64_t{0});
      fields["adverseEventId"] = std::to_string(taskId);
    }
    for (const std::string& answer : given.earlier) step(given.path, fields, "TRUE", answer);
    step(given.path, fields, "FALSE", given.onScreen);
    EXPECT_EQ(storedAt(given.questionnaire, taskId, 1), given.onScreen);
    // Nothing on screen leaves what is stored.
    step(given.path, fields, "TRUE", given.earlier.front());
    step(given.path, fields, "FALSE", "");
    EXPECT_EQ(storedAt(given.questionnaire, taskId, 1), given.onScreen);
    EXPECT_EQ(storedAt(given.questionnaire, taskId, 0), given.earlier.front());
  }
}

// From the medications screen's "+" each medicine starts empty and each Submit adds one; "No" to
// the first question ends the questionnaire without a medicine.
TEST_F(QuestionnaireReplayTest, EachNewMedicationStartsEmptyAndNoEndsWithoutOne) {
  signUp();
  enrol();
  const nlohmann::json added{{"taskId", "0"}, {"questionCondition", "Prescription medication"}};
  for (const char* name : {"Demo cream", "Demo tablet"}) {
    SCOPED_TRACE(name);
    const nlohmann::json opened = step(newMedication, added, "NONE");
    EXPECT_EQ(opened["medicationQuestions"]["indexValue"], 1);
    EXPECT_TRUE(opened["medicationAnswers"].is_null()) << "nothing of the medicine before";
    for (const std::string& answer : std::vector<std::string>{"Yes", name, "2 g"}) {
      EXPECT_TRUE(step(newMedication, added, "TRUE", answer)["medicationAnswers"].is_null());
    }
    EXPECT_EQ(step(newMedication, added, "TRUE", "Every day")["message"], "Thank you, your answers are saved");
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM records WHERE kind = 'medicine'"), 2);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT json_extract(fields, '$.medicineName')) FROM records WHERE kind = 'medicine'"), 2);

  // "No" to the weekly task's first question: done, with no medicine asked for.
  const nlohmann::json weekly{{"taskId", "104"}};
  step(medication, weekly, "NONE");
  const nlohmann::json declined = step(medication, weekly, "TRUE", "No");
  EXPECT_EQ(declined["message"], "Thank you, your answers are saved");
  EXPECT_EQ(count("SELECT COUNT(*) FROM records WHERE kind = 'medicine'"), 2);
  EXPECT_EQ(surveyPercentage(104), 100);
}

}  // namespace
}  // namespace study_server_test
