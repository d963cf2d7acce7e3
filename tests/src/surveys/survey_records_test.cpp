#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_encoder.h"
#include "src/network/records/eczema_survey_data_model.h"
#include "src/network/records/survey_data_model.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::DecodingError;
using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(SurveyRecordsTest, StepFixturesDecodeWithQuestionAnswerAndChoices) {
  auto step = JSONDecoder::decode<SurveyDataModel>(replyFixture("SaveSurvey"));
  ASSERT_TRUE(step.ok()) << step.error().debugDescription();
  const SurveyDataClass& data = step.value().data;
  ASSERT_TRUE(data.surveyQuestion);
  EXPECT_EQ(data.surveyQuestion->id, 412);
  EXPECT_EQ(data.surveyQuestion->questionType, "RADIO");
  EXPECT_EQ(data.surveyQuestion->surveyID, 21);
  EXPECT_TRUE(data.surveyQuestion->surveyQuestionDescription->starts_with("Over the last week"));
  ASSERT_TRUE(data.surveyAnswer);
  EXPECT_EQ(data.surveyAnswer->answerChoice, "1873");
  EXPECT_EQ(data.surveyAnswer->answeredByID, 5307);
  EXPECT_EQ(data.surveyAnswer->taskTrueID, 66140);
  ASSERT_TRUE(data.choices);
  ASSERT_EQ(data.choices->size(), 5u);
  EXPECT_EQ((*data.choices)[2].choice, "3-4 days");
  EXPECT_EQ((*data.choices)[2].questionID, 412);
  EXPECT_EQ(data.totalQuestions, 7);

  auto flare = JSONDecoder::decode<SurveyDataModel>(replyFixture("SaveFlareSurvey"));
  ASSERT_TRUE(flare.ok()) << flare.error().debugDescription();
  EXPECT_FALSE(flare.value().data.surveyAnswer);
  ASSERT_TRUE(flare.value().data.choices);
  EXPECT_TRUE(flare.value().data.choices->empty());
  EXPECT_FALSE(flare.value().data.message);
}

TEST(SurveyRecordsTest, EmptyStepHasEveryMemberAbsent) {
  auto step = JSONDecoder::decode<SurveyDataModel>(R"({"data": {}})");
  ASSERT_TRUE(step.ok());
  const SurveyDataClass& data = step.value().data;
  EXPECT_FALSE(data.surveyQuestion || data.surveyAnswer || data.choices || data.isLastQuestion || data.message ||
               data.information || data.isDisqualified || data.totalQuestions || data.skipCount);

  auto partly = JSONDecoder::decode<SurveyDataModel>(R"({"data": {"totalQuestions": null, "skipCount": 2}})");
  ASSERT_TRUE(partly.ok());
  EXPECT_FALSE(partly.value().data.totalQuestions);
  EXPECT_EQ(partly.value().data.skipCount, 2);
}

TEST(SurveyRecordsTest, OnlyTheRenamedKeysFillTheirFields) {
  auto step = JSONDecoder::decode<SurveyDataModel>(R"({"data": {
      "surveyQuestion": {"surveyQuestionDescription": "ignored", "surveyID": 9},
      "surveyAnswer": {"answeredByID": 1, "questionId": 412, "taskTrueId": 3},
      "choices": [{"id": 1, "choice": "Yes", "isSelected": true}]}})");
  ASSERT_TRUE(step.ok()) << step.error().debugDescription();
  const SurveyDataClass& data = step.value().data;
  EXPECT_FALSE(data.surveyQuestion->surveyQuestionDescription);
  EXPECT_FALSE(data.surveyQuestion->surveyID);
  EXPECT_FALSE(data.surveyAnswer->answeredByID);
  EXPECT_EQ(data.surveyAnswer->questionID, 412);
  EXPECT_EQ(data.surveyAnswer->taskTrueID, 3);
  EXPECT_FALSE((*data.choices)[0].isSelected);
}

