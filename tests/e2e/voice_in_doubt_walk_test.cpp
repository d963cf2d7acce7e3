// The lost-reply walk's rows where a voice note's upload got no answer and the participant goes on
// on the same screen: before anything of it goes again (Submit as the alert says, a new take) the
// phone reads the study's voice list and knows the recording there by its bytes. Each row runs
// against our server and as the study's own back end answers, with no repeat key, and reads the
// server's database: one voice note, one file, the words agreeing with what is stored.
#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

constexpr const char* voiceUpload = "userVoiceDiary/qirUploadUserVoice";
constexpr const char* voiceListRead = "userVoiceDiary/getUserVoiceDiaries/1";

// From the home tab to a voice note recorded and submitted.
const std::vector<std::string> voiceNoteSubmitted =
    joined({toMyDiary, voiceNoteRecorded("Morning itch"), {"wait-for Recorded", "tap #submitBtn"}});

// The one voice note's file as the server stores it.
std::string storedVoiceNote(const LostReplyRoadsTest& test) {
  const std::string name = test.text("SELECT stored_name FROM files WHERE kind = 'voiceNote'");
  return name.empty() ? std::string() : fileBytes(test.folder / "server" / "files" / name);
}

void oneVoiceNoteNothingOnThePhone(const LostReplyRoadsTest& test) {
  ASSERT_EQ(test.records("voiceNote").size(), 1u);
  EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote'"), 1);
  EXPECT_EQ(test.records("voiceNote")[0].value("title", ""), "Morning itch");
  EXPECT_TRUE(recordingsOnThePhone(test.phoneFolder()).empty());
}

std::vector<Road> voiceInDoubtRoads() {
  using T = const LostReplyRoadsTest&;
  // The phone's copy of the take as the second upload leaves: the take the server must hold.
  auto secondTake = std::make_shared<std::string>();
  Road droppedThenANewTake{
      "VoiceNoteDroppedThenANewTakeSubmitted", Start::enrolled, {Fault::dropped, "POST", voiceUpload, 1},
      joined({voiceNoteSubmitted, okAlert,
              {"wait-for-gone Loading", "tap #recordButton", "wait-for Recording",
               "wait-for UILabel \"12\" #timerLbl 60", "tap #recordButton", "wait-for Recorded", "tap #submitBtn",
               "wait-for Recording saved successfully 30", "snapshot-end", "alert OK", "wait-for #addVoiceNoteBtn"}}),
      {},
      [secondTake](T test) {
        oneVoiceNoteNothingOnThePhone(test);
        EXPECT_EQ(callsMade(test, "POST", voiceUpload), 2u) << "the dropped upload and the new take's";
        ASSERT_FALSE(secondTake->empty()) << "the second upload was seen leaving";
        EXPECT_TRUE(storedVoiceNote(test) == *secondTake) << "the study holds the last take";
      },
      [secondTake](LostReplyRoadsTest& test) {
        // Each back end's walk sees its own second upload.
        secondTake->clear();
        auto uploads = std::make_shared<int>(0);
        auto guard = std::make_shared<std::mutex>();
        test.failingGateway().whenCallComes([&test, secondTake, uploads, guard](const std::string& method,
                                                                               const std::string& path) {
          if (method != "POST" || path != "/api/" + std::string(voiceUpload)) return;
          const std::lock_guard lock(*guard);
          if (++*uploads != 2) return;
          const auto onThePhone = recordingsOnThePhone(test.phoneFolder());
          if (onThePhone.size() == 1) *secondTake = fileBytes(onThePhone[0]);
        });
      }};
  return {
      // The upload's reply lost, and the read before it goes again as well: nothing is sent and
      // the words say it may have been saved; the next Submit reads again, finds its bytes, and
      // tells it saved, with nothing sent.
      {"VoiceNoteLostAndItsReadLostThenGivenAgain", Start::enrolled, {Fault::replyLost, "POST", voiceUpload, 1},
       joined({voiceNoteSubmitted, okAlert,
               {"wait-for-gone Loading", "tap #submitBtn", "wait-for [OK] 30", "snapshot-read-lost", "alert OK",
                "wait-for-gone Loading", "tap #submitBtn", "wait-for Recording saved successfully 30", "snapshot-end",
                "alert OK", "wait-for #addVoiceNoteBtn"}}),
       {},
       [](T test) {
         oneVoiceNoteNothingOnThePhone(test);
         EXPECT_EQ(callsMade(test, "POST", voiceUpload), 1u) << "never sent again";
         expectKeys(test, voiceUpload, 1);
         EXPECT_THAT(test.shownAtFault(), HasSubstr("may have been saved"));
         EXPECT_THAT(test.shownAt("read-lost"), HasSubstr("Your voice note 'Morning itch' may have been saved"));
         EXPECT_THAT(test.shownAt("read-lost"), HasSubstr("checks what the study holds"));
         EXPECT_THAT(test.shownAt("read-lost"), Not(HasSubstr("never stores it twice")));
       },
       nullptr, nullptr, {}, readAfterItFails(voiceListRead)},
      // A new take after the lost reply: the study holds the take submitted and no call replaces
      // it, so the phone reads first and says so; no second voice note is made.
      {"VoiceNoteLostThenANewTakeAsked", Start::enrolled, {Fault::replyLost, "POST", voiceUpload, 1},
       joined({voiceNoteSubmitted, okAlert,
               {"wait-for-gone Loading", "tap #recordButton", "wait-for Recording saved successfully 30",
                "snapshot-end", "alert OK", "tap #backBtn", "wait-for #addVoiceNoteBtn", "wait-for Morning itch",
                "wait-for-gone Loading", "snapshot-listed"}}),
       {},
       [](T test) {
         oneVoiceNoteNothingOnThePhone(test);
         EXPECT_EQ(callsMade(test, "POST", voiceUpload), 1u);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("a new one will be another voice note"));
         EXPECT_EQ(occurrences(test.shownAt("listed"), "Morning itch"), 1u) << test.shownAt("listed");
       }},
      droppedThenANewTake,
  };
}

INSTANTIATE_TEST_SUITE_P(VoiceInDoubt, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(voiceInDoubtRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
