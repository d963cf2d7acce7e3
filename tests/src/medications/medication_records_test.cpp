/*
 * Decodes the replies about medications, their types, the medicine catalogue and the study drug
 * log into their records, without a screen or a network. Stored replies show that the usual shape
 * arrives field by field, and short inline bodies then break one thing at a time. Together they
 * fix which keys may be missing, which may not, and that a value of the wrong JSON type is refused
 * rather than converted. Failures are checked by kind and by path, such as
 * "data.current[0].startDate", so the place of a fault in a reply can be found.
 */
#include <gtest/gtest.h>

#include "platform/foundation/coding/json_decoder.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/medication_type_model.h"
#include "src/network/records/search_data_model.h"
#include "src/network/records/study_drug_log_listing_model.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::DecodingError;
using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(MedicationRecordsTest, TakenMedicationFixtureDecodesBothLists) {
  auto reply = JSONDecoder::decode<MedicationDataModel>(replyFixture("GetTakenMedication"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const MedicationModel& lists = reply.value().data;
  ASSERT_EQ(lists.current.size(), 2u);
  ASSERT_EQ(lists.archived.size(), 1u);
  EXPECT_EQ(lists.current[0].medicineName, "Hydrocortisone 1% cream");
  // Times are milliseconds since 1970: this is 1 February 2024 at midnight UTC, and the archived
  // end date below is 1 December 2023.
  EXPECT_EQ(lists.current[0].startDate, 1706745600000);
  EXPECT_FALSE(lists.current[0].endDate);
  EXPECT_FALSE(lists.current[0].supplements);
  const auto& supplements = lists.current[1].supplements;
  ASSERT_TRUE(supplements);
  ASSERT_EQ(supplements->size(), 2u);
  EXPECT_EQ((*supplements)[0], "Vitamin D3");
  // An element without a value keeps its place in the list, so the size stays 2 and the positions
  // do not shift.
  EXPECT_FALSE((*supplements)[1]);
  EXPECT_EQ(lists.current[1].supplementId, 318);
  EXPECT_EQ(lists.archived[0].endDate, 1701388800000);
}

TEST(MedicationRecordsTest, BothListsAreRequiredAndEntriesAreStrict) {
  // An entry may be empty, since its fields are optional, but both lists must be there even if
  // they hold nothing.
  auto empty = JSONDecoder::decode<MedicationDataModel>(R"({"data": {"current": [{}], "archived": []}})");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty.value().data.current[0].medicineName);

  struct Case {
    const char* body;
    DecodingError::Kind kind;
    const char* path;
  };
  // An absent list and a null list are different kinds of error. Below the lists, a quoted number
  // is not read as a number and an object is not read as a list, and one such entry fails the
  // whole reply.
  const Case cases[] = {
      {R"({"data": {"current": []}})", DecodingError::Kind::keyNotFound, "data.archived"},
      {R"({"data": {"archived": [], "current": null}})", DecodingError::Kind::valueNotFound, "data.current"},
      {R"({"data": {"archived": [], "current": [{"startDate": "86400000"}]}})", DecodingError::Kind::typeMismatch,
       "data.current[0].startDate"},
      {R"({"data": {"archived": [{"supplements": {}}], "current": []}})", DecodingError::Kind::typeMismatch,
       "data.archived[0].supplements"},
  };
  for (const Case& c : cases) {
    auto reply = JSONDecoder::decode<MedicationDataModel>(c.body);
    ASSERT_FALSE(reply.ok()) << c.body;
    EXPECT_EQ(reply.error().kind(), c.kind) << c.body;
    EXPECT_EQ(reply.error().codingPath(), c.path) << c.body;
  }
}

TEST(MedicationRecordsTest, MedicationTypes) {
  auto reply = JSONDecoder::decode<MedicationTypeModel>(replyFixture("GetMedicationTypesByUserId"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  ASSERT_EQ(reply.value().data->size(), 3u);
  EXPECT_EQ((*reply.value().data)[2].typeName, "Supplement");
  EXPECT_EQ((*reply.value().data)[2].typeId, 3);
  EXPECT_FALSE((*reply.value().data)[2].healthConditions);

  // Here the list itself is optional, unlike the two medication lists: a missing key and a null
  // both decode to no value.
  for (const char* body : {R"({})", R"({"data": null})"}) {
    auto absent = JSONDecoder::decode<MedicationTypeModel>(body);
    ASSERT_TRUE(absent.ok()) << body;
    EXPECT_FALSE(absent.value().data) << body;
  }
  auto quoted = JSONDecoder::decode<MedicationTypeModel>(R"({"data": [{"typeId": "1"}]})");
  ASSERT_FALSE(quoted.ok());
  EXPECT_EQ(quoted.error().codingPath(), "data[0].typeId");
}

TEST(MedicationRecordsTest, MedicineCatalogue) {
  auto reply = JSONDecoder::decode<SearchDataModel>(replyFixture("FetchMedicines"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const auto& medicines = reply.value().data;
  ASSERT_EQ(medicines.size(), 3u);
  EXPECT_EQ(medicines[0].medicineID, 42);
  EXPECT_EQ(medicines[0].drugName, "Hydrocortisone 1% cream");
  // The JSON calls this field "description", so the record's name for it differs from the key.
  EXPECT_EQ(medicines[0].datumDescription, "Mild topical corticosteroid");
  EXPECT_FALSE(medicines[1].createdBy);
  EXPECT_FALSE(medicines[2].createdDate);

  // The other keys given are well formed, so the null name is the one fault. The creation fields
  // are left out and not complained of, which shows them to be optional.
  auto noName = JSONDecoder::decode<SearchDataModel>(
      R"({"data": [{"medicineId": 1, "lastModifiedBy": "a", "description": "d", "drugName": null}]})");
  ASSERT_FALSE(noName.ok());
  EXPECT_EQ(noName.error().kind(), DecodingError::Kind::valueNotFound);
  EXPECT_EQ(noName.error().codingPath(), "data[0].drugName");
  // This text is general and names no field, so the path is what tells where the value is missing.
  EXPECT_EQ(noName.error().localizedDescription(), "The data couldn't be read because it is missing.");
}

TEST(MedicationRecordsTest, StudyDrugLog) {
  auto reply = JSONDecoder::decode<StudyDrugLogListingModel>(replyFixture("GetDrugLogDetails"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  // A reference into the reply, which has to stay alive as long as the doses are read.
  const auto& doses = *reply.value().data;
  ASSERT_EQ(doses.size(), 2u);
  EXPECT_EQ(doses[0].kitNo, 1041);
  EXPECT_EQ(doses[0].location, "Home");
  EXPECT_EQ(doses[0].drugLogId, 880);
  EXPECT_EQ(doses[0].startDate1, "2024-03-04");
  // Zero is kept as a value and is not the same as absent, as initiatedTime is on the next line.
  // Code that asks whether a dose was recorded has to handle both.
  EXPECT_EQ(doses[1].initiatedDate, 0);
  EXPECT_FALSE(doses[1].initiatedTime);

  auto empty = JSONDecoder::decode<StudyDrugLogListingModel>(R"({"data": [{}]})");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE((*empty.value().data)[0].drugLogId);
  auto none = JSONDecoder::decode<StudyDrugLogListingModel>(R"({"data": []})");
  ASSERT_TRUE(none.ok());
  // An empty list is present and empty, which differs from having no list.
  EXPECT_TRUE(none.value().data && none.value().data->empty());

  // A number for a text, a text for a number, and an element that is no object: a single bad entry
  // is enough to fail the whole log.
  for (const char* body : {R"({"data": [{"comments": 3}]})", R"({"data": [{"kitNo": "1041"}]})", R"({"data": [7]})"}) {
    EXPECT_FALSE(JSONDecoder::decode<StudyDrugLogListingModel>(body).ok()) << body;
  }
}

}  // namespace
}  // namespace app
