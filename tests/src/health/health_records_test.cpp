#include <gtest/gtest.h>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_encoder.h"
#include "src/network/records/bulk_health_model.h"
#include "src/network/records/data_model.h"
#include "src/network/records/environment_factor_data.h"
#include "src/network/records/lab_data_model.h"
#include "src/network/records/sleep_data_model.h"
#include "tests/support/decode_expectations.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::DecodingError;
using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(HealthRecordsTest, ActivityDays) {
  auto reply = JSONDecoder::decode<DataModel>(replyFixture("GetAppleHeathInfo"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const auto& days = reply.value().data;
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].steps, "8012");
  EXPECT_EQ(days[0].move, "412.5");
  EXPECT_EQ(days[0].userId, 5307);
  EXPECT_EQ(days[0].restingHeartRate, "61");
  EXPECT_FALSE(days[1].restingHeartRate);
  EXPECT_FALSE(days[1].dateTime);

  EXPECT_TRUE(JSONDecoder::decode<DataModel>(R"({"data": []})").ok());
  testing_support::expectDecodeFailures<DataModel>({
      {R"({"data": [{"date": "2024-03-04"}]})", "data[0].move", DecodingError::Kind::keyNotFound},
      {R"({"data": [{"date": "2024-03-04", "move": 412}]})", "data[0].move", DecodingError::Kind::typeMismatch},
      {R"({"error": {"code": 500, "message": "x"}})", "data", DecodingError::Kind::keyNotFound},
  });
}

TEST(HealthRecordsTest, SleepNights) {
  auto reply = JSONDecoder::decode<SleepDataModel>(replyFixture("GetSleepInfo"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const auto& nights = reply.value().data;
  ASSERT_EQ(nights.size(), 2u);
  EXPECT_EQ(nights[1].time, "420:385");
  EXPECT_EQ(nights[1].status, "InBed:Asleep");
  EXPECT_FALSE(nights[1].dateTime);

  testing_support::expectDecodeFailures<SleepDataModel>({
      {R"({"data": [{"date": "2024-03-04", "createdDate": "c", "createdBy": "b", "lastModifiedDate": "m",
           "lastModifiedBy": "n", "time": "462:418", "id": 1, "userId": "5307", "status": "InBed:Asleep"}]})",
       "data[0].userId", DecodingError::Kind::typeMismatch},
      {R"({"data": [{"date": "2024-03-04", "createdDate": "c", "createdBy": "b", "lastModifiedDate": "m",
           "lastModifiedBy": "n", "time": "462:418", "id": 1, "userId": 5307, "status": null}]})",
       "data[0].status", DecodingError::Kind::valueNotFound},
  });
}

TEST(HealthRecordsTest, LabResults) {
  auto reply = JSONDecoder::decode<LabDataModel>(replyFixture("GetLabDataList"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  ASSERT_EQ(reply.value().data.size(), 2u);
  EXPECT_EQ(reply.value().data[0].date, 1708300800000);
  EXPECT_EQ(reply.value().data[0].patientID, 5307);
  EXPECT_EQ(reply.value().data[0].testID, 77);

  auto bare = JSONDecoder::decode<LabDataModel>(R"({"data": [{"patientID": 1, "date": null}]})");
  ASSERT_TRUE(bare.ok());
  EXPECT_FALSE(bare.value().data[0].patientID || bare.value().data[0].date);
  testing_support::expectDecodeFailures<LabDataModel>({
      {R"({})", "data", DecodingError::Kind::keyNotFound},
      {R"({"data": [{"date": "2024-02-19"}]})", "data[0].date", DecodingError::Kind::typeMismatch},
  });
}

TEST(HealthRecordsTest, UploadReply) {
  auto saved = JSONDecoder::decode<BulkHealthModel>(
      R"({"data": {"isSuccess": true, "responseMessage": "Data Saved Successfully"}})");
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value().data->isSuccess, true);
  EXPECT_EQ(saved.value().data->responseMessage, "Data Saved Successfully");

  for (const char* body : {R"({})", R"({"data": null})"}) {
    auto absent = JSONDecoder::decode<BulkHealthModel>(body);
    ASSERT_TRUE(absent.ok()) << body;
    EXPECT_FALSE(absent.value().data) << body;
  }
  auto quoted = JSONDecoder::decode<BulkHealthModel>(R"({"data": {"isSuccess": "true"}})");
  ASSERT_FALSE(quoted.ok());
  EXPECT_EQ(quoted.error().codingPath(), "data.isSuccess");
}

TEST(HealthRecordsTest, EnvironmentSaveAcceptsTextOrRecord) {
  auto text = JSONDecoder::decode<EnvironmentFactorData>(replyFixture("SaveEnvironmenFactors"));
  ASSERT_TRUE(text.ok()) << text.error().debugDescription();
  EXPECT_EQ(text.value().dataText(), "Environment factors saved successfully");

  auto record = JSONDecoder::decode<EnvironmentFactorData>(R"({"data": {"id": 91, "uvIndex": "3"}})");
  ASSERT_TRUE(record.ok());
  EXPECT_TRUE(record.value().data->is_object());
  EXPECT_EQ(record.value().dataText(), R"({"id":91,"uvIndex":"3"})");

  for (const char* body : {R"({})", R"({"data": null})"}) {
    auto absent = JSONDecoder::decode<EnvironmentFactorData>(body);
    ASSERT_TRUE(absent.ok()) << body;
    EXPECT_FALSE(absent.value().dataText()) << body;
  }
  EXPECT_EQ(platform::JSONEncoder::encode(text.value()).dump(),
            R"({"data":"Environment factors saved successfully"})");
}

}  // namespace
}  // namespace app
