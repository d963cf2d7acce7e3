// What completes a week's tasks besides its questionnaires: a voice note recorded while the week
// is open, the week's dose of the study drug recorded, each dose scheduled at a time of day; and
// what the scored surveys take: answers that answer their question, one question left blank at
// most, the blanks counted back as "skipCount", and never a step naming a question they lack.
#include <gtest/gtest.h>

#include "server/demo_study.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

class StudyServerTasksTest : public StudyServerTest {
 protected:
  void SetUp() override {
    StudyServerTest::SetUp();
    signUp();
    enrol();
  }
  // The status and percentage of a task of the week's list, by its id.
  std::pair<std::string, std::int64_t> task(std::int64_t taskId, const char* list = "/api/qir/patient/task-list") {
    json tasks = data("GET", list);
    if (tasks.is_object()) tasks = tasks["list"];
    for (const auto& task : tasks) {
      if (task["taskId"] == taskId) return {task["taskStatus"], task["taskPercentage"]};
    }
    return {"missing", 0};
  }
  // A POEM step of week one: the status and the reply's data, or the refusal's reason.
  std::pair<int, json> poemStep(const std::string& forward, const std::string& answer, const std::string& quesID = "") {
    json body{{"surveyId", "101"}, {"forward", forward}, {"answer", answer}, {"answerDescription", answer}};
    if (!quesID.empty()) body["quesID"] = quesID;
    const auto reply = call("POST", "/api/qir/survey/answer-save", body);
    if (!reply) return {0, nullptr};
    const json parsed = json::parse(reply->body, nullptr, false);
    if (reply->status != 200) return {reply->status, parsed["error"]["message"]};
    return {200, parsed["data"]};
  }
};

constexpr std::int64_t drugLogTask = 105, voiceTask = 106;

TEST_F(StudyServerTasksTest, ADoseIsScheduledAtItsTimeOfDayAndItsWeeksDrugLogIsDoneOnceItIsRecorded) {
  const json doses = data("GET", "/api/studyDrugLog/getStudyDrugLogByPatientId?patientId=1");
  ASSERT_GE(doses.size(), 4u);
  for (const auto& dose : doses) {
    const std::int64_t seconds = dose["startDate"].get<std::int64_t>() / 1000;
    EXPECT_EQ(seconds % study_server::day, study_server::demoDoseTimeOfDay) << dose;
  }
  EXPECT_EQ(task(drugLogTask), std::make_pair(std::string("current"), std::int64_t{0}));

  // The next week's dose recorded early completes that week's log, not this one's.
  const auto dose = [](const char* week) {
    return json{{"drugLogId", week}, {"initiatedDate", "1765600000000"}, {"initiatedTime", "1765630000000"},
                {"comments", "With breakfast"}, {"location", "Home"}};
  };
  data("POST", "/api/studyDrugLog/updateStudyDrugLog", dose("2"));
  EXPECT_EQ(task(drugLogTask).first, "current");
  EXPECT_EQ(task(drugLogTask + 100).first, "completed");
  data("POST", "/api/studyDrugLog/updateStudyDrugLog", dose("1"));
  EXPECT_EQ(task(drugLogTask), std::make_pair(std::string("completed"), std::int64_t{100}));
}

// Each of its own kind: a diary note the week's voice diary, a flare note the flare task's.
TEST_F(StudyServerTasksTest, AVoiceNoteCompletesTheVoiceDiaryOfItsKindAndOfTheWeekItWasRecordedIn) {
  const json flare = data("GET", "/api/flareTask/task-list");
  ASSERT_EQ(flare[2]["taskName"], "Voice diary");
  const std::int64_t flareVoiceTask = flare[2]["taskId"];
  EXPECT_EQ(task(voiceTask).first, "current");

  data("POST", "/api/userVoiceDiary/qirUploadUserVoice", {{"title", "Morning itch"}});
  EXPECT_EQ(task(voiceTask), std::make_pair(std::string("completed"), std::int64_t{100}));
  EXPECT_EQ(task(flareVoiceTask, "/api/flareTask/task-list").first, "current");
  EXPECT_EQ(task(voiceTask + 100), std::make_pair(std::string("upcoming"), std::int64_t{0}))
      << "next week's diary waits for a note of its own";
  data("POST", "/api/flareTask/uploadUserFlareVoice", {{"title", "Night flare"}});
  EXPECT_EQ(task(flareVoiceTask, "/api/flareTask/task-list"), std::make_pair(std::string("completed"), std::int64_t{100}));
}

TEST_F(StudyServerTasksTest, ASurveyTakesOneBlankAndAnswersThatAnswerTheirQuestion) {
  const std::string blankRule = "No more than 1 question may be left blank to score this questionnaire.";
  EXPECT_EQ(poemStep("NONE", "").second["skipCount"], 0);
  const auto [status, second] = poemStep("TRUE", "");
  ASSERT_EQ(status, 200) << second;
  EXPECT_EQ(second["surveyQuestion"]["indexValue"], 2);
  EXPECT_EQ(second["skipCount"], 1);

  const struct {
    const char* what;
    std::string answer;
    std::string quesID;
    std::string reason;
  } refused[] = {
      {"a second blank", "", "", blankRule},
      {"words for a choice", "Yes", "", "Please choose one of the answers shown"},
      {"a choice of another question", "20101", "", "Please choose one of the answers shown"},
      {"a question of no survey", "20201", "999", "The question this answer names is not one of this questionnaire's."},
  };
  for (const auto& step : refused) {
    EXPECT_EQ(poemStep("TRUE", step.answer, step.quesID), std::make_pair(400, json(step.reason))) << step.what;
  }
  EXPECT_EQ(task(101).second, 12) << "only the blank is stored";

  // Back on the blank question, no other question is blank: it may stay so.
  EXPECT_EQ(poemStep("FALSE", "").second["skipCount"], 0);
  const std::vector<std::string> rest = {"", "20202", "20301,20302", "4", "5", "20603", "3", "Less dry"};
  json reply;
  for (const std::string& answer : rest) reply = poemStep("TRUE", answer).second;
  EXPECT_EQ(reply["message"], "Thank you, your answers are saved");
  EXPECT_EQ(task(101), std::make_pair(std::string("completed"), std::int64_t{100}));
}

