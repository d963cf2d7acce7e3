// A second photo-diary entry titled as one the diary already holds ("Hands", given again), its
// save's outcome unknown. Dropped before the server heard it, the read after it finds that title
// only with the first entry's photograph, which proves nothing: the participant hears that the
// entry may have been saved, and Retry stores it as an entry of its own, the first left as it was.
// Stored and its reply lost, the read finds the very photograph sent and tells it saved. The same
// photograph given again under the same title is a new entry too: only an entry that was not in the
// diary before the Submit counts.
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* savePath = "userPhotoDiary/saveUserPhotoDiaryForQirStudy";

// The first entry as the server held it when the second save came.
std::string firstEntryBeforeTheSecond;

// From home, an entry "Hands" of the right thigh saved, then, back at the body map from the diary,
// another "Hands" of the head sent.
const std::vector<std::string> handsGivenTwice = joined(
    {{"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn"},
     photoDiaryEntrySaved("#rightthighBtn", "Hands"),
     {"wait-for Image saved to your diary", "alert OK", "wait-for Hands", "wait-for-gone Loading", "tap #sideMenuBtn",
      "wait-for #sideTableView", "tap My Diary", "wait-for #addVoiceNoteBtn", "tap Body Map", "wait-for NEXT",
      "tap NEXT", "wait-for #headBodySectionBtn"},
     photoDiaryEntrySaved("#headBodySectionBtn", "Hands")});

const std::vector<std::string> toldSavedThenTheDiary = {"wait-for Image saved to your diary 30", "snapshot-fault",
                                                        "alert OK", "wait-for Hands", "wait-for-gone Loading",
                                                        "snapshot-end"};

// The bytes of the photograph the server keeps for `entry`.
std::string photographOf(const LostReplyRoadsTest& test, const nlohmann::json& entry) {
  std::ifstream file(test.folder / "server" / "files" / entry.value("photo", ""), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Two entries "Hands" on the server and in the diary, each with its own photograph, the first as
// it was when the second was sent.
void twoEntriesTheFirstUntouched(const LostReplyRoadsTest& test) {
  expectEachStoredAndListed(test, "photoDiary", {"Hands", "Hands"});
  const auto entries = test.records("photoDiary");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].dump(), firstEntryBeforeTheSecond) << "the first entry changed";
  const std::string first = photographOf(test, entries[0]);
  EXPECT_FALSE(first.empty());
  EXPECT_NE(first, photographOf(test, entries[1])) << "the second entry's own photograph";
  EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'photoDiary'"), 2);
}

// Keeps the first entry as the server holds it when the next save comes.
void keepTheFirstEntryAsTheSecondComes(LostReplyRoadsTest& test) {
  firstEntryBeforeTheSecond.clear();
  test.failingGateway().whenCallComes([&test](const std::string& method, const std::string& path) {
    if (method != "POST" || path != "/api/" + std::string(savePath) || !firstEntryBeforeTheSecond.empty()) return;
    const auto held = test.records("photoDiary");
    if (!held.empty()) firstEntryBeforeTheSecond = held.front().dump();
  });
}

// From home, an entry "Hands" of the right thigh with a photograph from the library saved, then,
// back at the body map from the diary, another "Hands" of the same area with the same photograph.
const std::vector<std::string> handsWithOnePhotographGivenTwice = joined(
    {{"tap Body Map", "wait-for NEXT", "tap NEXT"}, bodyMapLibraryPhotograph("#rightthighBtn"),
     {"alert Keep and attach to My Diary", "wait-for #titleField", "wait-for-gone Loading", "type #titleField Hands",
      "tap #saveBtn", "wait-for Image saved to your diary", "alert OK", "wait-for Hands", "wait-for-gone Loading",
      "tap #sideMenuBtn", "wait-for #sideTableView", "tap My Diary", "wait-for #addVoiceNoteBtn", "tap Body Map",
      "wait-for NEXT", "tap NEXT"},
     bodyMapLibraryPhotograph("#rightthighBtn"),
     {"alert Keep and attach to My Diary", "wait-for #titleField", "wait-for-gone Loading", "type #titleField Hands",
      "tap #saveBtn"}});

