/*
 * Decodes questionnaire step replies into the medical history and medication records, and encodes
 * records back, to pin down how the JSON and the fields correspond. Whole replies from fixtures
 * come first in both groups; short inline JSON then isolates one rule at a time. Decoding tells a
 * missing or null member from an empty one, ignores keys the records do not name, and reports a
 * bad member by its path and kind. Encoding writes present members in a fixed key order and leaves
 * out the rest. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_encoder.h"
#include "src/network/records/med_history_survey_data_model.h"
#include "src/network/records/medication_survey_data_model.h"
#include "tests/support/decode_expectations.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::DecodingError;
using platform::JSONDecoder;
using platform::JSONEncoder;
using testing_support::replyFixture;

// The ASSERT lines guard the dereferences after them: an optional that came back empty ends the
// test there instead of being read through.
TEST(MedHistoryRecordsTest, FixtureDecodesTheStep) {
  auto reply = JSONDecoder::decode<MedHistorySurveyDataModel>(replyFixture("FetchMedHistoryQuesKestrin"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const MedHistorySurveyModel& step = reply.value().data;
  ASSERT_TRUE(step.medicalHistoryQuestions);
  EXPECT_EQ(step.medicalHistoryQuestions->id, 14);
  EXPECT_EQ(step.medicalHistoryQuestions->questionType, "CHECKBOX");
  EXPECT_EQ(step.medicalHistoryQuestions->studyID, 3);
  EXPECT_TRUE(step.medicalHistoryQuestions->medicalHistoryQuestionsDescription);
  ASSERT_TRUE(step.medicalHistoryAnswers);
  EXPECT_EQ(step.medicalHistoryAnswers->answerChoice, "91,96");
  // The typed texts arrive as a JSON object written inside a string, and the record keeps that
  // string as it is. Taking it apart is left to storedOtherTexts.
  EXPECT_EQ(step.medicalHistoryAnswers->choiceDescription, R"({"96":"Hay fever"})");
  EXPECT_EQ(step.medicalHistoryAnswers->metadataId, 812);
  EXPECT_EQ(step.medicalHistoryAnswers->answeredByID, 5307);
  ASSERT_TRUE(step.choices);
  ASSERT_EQ(step.choices->size(), 4u);
  // Comparing with false needs a value that is present and false, while EXPECT_FALSE on choice 2
  // needs no value at all. The two forms are not interchangeable here.
  EXPECT_EQ((*step.choices)[0].freeText, false);
  EXPECT_FALSE((*step.choices)[2].freeText);
  EXPECT_EQ((*step.choices)[3].freeText, true);
  EXPECT_EQ(step.totalQuestions, 18);
}

// An absent member and a null one both leave the optional empty; an empty array does not.
TEST(MedHistoryRecordsTest, AbsentNullAndEmptyDiffer) {
  auto empty = JSONDecoder::decode<MedHistorySurveyDataModel>(R"({"data": {}})");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty.value().data.choices);
  EXPECT_FALSE(empty.value().data.medicalHistoryQuestions);

  auto nulls = JSONDecoder::decode<MedHistorySurveyDataModel>(
      R"({"data": {"choices": null, "medicalHistoryAnswers": null}})");
  ASSERT_TRUE(nulls.ok());
  EXPECT_FALSE(nulls.value().data.choices);
  EXPECT_FALSE(nulls.value().data.medicalHistoryAnswers);

  // The optional is engaged and holds a vector of size 0, so code that asks only whether choices
  // is there takes this reply for one with choices.
  auto none = JSONDecoder::decode<MedHistorySurveyDataModel>(R"({"data": {"choices": []}})");
  ASSERT_TRUE(none.ok());
  ASSERT_TRUE(none.value().data.choices);
  EXPECT_TRUE(none.value().data.choices->empty());
}

// The selection is local state of the screen. The reply says isSelected is true and the decoded
// choice still has it off; set by hand, it is missing from the encoded text.
TEST(MedHistoryRecordsTest, ChoiceSelectionIsNeverReadNorWritten) {
  auto reply = JSONDecoder::decode<MedHistorySurveyDataModel>(
      R"({"data": {"choices": [{"id": 4, "freeText": true, "isSelected": true, "questionID": 7, "studyId": 3}]}})");
  ASSERT_TRUE(reply.ok());
  MedHistoryChoice choice = (*reply.value().data.choices)[0];
  EXPECT_EQ(choice.id, 4);
  EXPECT_EQ(choice.freeText, true);
  EXPECT_FALSE(choice.isSelected);
  // The reply carries questionID 7 under this very spelling, yet the field stays empty, so the
  // name of the field is not the key it is read from.
  EXPECT_FALSE(choice.questionID);

  choice.isSelected = true;
  choice.createdBy = "admin";
  // "freeText" is the seventh key although it is the last field.
  EXPECT_EQ(JSONEncoder::encode(choice).dump(), R"({"createdBy":"admin","id":4,"freeText":true,"studyId":3})");
}

// Each row holds the JSON, the path the error must name and its kind. A missing key, a null, a
// wrong type and a number that does not fit are four different kinds: "18" is a typeMismatch for
// an integer, while 1.5 is a number but not a whole one and gives dataCorrupted.
TEST(MedHistoryRecordsTest, BadStepsFailNamingThePath) {
  testing_support::expectDecodeFailures<MedHistorySurveyDataModel>({
      {R"({"error": {"code": 1, "message": "x"}})", "data", DecodingError::Kind::keyNotFound},
      {R"({"data": {"totalQuestions": "18"}})", "data.totalQuestions", DecodingError::Kind::typeMismatch},
      {R"({"data": {"totalQuestions": 1.5}})", "data.totalQuestions", DecodingError::Kind::dataCorrupted},
      {R"({"data": {"isLastQuestion": 0}})", "data.isLastQuestion", DecodingError::Kind::typeMismatch},
      {R"({"data": {"medicalHistoryQuestions": {"enabled": "true"}}})", "data.medicalHistoryQuestions.enabled",
       DecodingError::Kind::typeMismatch},
      {R"({"data": {"medicalHistoryAnswers": {"answerChoice": 91}}})", "data.medicalHistoryAnswers.answerChoice",
       DecodingError::Kind::typeMismatch},
      {R"({"data": {"medicalHistoryAnswers": []}})", "data.medicalHistoryAnswers", DecodingError::Kind::typeMismatch},
      {R"({"data": {"choices": [{}, null]}})", "data.choices[1]", DecodingError::Kind::valueNotFound},
      // The first bad member in key order is the one named.
      {R"({"data": {"totalQuestions": "x", "choices": {}}})", "data.choices", DecodingError::Kind::typeMismatch},
  });
}

TEST(MedicationStepRecordsTest, FixturesDecodeTheStep) {
  auto reply = JSONDecoder::decode<MedicationSurveyDataModel>(replyFixture("FetchAllMedQuest"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const MedicationSurveyModel& step = reply.value().data;
  ASSERT_TRUE(step.medicationQuestions);
  EXPECT_EQ(step.medicationQuestions->questionType, "DICHOTOMOUS");
  EXPECT_EQ(step.medicationQuestions->previousEnbaled, true);
  EXPECT_EQ(step.medicationQuestions->indexValue, 2);
  ASSERT_TRUE(step.medicationAnswers);
  EXPECT_EQ(step.medicationAnswers->answerChoice, "611");
  EXPECT_EQ(step.medicationAnswers->taskTrueID, 66143);
  ASSERT_EQ(step.choices->size(), 2u);
  EXPECT_EQ((*step.choices)[1].choice, "No");
  EXPECT_EQ(step.medicationID, 2210);
  EXPECT_EQ(step.taskId, 66143);
  // Zero is a value that was sent, not the mark of an absent member.
  EXPECT_EQ(step.supplementId, 0);

  auto search = JSONDecoder::decode<MedicationSurveyDataModel>(replyFixture("FetchAllNewMedQuest"));
  ASSERT_TRUE(search.ok()) << search.error().debugDescription();
  // A search step nobody has answered carries no medicationAnswers, which is a successful decode
  // and not an error.
  EXPECT_FALSE(search.value().data.medicationAnswers);
  EXPECT_EQ(search.value().data.medicationQuestions->questionType, "SEARCH");

  auto flare = JSONDecoder::decode<MedicationSurveyDataModel>(replyFixture("FetchFlareAllMedQuest"));
  ASSERT_TRUE(flare.ok()) << flare.error().debugDescription();
  EXPECT_EQ(flare.value().data.isLastQuestion, true);
  EXPECT_FALSE(flare.value().data.message->empty());
}

// Spelling decides: taskTrueId gives 3 while taskTrueID with 2 is passed over, and medicationID
// and previousEnabled fill nothing. The error object beside them does not make the decode fail.
TEST(MedicationStepRecordsTest, OnlyTheWireKeysAreRead) {
  auto reply = JSONDecoder::decode<MedicationSurveyDataModel>(R"({"data": {
      "medicationID": 5, "error": {"code": 1},
      "medicationQuestions": {"previousEnabled": true, "description": "Q"},
      "medicationAnswers": {"taskTrueID": 2, "taskTrueId": 3},
      "choices": [{"id": 1, "freeText": true, "isSelected": true}]}})");
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const MedicationSurveyModel& step = reply.value().data;
  EXPECT_FALSE(step.medicationID);
  EXPECT_FALSE(step.medicationQuestions->previousEnbaled);
  EXPECT_EQ(step.medicationQuestions->medicationQuestionsDescription, "Q");
  EXPECT_EQ(step.medicationAnswers->taskTrueID, 3);
  EXPECT_FALSE((*step.choices)[0].isSelected);
}

// A null where the record needs an object is valueNotFound, and an element of a list is named with
// its index, as in data.choices[0].id.
TEST(MedicationStepRecordsTest, BadStepsFailNamingThePath) {
  testing_support::expectDecodeFailures<MedicationSurveyDataModel>({
      {R"({"data": null})", "data", DecodingError::Kind::valueNotFound},
      {R"({"data": {"taskId": "12"}})", "data.taskId", DecodingError::Kind::typeMismatch},
      {R"({"data": {"isLastQuestion": 1}})", "data.isLastQuestion", DecodingError::Kind::typeMismatch},
      {R"({"data": {"medicationAnswers": []}})", "data.medicationAnswers", DecodingError::Kind::typeMismatch},
      {R"({"data": {"choices": [{"id": "3"}]}})", "data.choices[0].id", DecodingError::Kind::typeMismatch},
      // "taskId" comes before "message" in key order.
      {R"({"data": {"message": 4, "taskId": true}})", "data.taskId", DecodingError::Kind::typeMismatch},
  });
}

// The fields are set in the order supplementId, taskId, medicationID and come out as medicationId,
// taskId, choices, supplementId, so the order of assignment has no effect on the text.
TEST(MedicationStepRecordsTest, WritingFollowsKeyOrderAndLeavesOutAbsentMembers) {
  auto reply = JSONDecoder::decode<MedicationSurveyDataModel>(R"({"data": {"message": "Done"}})");
  ASSERT_TRUE(reply.ok());
  EXPECT_EQ(JSONEncoder::encode(reply.value()).dump(), R"({"data":{"message":"Done"}})");

  MedicationSurveyModel step;
  step.supplementId = 4;
  step.taskId = 2;
  step.medicationID = 1;
  MedicineChoice choice;
  choice.id = 7;
  // Set to show that it is dropped: the choice is written as its id alone.
  choice.isSelected = true;
  step.choices = std::vector<MedicineChoice>{choice};
  EXPECT_EQ(JSONEncoder::encode(step).dump(),
            R"({"medicationId":1,"taskId":2,"choices":[{"id":7}],"supplementId":4})");
}

}  // namespace
}  // namespace app
