/*
 * Decodes photograph and head-area replies, from stored fixtures and from inline JSON, and checks
 * which values reach the records. Successful replies are compared field by field, with an absent
 * value kept apart from an empty list. Broken replies go through expectDecodeFailures, which pairs
 * each text with the path where decoding must stop. The last test sends the same estimate id
 * through both reply types, because they accept different JSON types for it.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_encoder.h"
#include "src/network/records/head_area_estimation_data_model.h"
#include "src/network/records/photograph_data_model.h"
#include "tests/support/decode_expectations.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(PhotographRecords, PhotographFixturesDecodeEverySection) {
  auto decoded = JSONDecoder::decode<PhotographDataModel>(replyFixture("AllBodyImages"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  const PhotographModel& model = decoded.value().data;
  // Optional is the app's photo record here, not std::optional. The reference points into decoded,
  // which therefore has to outlive it.
  const Optional& front = model.fullBody->frontOfYourBody->front();
  EXPECT_EQ(front.id, 9002);
  EXPECT_EQ(front.userID, 1187);
  EXPECT_EQ(front.studyID, 1);
  EXPECT_EQ(front.optionalDescription, "frontOfYourBody");
  EXPECT_EQ(front.imageURL, "https://api.example.org/images/1187_frontOfYourBody_9002.jpg");
  EXPECT_EQ(front.filename, std::vector<std::string>{"1187_frontOfYourBody_9002.jpg"});
  // The fixture covers three states of a view: a list with one record, a list that is present but
  // empty, and no list at all, which leaves the optional unset.
  EXPECT_EQ(model.upperBody->leftSideofYourUpperBody->size(), 1u);
  EXPECT_TRUE(model.upperBody->backOfUpperBody->empty());
  EXPECT_FALSE(model.lowerBody->frontOfYourLowerBody);
  EXPECT_FALSE(model.headAndNeck->backOfHeadAndNeck);
  EXPECT_EQ(model.standardizedCloseUp->part1->size(), 1u);
  EXPECT_EQ(model.estimation->rangeMaxVal, "3");
  EXPECT_EQ(model.estimation->selfEstimationIdText(), "215");
  EXPECT_EQ(model.dataOptional->front().name, "Optional");

  auto flare = JSONDecoder::decode<PhotographDataModel>(replyFixture("AllFlareBodyImages"));
  // The flare reply uses the same record type but has neither of these two sections, so code
  // reading it must check them before use.
  ASSERT_TRUE(flare.ok()) << flare.error().debugDescription();
  EXPECT_FALSE(flare.value().data.lowerBody);
  EXPECT_FALSE(flare.value().data.standardizedCloseUp);
}

TEST(PhotographRecords, AbsentStaysApartFromEmptyAndLookalikeKeysAreIgnored) {
  auto empty = JSONDecoder::decode<PhotographDataModel>(R"({"data": {}})");
  ASSERT_TRUE(empty.ok());
  const PhotographModel& nothing = empty.value().data;
  EXPECT_FALSE(nothing.fullBody || nothing.upperBody || nothing.lowerBody || nothing.headAndNeck ||
               nothing.standardizedCloseUp || nothing.estimation || nothing.dataOptional);

  // Keys must match exactly, and they are not always spelled like the members. The two upper-body
  // keys and the photo's "imageURL" look right but fill nothing, and unknown keys such as
  // "extraSection" do no harm. An explicit null section reads as absent.
  auto decoded = JSONDecoder::decode<PhotographDataModel>(R"({"data": {
      "fullBody": {"leftSideOfYourBody": []},
      "upperBody": {"leftSideOfYourUpperBody": [], "backOfYourUpperBody": []},
      "optional": null,
      "extraSection": {},
      "headAndNeck": {"frontOfHeadAndNeck": [{"optionalDescription": "x", "imageURL": "y", "extra": 1}]}}})");
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  const PhotographModel& model = decoded.value().data;
  ASSERT_TRUE(model.fullBody->leftSideOfYourBody);
  EXPECT_TRUE(model.fullBody->leftSideOfYourBody->empty());
  EXPECT_FALSE(model.fullBody->frontOfYourBody);
  EXPECT_FALSE(model.upperBody->leftSideofYourUpperBody);
  EXPECT_FALSE(model.upperBody->backOfUpperBody);
  EXPECT_FALSE(model.dataOptional);
  const Optional& photo = model.headAndNeck->frontOfHeadAndNeck->front();
  EXPECT_FALSE(photo.optionalDescription);
  EXPECT_FALSE(photo.imageURL);

  // Null is accepted for an optional section but not for "data" itself or for an entry inside a
  // file name list. Paths count list entries from zero, so the null after "a.jpg" is reported at
  // filename[1].
  testing_support::expectDecodeFailures<PhotographDataModel>({
      {R"({"data": null})", "data"},
      {R"({"data": {"optional": [{"week": "6"}]}})", "data.optional[0].week"},
      {R"({"data": {"fullBody": {"backOfYourBody": [{"id": "1"}]}}})", "data.fullBody.backOfYourBody[0].id"},
      {R"({"data": {"standardizedCloseUp": {"part3": [{"filename": ["a.jpg", null]}]}}})",
       "data.standardizedCloseUp.part3[0].filename[1]"},
      {R"({"data": {"estimation": {"rangeMaxVal": 3}}})", "data.estimation.rangeMaxVal"},
      {R"({"data": {"estimation": {"month": 1.5}}})", "data.estimation.month"},
  });
}

TEST(PhotographRecords, HeadAreaEstimationFixtureAndRules) {
  auto decoded = JSONDecoder::decode<HeadAreaEstimationDataModel>(replyFixture("SaveEstimationArea"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
  const HeadEstimationAreaModel& record = decoded.value().data;
  EXPECT_EQ(record.selfEstimationID, 215);
  EXPECT_EQ(record.patientID, 1187);
  EXPECT_EQ(record.studyID, 1);
  EXPECT_EQ(record.rangeMaxVal, "3");
  EXPECT_EQ(record.month, 2);
  EXPECT_EQ(record.createdBy, "sam.rivera@example.org");

  // The key read is "selfEstimationId"; the member's own spelling with a capital D is ignored, so
  // the reply decodes with the id unset.
  auto empty = JSONDecoder::decode<HeadAreaEstimationDataModel>(R"({"data": {"selfEstimationID": 4}})");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty.value().data.selfEstimationID);

  // Values are not converted between types: a number does not become text, nor does "1187" become
  // a number. One wrong field fails the whole reply.
  testing_support::expectDecodeFailures<HeadAreaEstimationDataModel>({
      {R"({"data": {"rangeMaxVal": 3}})", "data.rangeMaxVal"},
      {R"({"data": {"patientId": "1187"}})", "data.patientId"},
      {R"({"data": {"selfEstimationId": "12"}})", "data.selfEstimationId"},
      {R"({"data": []})", "data"},
  });
}

// The saved estimate's reply carries the id as a number only; the photograph list's estimation
// takes a text or a number, and any other value fails either reply.
TEST(PhotographRecords, SelfEstimationIdTypesPerReply) {
  // The number is what the saved estimate's reply should give and is compared only when that reply
  // decodes; the text is what the photograph list should give in each case.
  struct Case {
    const char* value;
    bool headDecodes;
    std::optional<std::int64_t> number;
    std::optional<std::string> text;
  };
  // The values are raw JSON, so a text carries its own quotes. 12.0 is a whole number and gives
  // 12, with the text "12" rather than "12.0". Null is valid in both replies and leaves the id
  // unset.
  const Case cases[] = {
      {"12", true, 12, "12"},
      {"12.0", true, 12, "12"},
      {R"("12")", false, std::nullopt, "12"},
      {R"("H-12")", false, std::nullopt, "H-12"},
      {"null", true, std::nullopt, std::nullopt},
  };
  for (const auto& [value, headDecodes, number, text] : cases) {
    std::string field = std::string(R"("selfEstimationId": )") + value;
    auto head = JSONDecoder::decode<HeadAreaEstimationDataModel>(R"({"data": {)" + field + "}}");
    ASSERT_EQ(head.ok(), headDecodes) << value;
    if (headDecodes) {
      EXPECT_EQ(head.value().data.selfEstimationID, number) << value;
    }
    auto photographs = JSONDecoder::decode<PhotographDataModel>(R"({"data": {"estimation": {)" + field + "}}}");
    ASSERT_TRUE(photographs.ok()) << value;
    EXPECT_EQ(photographs.value().data.estimation->selfEstimationIdText(), text) << value;
  }

  using Kind = platform::DecodingError::Kind;
  // The kind of error tells two failures apart. A boolean, object or list is the wrong type
  // altogether, while 1.5 and 1e30 are numbers that no 64-bit integer can hold, one for its
  // fraction and the other for its size.
  const std::pair<const char*, Kind> wrongValues[] = {
      {"true", Kind::typeMismatch}, {"{}", Kind::typeMismatch},          {R"(["12"])", Kind::typeMismatch},
      {"1.5", Kind::dataCorrupted}, {"1e30", Kind::dataCorrupted},
  };
  for (const auto& [value, kind] : wrongValues) {
    std::string field = std::string(R"("selfEstimationId": )") + value;
    // Kept in named strings because the expectations take plain character pointers, which must
    // stay valid throughout the calls below.
    const std::string head = R"({"data": {)" + field + "}}";
    const std::string photographs = R"({"data": {"estimation": {)" + field + "}}}";
    testing_support::expectDecodeFailures<HeadAreaEstimationDataModel>({{head.c_str(), "data.selfEstimationId", kind}});
    testing_support::expectDecodeFailures<PhotographDataModel>(
        {{photographs.c_str(), "data.estimation.selfEstimationId", kind}});
  }
}

}  // namespace
}  // namespace app