TEST(SurveyRecordsTest, BadStepsFailNamingThePath) {
  struct Case {
    const char* body;
    DecodingError::Kind kind;
    const char* path;
  };
  const Case cases[] = {
      {R"({"status": 1})", DecodingError::Kind::keyNotFound, "data"},
      {R"({"data": null})", DecodingError::Kind::valueNotFound, "data"},
      {R"({"data": {"totalQuestions": "10"}})", DecodingError::Kind::typeMismatch, "data.totalQuestions"},
      {R"({"data": {"isLastQuestion": 1}})", DecodingError::Kind::typeMismatch, "data.isLastQuestion"},
      {R"({"data": {"surveyQuestion": {"indexValue": 2.5}}})", DecodingError::Kind::dataCorrupted,
       "data.surveyQuestion.indexValue"},
      {R"({"data": {"choices": [{"id": 1}, {"id": "2"}]}})", DecodingError::Kind::typeMismatch, "data.choices[1].id"},
      {R"({"data": {"choices": [null]}})", DecodingError::Kind::valueNotFound, "data.choices[0]"},
  };
  for (const Case& c : cases) {
    auto step = JSONDecoder::decode<SurveyDataModel>(c.body);
    ASSERT_FALSE(step.ok()) << c.body;
    EXPECT_EQ(step.error().kind(), c.kind) << c.body;
    EXPECT_EQ(step.error().codingPath(), c.path) << c.body;
  }
}

TEST(SurveyRecordsTest, ListFixtureDecodesTheReducedTaskView) {
  auto reply = JSONDecoder::decode<EczemaSurveyDataModel>(replyFixture("GetSurveyList"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  ASSERT_TRUE(reply.value().data.list);
  const auto& list = *reply.value().data.list;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].surveyTrueID, 66140);
  EXPECT_EQ(list[0].surveyName, "POEM Survey");
  EXPECT_EQ(list[0].surveyStatus, "current");
  EXPECT_EQ(list[0].taskType, "survey");
  EXPECT_EQ(list[0].surveyPercentage, 40);
  EXPECT_EQ(list[1].surveyStatus, "Yet to Start");
  EXPECT_FALSE(list[2].surveyPercentage);
}

TEST(SurveyRecordsTest, ListEntriesReadOnlyTheTaskKeys) {
  auto entry = JSONDecoder::decode<EczemaSurveyDataModel>(
      R"({"data": {"list": [{"surveyTrueID": 1, "surveyName": "x", "surveyStatus": "current",)"
      R"( "taskPercentage": 5}]}})");
  ASSERT_TRUE(entry.ok());
  const SurveyList& task = (*entry.value().data.list)[0];
  EXPECT_FALSE(task.surveyTrueID || task.surveyName || task.surveyStatus || task.surveyPercentage);

  auto noList = JSONDecoder::decode<EczemaSurveyDataModel>(R"({"data": {}})");
  ASSERT_TRUE(noList.ok());
  EXPECT_FALSE(noList.value().data.list);

  auto quoted = JSONDecoder::decode<EczemaSurveyDataModel>(R"({"data": {"list": [{"taskId": 1}, {"taskId": "12"}]}})");
  ASSERT_FALSE(quoted.ok());
  EXPECT_EQ(quoted.error().codingPath(), "data.list[1].taskId");

  auto objectList = JSONDecoder::decode<EczemaSurveyDataModel>(R"({"data": {"list": {}}})");
  ASSERT_FALSE(objectList.ok());
  EXPECT_EQ(objectList.error().codingPath(), "data.list");
}

TEST(SurveyRecordsTest, ListEntriesAreWrittenInTheirKeyOrder) {
  SurveyList task;
  task.surveyTrueID = 12;
  task.surveyName = "Itch Survey";
  task.startDate = "2024-03-11T00:00:00.000+0000";
  task.surveyStatus = "current";
  task.taskType = "survey";
  EXPECT_EQ(platform::JSONEncoder::encode(task).dump(),
            R"({"taskId":12,"taskName":"Itch Survey","taskStatus":"current",)"
            R"("startDate":"2024-03-11T00:00:00.000+0000","taskType":"survey"})");
}

}  // namespace
}  // namespace app