// An answer the phone tells was emptied (its header): its question is stored blank, the earlier
// words gone, and it is the survey's one blank. Without the header an empty answer reads as the
// catalogue's survey screens send it, whatever member the body adds: a choice question they send
// empty when it was left as it was, so its stored answer stays; a checkbox question they send with
// the boxes ticked on screen, so an empty one has every box unticked. Previous with an emptied
// answer leaves it unanswered.
TEST_F(StudyServerTasksTest, AnEmptiedAnswerIsStoredBlankAndIsTheSurveysOneBlank) {
  const auto step = [this](const std::string& forward, const std::string& answer, bool emptied = false) {
    json body{{"surveyId", "101"}, {"forward", forward}, {"answer", answer}, {"answerDescription", answer}};
    httplib::Headers told;
    if (emptied) told.emplace(study_server::answerClearedHeader, "true");
    const auto reply = call("POST", "/api/qir/survey/answer-save", body, told);
    const json parsed = reply ? json::parse(reply->body, nullptr, false) : json();
    return std::make_pair(reply ? reply->status : 0, reply && reply->status == 200 ? parsed["data"] : parsed["error"]["message"]);
  };
  const auto stored = [this](int position) -> std::optional<std::string> {
    std::lock_guard guard(server->state().lock());
    const auto rows = server->state().database().query(
        "SELECT answer FROM answers WHERE questionnaire = 'survey' AND task_id = 101 AND position = ?1",
        {std::int64_t{position}});
    if (rows.empty()) return std::nullopt;
    return study_server::textOf(rows[0][0]);
  };
  for (const char* answer : {"20101", "20201", "20301"}) ASSERT_EQ(step("TRUE", answer).first, 200) << answer;
  ASSERT_EQ(step("FALSE", "4").second["surveyAnswer"]["answerChoice"], "20301");
  ASSERT_EQ(step("FALSE", "20301").second["surveyAnswer"]["answerChoice"], "20201");
  // Next on W2 with an empty answer alone, or with the emptying named in its body: W2 as it was.
  step("TRUE", "");
  EXPECT_EQ(stored(1), "20201");
  step("FALSE", "20301");
  ASSERT_TRUE(call("POST", "/api/qir/survey/answer-save",
                   {{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", ""}, {"answerCleared", "true"}}));
  EXPECT_EQ(stored(1), "20201");
  EXPECT_EQ(stored(2), "20301");

  // W3's box unticked, Next, told so or not: W3 is blank and counted so; shown blank on the way back.
  for (const bool told : {true, false}) {
    SCOPED_TRACE(told ? "told" : "not told");
    const auto [status, atW4] = step("TRUE", "", told);
    ASSERT_EQ(status, 200) << atW4;
    EXPECT_EQ(atW4["skipCount"], 1);
    EXPECT_EQ(stored(2), "");
    const json backAtW3 = step("FALSE", "4").second;
    EXPECT_EQ(backAtW3["surveyAnswer"]["answerChoice"], "");
    EXPECT_EQ(backAtW3["surveyQuestion"]["indexValue"], 3);
    if (told) {
      ASSERT_EQ(step("TRUE", "20301").first, 200);
      ASSERT_EQ(step("FALSE", "4").second["surveyAnswer"]["answerChoice"], "20301");
    }
  }

  // Previous from W3 shown blank, no box ticked: W3 is unanswered, as on screen.
  ASSERT_EQ(step("FALSE", "").second["surveyQuestion"]["indexValue"], 2);
  EXPECT_EQ(stored(2), std::nullopt);
  // W2 emptied is the one blank; W3 left blank as well is a second: refused in the rule's words.
  ASSERT_EQ(step("TRUE", "", true).first, 200);
  EXPECT_EQ(stored(1), "");
  EXPECT_EQ(step("TRUE", ""),
            std::make_pair(400, json("No more than 1 question may be left blank to score this questionnaire.")));
  EXPECT_EQ(stored(2), std::nullopt);
  ASSERT_EQ(step("TRUE", "20301").first, 200);
  ASSERT_EQ(step("FALSE", "4").first, 200);
  ASSERT_EQ(step("FALSE", "20301").second["surveyQuestion"]["indexValue"], 2);
  // W2 emptied, then Previous: W2 is unanswered, as on screen.
  const json atW1 = step("FALSE", "", true).second;
  EXPECT_EQ(atW1["surveyQuestion"]["indexValue"], 1);
  EXPECT_EQ(stored(1), std::nullopt);
  EXPECT_EQ(stored(2), "20301");
}

}  // namespace
}  // namespace study_server_test
