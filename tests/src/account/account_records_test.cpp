/*
 * Decodes account replies from JSON text into their records and checks both the values that arrive
 * and the replies that are refused. Bodies come either from a named reply fixture or from a
 * literal written in the test. Successful decodes are asserted before their value is read, and
 * failed ones before their error is, since a result holds one or the other. Refusals are pinned
 * down by error kind, by coding path or by both, so a record that becomes stricter or looser about
 * a member shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/coding/json_decoder.h"
#include "src/network/records/my_account_data_model.h"
#include "src/network/records/notification_time_data_model.h"
#include "src/network/records/screening_data_model.h"
#include "src/network/records/settings_data_model.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::DecodingError;
using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(AccountRecordsTest, ProfileEditReply) {
  // A reply may carry data and an error together: it still decodes, so success here does not mean
  // the edit was accepted, and a caller has to look at the error too. The device is read from the
  // key spelled devideId; the value under deviceId is dropped.
  auto reply = JSONDecoder::decode<MyAccountDataModel>(R"({"data": {
      "createdBy": "admin", "studyWeek": "6", "id": 5307, "firstName": "Alex", "lastName": "Morgan",
      "authToken": "token", "devideId": "device", "deviceId": "ignored", "imageUrl": "https://x/y.png",
      "roles": [{"id": 3, "name": "ROLE_PATIENT"}]},
      "error": {"code": 409, "message": "Old password is incorrect"}})");
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const DataClass& record = reply.value().data;
  EXPECT_EQ(record.studyWeek, "6");
  EXPECT_EQ(record.devideId, "device");
  EXPECT_EQ(record.id, 5307);
  ASSERT_EQ(record.roles.size(), 1u);
  EXPECT_EQ(record.roles[0].name, "ROLE_PATIENT");
  ASSERT_TRUE(reply.value().error);
  EXPECT_EQ(reply.value().error->message, "Old password is incorrect");

  auto bare = JSONDecoder::decode<MyAccountDataModel>(R"({"data": {"roles": []}})");
  ASSERT_TRUE(bare.ok());
  // Tests presence, not value: one member that turned up would make the whole condition true.
  EXPECT_FALSE(bare.value().data.authToken || bare.value().data.id || bare.value().error);

  struct Case {
    const char* body;
    DecodingError::Kind kind;
    const char* path;
  };
  // The path names the member that was missing, with list positions in brackets. The last case
  // shows that an error may be left out, but one that is present must have its code.
  const Case cases[] = {
      {R"({"error": {"code": 401, "message": "Unauthorized"}})", DecodingError::Kind::keyNotFound, "data"},
      {R"({"data": {"firstName": "Alex"}})", DecodingError::Kind::keyNotFound, "data.roles"},
      {R"({"data": {"roles": [{"id": 3}]}})", DecodingError::Kind::keyNotFound, "data.roles[0].name"},
      {R"({"data": {"roles": []}, "error": {"message": "x"}})", DecodingError::Kind::keyNotFound, "error.code"},
  };
  for (const Case& c : cases) {
    auto bad = JSONDecoder::decode<MyAccountDataModel>(c.body);
    ASSERT_FALSE(bad.ok()) << c.body;
    EXPECT_EQ(bad.error().kind(), c.kind) << c.body;
    EXPECT_EQ(bad.error().codingPath(), c.path) << c.body;
  }
}

TEST(AccountRecordsTest, SettingsReply) {
  auto reply = JSONDecoder::decode<SettingsDataModel>(replyFixture("UpdateSettings"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const SettingsModel& account = reply.value().data;
  EXPECT_EQ(account.userStatus, "ACTIVE");
  EXPECT_EQ(account.devideID, "5F0C3E1A-7B2D-4C8E-9A61-2D3B4C5D6E7F");
  EXPECT_EQ(account.imageURL, "https://files.velm-study.org/profile/5307/image1709600000000.png");
  EXPECT_FALSE(account.createdBy);
  EXPECT_FALSE(account.studyWeek);
  ASSERT_TRUE(account.roles);
  EXPECT_EQ((*account.roles)[0].id, 3);
  // Compared with a value rather than tested for truth, because an absent switch differs from one
  // that is off.
  EXPECT_EQ(account.emailEnabled, true);
  EXPECT_EQ(account.studyInviteEnabled, false);

  // Unlike the profile reply, which needs at least its roles, a settings reply may have an empty
  // data object.
  auto empty = JSONDecoder::decode<SettingsDataModel>(R"({"data": {}})");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty.value().data.id || empty.value().data.roles || empty.value().data.pushEnabled);

  // Unlike the profile record, these two must be null.
  for (const char* body : {R"({"data": {"studyWeek": 3}})", R"({"data": {"createdBy": "admin"}})"}) {
    auto bad = JSONDecoder::decode<SettingsDataModel>(body);
    ASSERT_FALSE(bad.ok()) << body;
    EXPECT_EQ(bad.error().kind(), DecodingError::Kind::typeMismatch) << body;
  }
  // A quoted boolean is refused, not converted.
  auto textFlag = JSONDecoder::decode<SettingsDataModel>(R"({"data": {"pushEnabled": "true"}})");
  ASSERT_FALSE(textFlag.ok());
  EXPECT_EQ(textFlag.error().codingPath(), "data.pushEnabled");
}

TEST(AccountRecordsTest, ScreeningReview) {
  auto reply = JSONDecoder::decode<ScreeningDataModel>(replyFixture("GetScreeningData"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const auto& entries = reply.value().data;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].answer, "Yes");
  EXPECT_FALSE(entries[0].studyImages);
  EXPECT_FALSE(entries[2].answer);
  ASSERT_TRUE(entries[2].studyImages);
  const StudyImage& image = (*entries[2].studyImages)[0];
  EXPECT_EQ(image.count, 2);
  EXPECT_EQ(image.studyImageDescription, "Screening photographs");
  // The descriptions and file names are separate lists, expected to be of equal length.
  EXPECT_EQ(image.fileDescription.size(), image.filename->size());
  EXPECT_EQ(image.imageURL, "https://files.velm-study.org/screening/5307/");
  EXPECT_EQ(image.userID, 5307);
  EXPECT_EQ(image.studyID, 3);

  // Builds a reply with one image that lacks only its imageType. Extra members are appended
  // straight after the id, so they must start with a comma; with an empty string the JSON is still
  // well formed, and a failure then comes from the record and not from the syntax.
  auto imageWith = [](const char* members) {
    return std::string(R"({"data": [{"studyImages": [{"fileDescription": [], "lastModifiedDate": "m",)"
                       R"( "lastModifiedBy": "b", "count": 0, "description": "d", "userId": 1, "studyId": 3,)"
                       R"( "id": 9)") +
           members + "}]}]}";
  };
  // Also shows that an image without a filename decodes.
  EXPECT_TRUE(JSONDecoder::decode<ScreeningDataModel>(imageWith(R"(, "imageType": "SCREENING")")).ok());
  auto noType = JSONDecoder::decode<ScreeningDataModel>(imageWith(""));
  ASSERT_FALSE(noType.ok());
  EXPECT_EQ(noType.error().codingPath(), "data[0].studyImages[0].imageType");
  // A filename may be absent, but a single text in place of the list is refused.
  auto textFiles = JSONDecoder::decode<ScreeningDataModel>(imageWith(R"(, "imageType": "S", "filename": "a.jpg")"));
  ASSERT_FALSE(textFiles.ok());
  EXPECT_EQ(textFiles.error().codingPath(), "data[0].studyImages[0].filename");
  EXPECT_TRUE(JSONDecoder::decode<ScreeningDataModel>(R"({"data": []})").ok());
}

TEST(AccountRecordsTest, NotificationSchedule) {
  auto loaded = JSONDecoder::decode<NotificationTimeDataModel>(replyFixture("GetNotificationScheduled"));
  ASSERT_TRUE(loaded.ok()) << loaded.error().debugDescription();
  EXPECT_EQ(loaded.value().data.id, 211);
  EXPECT_EQ(loaded.value().data.type, "CUSTOM");
  EXPECT_EQ(loaded.value().data.startTime, "08:00");
  EXPECT_EQ(loaded.value().data.timezone, "Europe/London");
  EXPECT_FALSE(loaded.value().data.startDate);

  // The acknowledgement of a save decodes into the same record as a loaded schedule.
  auto saved = JSONDecoder::decode<NotificationTimeDataModel>(replyFixture("AddNotificationSchedule"));
  ASSERT_TRUE(saved.ok()) << saved.error().debugDescription();
  EXPECT_EQ(saved.value().data.isSuccess, true);

  // A null data is reported as valueNotFound, where an absent one, as in the profile cases, is
  // keyNotFound.
  auto missing = JSONDecoder::decode<NotificationTimeDataModel>(R"({"data": null})");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), DecodingError::Kind::valueNotFound);
  auto textId = JSONDecoder::decode<NotificationTimeDataModel>(R"({"data": {"id": "211"}})");
  ASSERT_FALSE(textId.ok());
  EXPECT_EQ(textId.error().codingPath(), "data.id");
}

}  // namespace
}  // namespace app