std::vector<Road> photoDiaryReadBackRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      {"PhotoDiaryTitleGivenAgainDroppedIsInDoubt", Start::enrolled, {Fault::dropped, "POST", savePath, 2},
       joined({handsGivenTwice, okAlert, {"wait-for-gone Loading", "tap #saveBtn"}, toldSavedThenTheDiary}),
       {},
       [](T test) {
         const std::string fault = test.shownAtFault();
         EXPECT_THAT(fault, HasSubstr("was not saved."));
         EXPECT_THAT(fault, Not(HasSubstr("Image saved to your diary"))) << "the dropped save told saved";
         twoEntriesTheFirstUntouched(test);
         EXPECT_EQ(callsMade(test, "POST", savePath), 3u) << "the first entry, the dropped save, its Retry";
       },
       keepTheFirstEntryAsTheSecondComes},
      {"PhotoDiaryTitleGivenAgainStoredIsToldSaved", Start::enrolled, {Fault::replyLost, "POST", savePath, 2},
       joined({handsGivenTwice, toldSavedThenTheDiary}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("may have been saved")));
         twoEntriesTheFirstUntouched(test);
         EXPECT_EQ(callsMade(test, "POST", savePath), 2u) << "the lost reply's save settled by the read";
       },
       keepTheFirstEntryAsTheSecondComes},
      // The same title and the very same photograph: the entry listed before the second left,
      // though it holds those bytes, never answers for it.
      {"PhotoDiarySamePhotographGivenAgainDroppedIsInDoubt", Start::enrolled, {Fault::dropped, "POST", savePath, 2},
       joined({handsWithOnePhotographGivenTwice, okAlert, {"wait-for-gone Loading", "tap #saveBtn"},
               toldSavedThenTheDiary}),
       {},
       [](T test) {
         const std::string fault = test.shownAtFault();
         EXPECT_THAT(fault, HasSubstr("was not saved."));
         EXPECT_THAT(fault, Not(HasSubstr("Image saved to your diary"))) << "the dropped save told saved";
         expectEachStoredAndListed(test, "photoDiary", {"Hands", "Hands"});
         const auto entries = test.records("photoDiary");
         ASSERT_EQ(entries.size(), 2u);
         EXPECT_EQ(entries[0].dump(), firstEntryBeforeTheSecond) << "the first entry changed";
         EXPECT_EQ(photographOf(test, entries[0]), photographOf(test, entries[1])) << "one photograph, twice";
         EXPECT_EQ(callsMade(test, "POST", savePath), 3u) << "the first entry, the dropped save, its Retry";
       },
       keepTheFirstEntryAsTheSecondComes},
      // Stored and its reply lost, the read after it failing; Submit again reads the diary, but the
      // photograph's download is refused (a gateway's "Not Found" page): no picture came back, so
      // nothing is sent and the entry may still have been saved; the next Submit finds it held.
      {"PhotoDiaryLostThenItsPhotographsDownloadRefused", Start::enrolled, {Fault::replyLost, "POST", savePath, 1},
       joined({{"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn"},
               photoDiaryEntrySaved("#rightthighBtn", "Right thigh"), okAlert,
               {"wait-for-gone Loading", "tap #saveBtn", "wait-for [OK] 30", "snapshot-download-refused",
                "alert OK", "wait-for-gone Loading", "tap #saveBtn", "wait-for Image saved to your diary 30",
                "alert OK", "wait-for Right thigh", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAt("download-refused"), HasSubstr("may have been saved"));
         expectEachStoredAndListed(test, "photoDiary", {"Right thigh"});
         EXPECT_EQ(callsMade(test, "POST", savePath), 1u) << "found held, never sent again";
       },
       nullptr, nullptr, {},
       [](LostReplyRoadsTest& test) {
         test.failingGateway().fail("GET", photoDiaryRead, 1, 502);
         test.failingGateway().fail("GET", "userPhotoDiary/getPhoto", 1, 404);
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(PhotoDiaryReadBack, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(photoDiaryReadBackRoads())), roadName);

}  // namespace
}  // namespace e2e
