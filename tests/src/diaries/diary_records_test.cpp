/*
 * Decodes the diary's three kinds of list reply, from fixture files and from short literal bodies,
 * and pins down which fields each record insists on. A decode gives either a value or an error,
 * and the error's coding path names the spot at fault, counting entries from zero. The records
 * differ in strictness: notes may come without their list, while voice and photo replies may not.
 */
#include <gtest/gtest.h>

#include "platform/foundation/coding/json_decoder.h"
#include "src/network/records/my_diary_data_model.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/network/records/photo_diary_data_model.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using platform::DecodingError;
using platform::JSONDecoder;
using testing_support::replyFixture;

TEST(DiaryRecordsTest, TextNotes) {
  auto reply = JSONDecoder::decode<MyNotesDataModel>(replyFixture("GetTextNote"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const auto& notes = *reply.value().data;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].id, 5521);
  EXPECT_EQ(notes[0].title, "Better morning");
  EXPECT_EQ(notes[0].date, "2024-03-05 08:41:22.315");

  // A reply without data still decodes and leaves the list unset, so callers must check before
  // they dereference it.
  EXPECT_FALSE(JSONDecoder::decode<MyNotesDataModel>(R"({})").value().data);
  auto noText = JSONDecoder::decode<MyNotesDataModel>(R"({"data": [{"id": 1, "text": null}]})");
  ASSERT_TRUE(noText.ok());
  EXPECT_FALSE((*noText.value().data)[0].text);

  // The first entry is complete and the second lacks its id, hence index 1 in the path; one bad
  // entry fails the whole reply.
  auto noId = JSONDecoder::decode<MyNotesDataModel>(R"({"data": [{"id": 1}, {"title": "t"}]})");
  ASSERT_FALSE(noId.ok());
  EXPECT_EQ(noId.error().kind(), DecodingError::Kind::keyNotFound);
  EXPECT_EQ(noId.error().codingPath(), "data[1].id");
  // A fractional id is refused, not rounded.
  EXPECT_FALSE(JSONDecoder::decode<MyNotesDataModel>(R"({"data": [{"id": 1.5}]})").ok());
}

TEST(DiaryRecordsTest, VoiceEntries) {
  for (const char* name : {"GetVoiceNotesList", "GetFlareVoiceNotesList"}) {
    auto reply = JSONDecoder::decode<MyDiaryDataModel>(replyFixture(name));
    ASSERT_TRUE(reply.ok()) << name << ": " << reply.error().debugDescription();
    ASSERT_FALSE(reply.value().data.empty()) << name;
    EXPECT_TRUE(reply.value().data[0].filePath->starts_with("https://")) << name;
  }
  auto reply = JSONDecoder::decode<MyDiaryDataModel>(replyFixture("GetVoiceNotesList"));
  EXPECT_EQ(reply.value().data[1].duration, 125);
  EXPECT_EQ(reply.value().data[1].title, "After the gym");

  // An empty object decodes, so no field of a voice entry is required.
  auto bare = JSONDecoder::decode<MyDiaryDataModel>(R"({"data": [{}]})");
  ASSERT_TRUE(bare.ok());
  EXPECT_FALSE(bare.value().data[0].filePath || bare.value().data[0].duration);

  auto missing = JSONDecoder::decode<MyDiaryDataModel>(R"({"data": null})");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().codingPath(), "data");
  // A number sent as text is an error; "48" is not converted.
  auto textDuration = JSONDecoder::decode<MyDiaryDataModel>(R"({"data": [{"duration": "48"}]})");
  ASSERT_FALSE(textDuration.ok());
  EXPECT_EQ(textDuration.error().codingPath(), "data[0].duration");
}

TEST(DiaryRecordsTest, PhotoDiary) {
  auto reply = JSONDecoder::decode<PhotoDiaryDataModel>(replyFixture("GetPhotoDiary"));
  ASSERT_TRUE(reply.ok()) << reply.error().debugDescription();
  const auto& entries = reply.value().data;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].filePath, "photoDiary/5307/diary_1709628310100.jpg");
  EXPECT_EQ(entries[0].title, "Forearm after a week");
  EXPECT_FALSE(entries[1].filePath);
  EXPECT_FALSE(entries[1].description);

  struct Case {
    const char* body;
    const char* path;
  };
  // The first four bodies each leave out something required. The last shows that filePath, though
  // it may be absent, must be text when present.
  const Case cases[] = {
      {R"({})", "data"},
      {R"({"data": [{"id": 1, "title": "t"}]})", "data[0].userName"},
      {R"({"data": [{"id": 1, "userName": "u"}]})", "data[0].title"},
      {R"({"data": [{"title": "t", "userName": "u"}]})", "data[0].id"},
      {R"({"data": [{"id": 1, "title": "t", "userName": "u", "filePath": 3}]})", "data[0].filePath"},
  };
  for (const Case& c : cases) {
    auto bad = JSONDecoder::decode<PhotoDiaryDataModel>(c.body);
    ASSERT_FALSE(bad.ok()) << c.body;
    EXPECT_EQ(bad.error().codingPath(), c.path) << c.body;
  }
}

}  // namespace
}  // namespace app
