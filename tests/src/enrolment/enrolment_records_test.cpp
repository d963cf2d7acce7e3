/*
 * Decodes enrolment replies into their record types, from named fixtures and from short inline
 * bodies, and pins which members are required, which may be absent and which exact JSON key a
 * member reads. Several tests first decode good bodies, then hand a table of bad ones to
 * expectDecodeFailures, where the second string in a row is the coding path expected for the
 * failure. The tests share no state, so their order does not matter. A failed ASSERT ends its test
 * at once, which keeps the lines after it from reading a result that did not decode.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/coding/codable.h"
#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_encoder.h"
#include "src/network/records/approval_data_model.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/json_null.h"
#include "src/network/records/photo_submission_data_model.h"
#include "src/network/records/screen_ques_data_model.h"
#include "src/network/records/study_data_model.h"
#include "src/network/records/study_description_data_model.h"
#include "tests/support/decode_expectations.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(EnrolmentRecords, StudyListFixtureDecodesWithRenamedKeys) {
  auto decoded = JSONDecoder::decode<StudyDataModel>(replyFixture("FetchAllStudy"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  ASSERT_EQ(decoded.value().data.size(), 2u);
  const StudyListModel& first = decoded.value().data[0];
  EXPECT_EQ(first.userImageCount, 3);
  ASSERT_TRUE(first.study);
  EXPECT_TRUE(first.study->studyDefault);
  EXPECT_EQ(first.study->title, "Eczema Photo Tracking Study");
  EXPECT_EQ(first.study->studyStatus, "5");
  EXPECT_FALSE(first.study->studyDescription.empty());
}

TEST(EnrolmentRecords, StudyListEntriesMayLackStudyAndCountButOneBadStudyFailsAll) {
  // A null study and a missing userImageCount both come out as empty optionals, and the unknown
  // key other is ignored instead of failing the entry.
  auto decoded = JSONDecoder::decode<StudyDataModel>(R"({"data": [{"study": null, "other": 1}]})");
  ASSERT_TRUE(decoded.ok());
  EXPECT_FALSE(decoded.value().data[0].study);
  EXPECT_FALSE(decoded.value().data[0].userImageCount);
  EXPECT_TRUE(JSONDecoder::decode<StudyDataModel>(R"({"data": []})").value().data.empty());

  // Leaves out the enabled key only, so the path data[0].study.enabled expected below can come
  // from nothing but that gap.
  const char* complete = R"("default": false, "description": "d", "title": "t", "studyStatus": "0")";
  // The first piece must be a std::string, because two character pointers cannot be added. The
  // named result also keeps the buffer alive while the table below points into it through c_str().
  std::string withoutEnabled = std::string(R"({"data": [{"study": {)") + complete + "}}]}";
  // One bad entry fails the whole list, and the path gives its zero-based index. The quoted count
  // "0" is not converted to a number, although the same member may be left out.
  testing_support::expectDecodeFailures<StudyDataModel>({
      {R"({"data": [{"userImageCount": "0"}]})", "data[0].userImageCount"},
      {withoutEnabled.c_str(), "data[0].study.enabled"},
      {R"({"data": {}})", "data"},
  });
}

// Puts JSONNull behind an optional member under a named key, so the test can cover an absent key
// and also see that key in the coding path of an error.
struct StudyWeek {
  std::optional<JSONNull> studyWeek;
};
VELM_CODABLE(StudyWeek, (studyWeek, "studyWeek"));

TEST(EnrolmentRecords, JSONNullAcceptsOnlyNull) {
  EXPECT_FALSE(JSONDecoder::decode<StudyWeek>(R"({})").value().studyWeek);
  // An explicit null gives the same empty optional as an absent key, so the two cannot be told
  // apart after decoding.
  EXPECT_FALSE(JSONDecoder::decode<StudyWeek>(R"({"studyWeek": null})").value().studyWeek);
  // Being optional excuses a missing or null value, not one of another type: a number, a string
  // and an object are each refused.
  for (const char* body : {R"({"studyWeek": 3})", R"({"studyWeek": "3"})", R"({"studyWeek": {}})"}) {
    auto decoded = JSONDecoder::decode<StudyWeek>(body);
    ASSERT_FALSE(decoded.ok()) << body;
    EXPECT_EQ(decoded.error().codingPath(), "studyWeek");
    EXPECT_NE(decoded.error().debugDescription().find("Wrong type for JSONNull"), std::string::npos);
  }
  // A required JSONNull is satisfied by null, and is written back as null.
  EXPECT_TRUE(JSONDecoder::decode<JSONNull>("null").ok());
  EXPECT_TRUE(platform::JSONEncoder::encode(JSONNull{}).is_null());
  EXPECT_EQ(JSONNull{}, JSONNull{});
  // All JSONNull values compare equal, so they must also hash alike. The expected value is
  // whatever the standard library gives for the int 0.
  EXPECT_EQ(std::hash<JSONNull>{}(JSONNull{}), std::hash<int>{}(0));
}

TEST(EnrolmentRecords, ScreeningStepFixtureDecodesWithRenamedKeysAndUnpickedChoices) {
  auto decoded = JSONDecoder::decode<ScreenQuesDataModel>(replyFixture("FetchAllQuest"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  const QuesDataClass& step = decoded.value().data;
  ASSERT_TRUE(step.screeningQuestions);
  EXPECT_EQ(step.screeningQuestions->screeningQuestionsDescription, "Have you been diagnosed with eczema by a doctor?");
  EXPECT_EQ(step.screeningQuestions->studyID, 1);
  ASSERT_TRUE(step.screeningAnswers);
  EXPECT_EQ(step.screeningAnswers->answeredByID, 1187);
  EXPECT_EQ(step.screeningAnswers->questionID, 12);
  // An empty string in the reply is a present value. Comparing the optional with "" would fail if
  // the member were absent, which EXPECT_FALSE on the optional could not show.
  EXPECT_EQ(step.screeningAnswers->answerDescription, "");
  ASSERT_EQ(step.choices->size(), 2u);
  EXPECT_EQ((*step.choices)[1].choice, "No");
  EXPECT_EQ((*step.choices)[1].questionID, 12);
  EXPECT_EQ(step.totalQuestions, 8);
  // Compares the optional itself with false, so an absent isLastQuestion fails here too.
  // EXPECT_FALSE(step.isLastQuestion) would test presence instead and fail on a stored false.
  EXPECT_EQ(step.isLastQuestion, false);
  EXPECT_FALSE(step.message);
}

TEST(EnrolmentRecords, ScreeningStepKeepsAbsentApartFromEmptyAndIgnoresLookalikeKeys) {
  // The data object must be there, but it may be empty: choices is then an empty optional, not an
  // empty list.
  auto empty = JSONDecoder::decode<ScreenQuesDataModel>(R"({"data": {}})");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty.value().data.choices);
  EXPECT_FALSE(empty.value().data.isLastQuestion);

  // The keys isSelected, questionID, screeningQuestionsDescription and studyID are spelled like
  // the C++ members, not like the keys the decoder reads. They are skipped as unknown, so the
  // members stay empty although values were sent. The empty message, under its real key, is kept.
  auto decoded = JSONDecoder::decode<ScreenQuesDataModel>(R"({"data": {
      "choices": [{"id": 1, "isSelected": true, "questionID": 4}],
      "screeningQuestions": {"screeningQuestionsDescription": "x", "studyID": 2},
      "message": ""}})");
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  const QuesDataClass& step = decoded.value().data;
  ASSERT_EQ(step.choices->size(), 1u);
  EXPECT_FALSE((*step.choices)[0].isSelected);
  EXPECT_FALSE((*step.choices)[0].questionID);
  EXPECT_FALSE(step.screeningQuestions->screeningQuestionsDescription);
  EXPECT_FALSE(step.screeningQuestions->studyID);
  EXPECT_EQ(step.message, "");

  // Values are not coerced: "10" is no integer, 1 is no boolean and 1.5 is not cut to 1. A null
  // inside the choices list fails at its index, and an error envelope without data fails on the
  // missing data.
  testing_support::expectDecodeFailures<ScreenQuesDataModel>({
      {R"({"data": {"totalQuestions": "10"}})", "data.totalQuestions"},
      {R"({"data": {"isDisqualified": 1}})", "data.isDisqualified"},
      {R"({"data": {"choices": [{"id": 1}, null]}})", "data.choices[1]"},
      {R"({"data": {"screeningAnswers": {"answeredById": 1.5}}})", "data.screeningAnswers.answeredById"},
      {R"({"error": {"code": 1, "message": "m"}})", "data"},
  });
}

TEST(EnrolmentRecords, BodyPartListFixtureAndOptionalMembers) {
  auto decoded = JSONDecoder::decode<PhotoSubmissionDataModel>(replyFixture("GetBodyPartList"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  ASSERT_TRUE(decoded.value().data);
  EXPECT_EQ(decoded.value().data->totalCount, 1);
  ASSERT_EQ(decoded.value().data->list->size(), 6u);
  EXPECT_EQ(decoded.value().data->list->back().name, "Special Areas of Interest");
  EXPECT_EQ((*decoded.value().data->list)[3].type, "BACK");

  auto sparse = JSONDecoder::decode<PhotoSubmissionDataModel>(R"({"data": {"list": [{"id": 7}], "more": true}})");
  ASSERT_TRUE(sparse.ok());
  const List& area = sparse.value().data->list->front();
  EXPECT_EQ(area.id, 7);
  // The operands are optionals, so this tests presence, and one assertion fails if any of the four
  // holds a value.
  EXPECT_FALSE(area.name || area.count || area.description || area.type);
  EXPECT_FALSE(sparse.value().data->totalCount);
  // Here data itself is optional, so an empty object decodes, unlike the screening and approval
  // replies.
  EXPECT_FALSE(JSONDecoder::decode<PhotoSubmissionDataModel>(R"({})").value().data);

  testing_support::expectDecodeFailures<PhotoSubmissionDataModel>({{R"({"data": {"totalCount": "2"}})", "data.totalCount"}});
}

TEST(EnrolmentRecords, SaveReplyFixturesDecodeAndBothMembersAreRequired) {
  // These replies share one record type. The name is streamed into the checks because the loop
  // would otherwise hide which fixture failed.
  for (const char* name : {"SentConsentForm", "SavePartImage", "SaveAffectedImage", "SaveAffectedImgToPhotoGallery",
                           "SaveSurveyImage", "SaveFlareSurveyImage", "WithdrawalAccount"}) {
    auto decoded = JSONDecoder::decode<ConsentDataModel>(replyFixture(name));
    ASSERT_TRUE(decoded.ok()) << name << ": " << decoded.error().debugDescription();
    EXPECT_TRUE(decoded.value().data.isSuccess) << name;
    EXPECT_FALSE(decoded.value().data.responseMessage.empty()) << name;
  }
  // An error object beside data does not stop the decode, so success here does not prove that the
  // reply carried no error. An empty responseMessage still meets the requirement.
  auto both = JSONDecoder::decode<ConsentDataModel>(
      R"({"data": {"isSuccess": true, "responseMessage": ""}, "error": {"code": 1, "message": "m"}})");
  ASSERT_TRUE(both.ok());
  EXPECT_EQ(both.value().data.responseMessage, "");

  // A required string is met by neither a missing key nor null; both report the same path.
  testing_support::expectDecodeFailures<ConsentDataModel>({
      {R"({"data": {"isSuccess": true}})", "data.responseMessage"},
      {R"({"data": {"isSuccess": true, "responseMessage": null}})", "data.responseMessage"},
      {R"({"data": {"isSuccess": 1, "responseMessage": "ok"}})", "data.isSuccess"},
  });
}

TEST(EnrolmentRecords, ApprovalFixtureAndRules) {
  auto decoded = JSONDecoder::decode<ApprovalDataModel>(replyFixture("GetApproval"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  EXPECT_EQ(decoded.value().data.status, "ENROLLED");
  EXPECT_EQ(decoded.value().data.isSuccess, true);

  // A null status reads as absent, and isSuccess may be left out as well.
  auto empty = JSONDecoder::decode<ApprovalDataModel>(R"({"data": {"status": null}})");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty.value().data.status);

  // An empty list is not taken for an empty data object, and the text "true" is not taken for a
  // boolean.
  testing_support::expectDecodeFailures<ApprovalDataModel>({
      {R"({"data": {"status": 2}})", "data.status"},
      {R"({"data": {"isSuccess": "true"}})", "data.isSuccess"},
      {R"({"data": []})", "data"},
  });
}

TEST(EnrolmentRecords, ConsentDocumentFixtureAndRules) {
  auto decoded = JSONDecoder::decode<StudyDescriptionDataModel>(replyFixture("GetConsent"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  const StudyDescriptionModel& document = decoded.value().data;
  EXPECT_EQ(document.consentType, "CONSENT_FORM");
  EXPECT_NE(document.content->find("<h2>Study Consent</h2>"), std::string::npos);
  ASSERT_EQ(document.sections->size(), 1u);
  EXPECT_EQ(document.sections->front().consentFormID, 3);

  // The key consentFormID copies the member's spelling, not the JSON key, so the section decodes
  // with that member empty.
  auto lookalike = JSONDecoder::decode<StudyDescriptionDataModel>(R"({"data": {"sections": [{"consentFormID": 3}]}})");
  ASSERT_TRUE(lookalike.ok());
  EXPECT_FALSE(lookalike.value().data.sections->front().consentFormID);

  // Unlike the body part reply, this one needs data, so null fails there. The last row shows the
  // path reaching through the list index to the member.
  testing_support::expectDecodeFailures<StudyDescriptionDataModel>({
      {R"({"data": null})", "data"},
      {R"({"data": {"content": 5}})", "data.content"},
      {R"({"data": {"sections": {}}})", "data.sections"},
      {R"({"data": {"sections": [{"id": "31"}]}})", "data.sections[0].id"},
  });
}

}  // namespace
}  // namespace app
