#include <gtest/gtest.h>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_encoder.h"
#include "src/network/records/add_side_effect_model.h"
#include "src/network/records/side_effects_model.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::DecodingError;
using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(AdverseEventRecordsTest, ReportAndFollowUpStepsDecode) {
  auto report = JSONDecoder::decode<AddSideEffectModel>(replyFixture("SaveSideEffectQuestionare"));
  ASSERT_TRUE(report.ok()) << report.error().debugDescription();
  ASSERT_TRUE(report.value().data);
  const DataSideEffect& step = *report.value().data;
  ASSERT_TRUE(step.adverseEventQuestions);
  EXPECT_EQ(step.adverseEventQuestions->questionType, "RADIO");
  EXPECT_EQ(step.adverseEventQuestions->indexValue, 3);
  EXPECT_FALSE(step.adverseEventAnswers);
  EXPECT_FALSE(step.eventFollowUpQuestions);
  ASSERT_EQ(step.choices->size(), 3u);
  EXPECT_EQ((*step.choices)[1].choice, "Moderate");
  EXPECT_EQ(step.adverseEventId, 1207);

  auto followUp = JSONDecoder::decode<AddSideEffectModel>(replyFixture("SaveSideEffectFollowupQuestionare"));
  ASSERT_TRUE(followUp.ok()) << followUp.error().debugDescription();
  const DataSideEffect& next = *followUp.value().data;
  ASSERT_TRUE(next.eventFollowUpQuestions && next.eventFollowUpAnswers);
  EXPECT_EQ(next.eventFollowUpAnswers->answerChoice, "3512");
  EXPECT_EQ(next.eventFollowUpAnswers->adverseEventId, 1207);
  EXPECT_EQ(next.eventFollowUpAnswers->taskTrueId, 66170);
}

TEST(AdverseEventRecordsTest, EmptyStepAndAbsentChoices) {
  auto empty = JSONDecoder::decode<AddSideEffectModel>(R"({"data": {}})");
  ASSERT_TRUE(empty.ok());
  const DataSideEffect& step = *empty.value().data;
  EXPECT_FALSE(step.choices || step.message || step.totalQuestions || step.adverseEventId || step.isLastQuestion);
  EXPECT_FALSE(JSONDecoder::decode<AddSideEffectModel>(R"({"data": {"choices": null}})").value().data->choices);
  EXPECT_TRUE(JSONDecoder::decode<AddSideEffectModel>(R"({"data": {"choices": []}})").value().data->choices);

  DataSideEffect written;
  written.totalQuestions = 3;
  EXPECT_EQ(platform::JSONEncoder::encode(written).dump(), R"({"totalQuestions":3})");
}

TEST(AdverseEventRecordsTest, BadStepsFailNamingThePath) {
  struct Case {
    const char* body;
    const char* path;
  };
  const Case cases[] = {
      {R"({"data": {"adverseEventQuestions": {"id": "301"}}})", "data.adverseEventQuestions.id"},
      {R"({"data": {"eventFollowUpQuestions": {"enabled": 1}}})", "data.eventFollowUpQuestions.enabled"},
      {R"({"data": {"adverseEventAnswers": {"createdDate": 1709200800000}}})", "data.adverseEventAnswers.createdDate"},
      {R"({"data": {"choices": [{"id": 1}, null]}})", "data.choices[1]"},
      {R"({"data": []})", "data"},
  };
  for (const Case& c : cases) {
    auto reply = JSONDecoder::decode<AddSideEffectModel>(c.body);
    ASSERT_FALSE(reply.ok()) << c.body;
    EXPECT_EQ(reply.error().codingPath(), c.path) << c.body;
  }
}

TEST(AdverseEventRecordsTest, EventList) {
  auto reply = JSONDecoder::decode<SideEffectsModel>(replyFixture("SideEffectsList"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const auto& events = *reply.value().data;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].adverseEventId, 1207);
  EXPECT_EQ(events[0].createdDate, 1709200800000);
  EXPECT_EQ(events[0].isResolved, "Ongoing");
  EXPECT_FALSE(events[2].isResolved);
  EXPECT_FALSE(events[2].date);

  EXPECT_TRUE(JSONDecoder::decode<SideEffectsModel>(R"({"data": []})").value().data->empty());
  auto quoted = JSONDecoder::decode<SideEffectsModel>(R"({"data": [{"adverseEventId": "1207"}]})");
  ASSERT_FALSE(quoted.ok());
  EXPECT_EQ(quoted.error().kind(), DecodingError::Kind::typeMismatch);
  EXPECT_EQ(quoted.error().codingPath(), "data[0].adverseEventId");
  EXPECT_FALSE(JSONDecoder::decode<SideEffectsModel>(R"({"data": [{"description": {}}]})").ok());
}

}  // namespace
}  // namespace app
