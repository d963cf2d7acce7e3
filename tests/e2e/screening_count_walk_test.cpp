// The screening photographs' count, on both back ends: a count read that fails after a stored
// photograph says nothing untrue and is read again before the next step; a step in doubt leaves
// the count to be read before a fourth photograph can go; and a fourth photograph the server
// refuses is told by its name in the server's words, not stored, before the hand-over.
#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <httplib.h>

#include "platform/security/base64.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* partsRead = "images/get-body-parts/1";
constexpr const char* partSave = "images/save-part-image";

std::int64_t partImages(const LostReplyRoadsTest& test, const std::string& where = "1") {
  return test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage' AND " + where);
}

// A photograph of the back stored by the participant's other phone, with a picture the server
// holds already, so that the server holds one part more than the program has counted.
void backStoredElsewhere(const LostReplyRoadsTest& test) {
  std::string picture;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test.folder / "server" / "files")) {
    if (!entry.is_regular_file() || !entry.path().filename().string().starts_with("partImage")) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    picture.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    break;
  }
  ASSERT_FALSE(picture.empty()) << "a picture the server holds";
  const nlohmann::json body{{"description", "Back"}, {"id", "4"}, {"partImage", platform::base64Encode(platform::dataFromString(picture))}};
  httplib::Client client("127.0.0.1", test.server->port());
  const auto reply = client.Post("/api/" + std::string(partSave),
                                 httplib::Headers{{"Authorization", "Bearer " + test.phoneSession()}}, body.dump(),
                                 "application/json");
  ASSERT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no reply");
}

std::vector<Road> screeningCountRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The special area's front stored, the count read after it dropped: told saved and nothing
      // else; the next part read the count first, so the screen goes on from what the server holds.
      {"SpecialAreaStoredItsCountReadDropped", Start::newcomer, {Fault::dropped, "GET", partsRead, 2},
       joined({toScreeningPhotographs(), specialAreaSide("#frontBodyBtn"),
               libraryPhotograph(1, "wait-for Image saved successfully 30"),
               {"wait-for-gone Loading", "snapshot-fault", "alert OK", "wait-for Face and Neck", "tap Face and Neck"},
               libraryPhotograph(2, "wait-for Please choose your third photo 30"),
               {"wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.output, Not(HasSubstr("Alert \"The network connection was lost.")));
         EXPECT_THAT(test.output, Not(HasSubstr("[Retry]")));
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Image saved successfully"));
         EXPECT_EQ(partImages(test), 2);
         EXPECT_EQ(partImages(test, "description = 'Face and Neck'"), 1);
       }},
      // The special area's back reaches the server as the third part, its reply, the count read
      // and the read back after it lost: it may have been saved. Back on the list, which still
      // shows the third photograph to choose, the next part reads the count first: three held,
      // nothing more goes, and DONE hands over.
      {"SpecialAreaBackInDoubtTheCountIsReadFirst", Start::newcomer, {Fault::replyLost, "POST", partSave, 3},
       joined({toScreeningPhotographs(), {"tap Face and Neck"},
               libraryPhotograph(1, "wait-for Please choose your second photo 30"),
               specialAreaSide("#frontBodyBtn"), libraryPhotograph(2, "wait-for Image saved successfully 30"),
               {"alert OK", "wait-for Please choose your third photo 30", "wait-for-gone Loading"},
               specialAreaSide("#backBodyBtn"), libraryPhotograph(3, "wait-for may have been saved 30"),
               {"wait-for-gone Loading", "snapshot-fault", "alert OK", "tap #backBtn",
                "wait-for Please choose your third photo", "tap Chest and Abdomen",
                "wait-for Cannot upload more than 3 photos 30", "snapshot-told", "alert OK", "tap #doneBtn",
                "wait-for Waiting for Approval 30", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(partImages(test), 3);
         EXPECT_EQ(partImages(test, "description LIKE 'Special Areas of Interest%'"), 2);
         EXPECT_EQ(partImages(test, "description = 'Chest and Abdomen'"), 0);
         EXPECT_EQ(callsMade(test, "POST", partSave), 3u) << "no fourth photograph went";
         EXPECT_THAT(test.shownAtFault(), HasSubstr("may have been saved"));
         EXPECT_THAT(test.shownAt("told"), HasSubstr("Cannot upload more than 3 photos"));
       },
       nullptr, nullptr, {},
       [](LostReplyRoadsTest& test) {
         test.failingGateway().dropCall("GET", partsRead, 1);
         test.failingGateway().dropCall("POST", "study/reviewStudy", 1);
       }},
      // The participant's other phone stores the back while this one sends its third part: the
      // server refuses it as a fourth. It is told by its name in the server's words, is not
      // stored, and the hand-over comes only after that.
      {"FourthPhotographRefusedIsToldInTheServersWords", Start::newcomer, {Fault::none, "POST", partSave, 1},
       joined({toScreeningPhotographs(), {"tap Face and Neck"},
               libraryPhotograph(1, "wait-for Please choose your second photo 30"), {"tap Arms and Hands"},
               libraryPhotograph(2, "wait-for Please choose your third photo 30"),
               {"wait-for-gone Loading", "tap Chest and Abdomen"},
               libraryPhotograph(3, "wait-for Cannot upload more than 3 photos 30"),
               {"wait-for-gone Loading", "snapshot-fault", "alert OK", "wait-for Waiting for Approval 30",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Your photograph of 'Chest and Abdomen' was not saved."));
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Cannot upload more than 3 photos"));
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("Waiting for Approval")));
         EXPECT_EQ(partImages(test), 3);
         EXPECT_EQ(partImages(test, "description = 'Chest and Abdomen'"), 0);
         EXPECT_EQ(partImages(test, "description = 'Back'"), 1);
       },
       [](LostReplyRoadsTest& test) {
         auto saves = std::make_shared<std::atomic<int>>(0);
         test.failingGateway().whenCallComes([&test, saves](const std::string& method, const std::string& path) {
           if (method == "POST" && path == "/api/" + std::string(partSave) && ++*saves == 3) backStoredElsewhere(test);
         });
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(ScreeningCount, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(screeningCountRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
