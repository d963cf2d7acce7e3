// The diaries walked through the program's screens against the study server: a voice note
// recorded and played back to its end from the address the server lists, and a photo-diary entry
// that keeps what was typed across a visit to the alerts.
#include <gmock/gmock.h>


#include <filesystem>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// Walks a participant's diaries end to end: each test enrols an account on the server, appends its
// taps and waits to the commands from firstStart, and runs the whole script in one walk. Snapshots
// named in the script are read back afterwards through printedAt, so both places must use the same
// name. What the screens showed is then set against the records the server stored, and in the
// storage-bound test against the files left in the phone's folder as well. That test walks a
// second time, signing in again to find what the first walk left behind.
class DiariesWalkTest : public ParticipantWalkTest {
 protected:
  // One pair serves the enrolment, the first start and the later sign-in, so all of them concern
  // the same participant.
  static constexpr const char* email = "noor@example.org";
  static constexpr const char* password = "Secret#78";
};

TEST_F(DiariesWalkTest, AVoiceNotePlaysToItsEndFromTheServer) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> script = firstStart(email, password);
  // The second tap on the record button ends the recording, so it waits until the timer shows 11.
  // During playback the label must be seen as Stop before Play is waited for: that way Play marks
  // the end of playback, reached without a tap, and not a label left from before it began.
  for (const std::string& line : std::vector<std::string>{
           "tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn",
           "tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Morning itch",
           "tap #recordButton", "wait-for UILabel \"11\" #timerLbl 60", "tap #recordButton", "tap #submitBtn",
           "wait-for Recording saved successfully", "alert OK", "wait-for Morning itch", "tap Morning itch",
           "wait-for #mPlayButton", "tap #mPlayButton", "wait-for UILabel \"Stop\" #mPlayLabel",
           snapshot("diaries-1-playing"), "wait-for UILabel \"Play\" #mPlayLabel 25", snapshot("diaries-2-played")}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  EXPECT_THAT(printedAt("diaries-1-playing"), HasSubstr("Morning itch"));
  EXPECT_THAT(printedAt("diaries-2-played"), Not(HasSubstr("Recording not available")));
  const auto notes = storedRecords("voiceNote");
  // Fatal, because the lines below index the first record; a second record would mean the note was
  // stored twice.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["title"], "Morning itch");
  // The recording was stopped with 11 on the timer; a floor of 10 leaves room for a duration
  // counted one lower.
  EXPECT_GE(notes[0]["duration"].get<int>(), 10);
}

TEST_F(DiariesWalkTest, APhotoDiaryEntryKeepsItsTitleAcrossAVisitToTheAlerts) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> script = firstStart(email, password);
  // The title is typed once, before the alerts are opened, and never again, so the title saved
  // later can only be the one that outlived the visit.
  for (const std::string& line : std::vector<std::string>{
           "tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn", "tap #rightthighBtn",
           "wait-for Select Option", "alert Camera", "wait-for Take Picture", "tap #timerSelectionBtn", "tap Off",
           "tap Take Picture", "wait-for Use Photo", "tap Use Photo", "wait-for Keep and attach to My Diary",
           "alert Keep and attach to My Diary", "wait-for #titleField", "type #titleField Right thigh, evening",
           "tap #notificationBtn", "wait-for NotificationsViewController", "tap #backBtn", "wait-for #titleField",
           snapshot("diaries-3-photo-entry-after-alerts"), "tap #saveBtn", "wait-for Image saved to your diary",
           "alert OK", "wait-for Right thigh, evening", snapshot("diaries-4-photo-diary"),
           // From the side menu's diary, after a look at a new note (whose Back clears the side-menu
           // flag), the photograph's review closes back onto the diary, not Home.
           "tap #sideMenuBtn", "wait-for #sideTableView", "tap My Diary", "wait-for #addVoiceNoteBtn",
           "tap Text Notes", "tap #addVoiceNoteBtn", "wait-for #submitBtn", "tap #backBtn",
           "wait-for #addVoiceNoteBtn", "tap Photos", "wait-for Right thigh, evening", "tap Right thigh, evening",
           "wait-for #mOKButton", snapshot("diaries-5-photo-review"), "tap #mOKButton",
           "wait-for MyDiaryViewController", snapshot("diaries-6-back-in-the-diary")}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  // The walk has already waited for the diary's own screen; these two checks make sure that Home
  // is not showing in the same snapshot.
  EXPECT_THAT(printedAt("diaries-6-back-in-the-diary"), Not(HasSubstr("HomeViewController")));
  EXPECT_THAT(printedAt("diaries-6-back-in-the-diary"), Not(HasSubstr("sync Apple health data")));
  // Taken before Save, this snapshot shows the form itself still holding the title, apart from
  // what the server received.
  EXPECT_THAT(printedAt("diaries-3-photo-entry-after-alerts"), HasSubstr("PhotosDiaryViewController"));
  EXPECT_THAT(printedAt("diaries-3-photo-entry-after-alerts"), HasSubstr("Right thigh, evening"));
  const auto entries = storedRecords("photoDiary");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["title"], "Right thigh, evening");
  // A record without a photo key reads as an empty string here, so a missing photograph fails just
  // as an empty one does.
  EXPECT_FALSE(entries[0].value("photo", "").empty()) << "the photograph is kept as a file";
}

// At the participant's storage bound the server refuses what the diaries send, with its reason:
// the photo-diary road tells it once, the voice note in the server's words. The refused recording
// stays on the phone: a sign-out says so and may be cancelled, sets it aside from whoever signs in
// next, and the owner's sign-in brings it back.
TEST_F(DiariesWalkTest, AtTheStorageBoundTheReasonIsToldOnceAndTheRefusedRecordingOutlivesASignOut) {
  enrolThroughTheServer(email, password);
  reachStorageBound();
  // A fatal assertion inside a helper returns only from that helper, so the test has to stop
  // itself before walking with the bound not reached.
  if (HasFatalFailure()) return;

  std::vector<std::string> script = firstStart(email, password);
  // Both refusals show the same words, so the first alert is closed and its form left before the
  // voice note is made. Logout is tapped twice: Cancel must lead back to the diary, and the second
  // attempt must give the warning again before it signs out.
  for (const std::string& line : std::vector<std::string>{
           "tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn", "tap #rightthighBtn",
           "wait-for Select Option", "alert Camera", "wait-for Take Picture", "tap #timerSelectionBtn", "tap Off",
           "tap Take Picture", "wait-for Use Photo", "tap Use Photo", "wait-for Keep and attach to My Diary",
           "alert Keep and attach to My Diary", "wait-for #titleField", "wait-for-gone Loading",
           "type #titleField Right thigh", "tap #saveBtn", "wait-for You have stored as much",
           snapshot("diaries-bound-1-photo-refused"), "alert OK", "tap #backBtn", "wait-for #wholeFrontBtn", "tap #backBtn", "wait-for #sideMenuBtn",
           "tap #sideMenuBtn", "wait-for #sideTableView", "tap My Diary", "wait-for #addVoiceNoteBtn",
           "tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Evening itch",
           "tap #recordButton", "wait-for UILabel \"11\" #timerLbl 60", "tap #recordButton", "tap #submitBtn",
           "wait-for You have stored as much", snapshot("diaries-bound-2-voice-refused"), "alert OK", "tap #backBtn",
           "wait-for #addVoiceNoteBtn", "tap #sideMenuBtn", "wait-for #sideTableView", "tap Logout",
           "wait-for Kept on this phone", snapshot("diaries-bound-3-sign-out-told"), "alert Cancel",
           "wait-for #addVoiceNoteBtn", "tap #sideMenuBtn", "wait-for #sideTableView", "tap Logout",
           "wait-for Kept on this phone", "alert Logout", "wait-for #emailAddressTextField",
           snapshot("diaries-bound-4-signed-out")}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  // Searches the output of the walk and not one snapshot, so the message counts wherever it
  // appeared.
  EXPECT_THAT(output, Not(HasSubstr("Request is taking longer")))
      << "the body map's refusal is told once, by the entry";
  EXPECT_THAT(printedAt("diaries-bound-1-photo-refused"), HasSubstr("PhotosDiaryViewController"));
  EXPECT_THAT(printedAt("diaries-bound-2-voice-refused"), HasSubstr("Failed"));
  EXPECT_THAT(printedAt("diaries-bound-3-sign-out-told"), HasSubstr("1 voice recording on this phone is not sent yet"));
  EXPECT_TRUE(storedRecords("photoDiary").empty());

  const auto phone = folder / "phone";
  // Collects the .m4a files at any depth below a folder. With the error code passed in, a folder
  // that does not exist gives an empty list instead of an exception.
  const auto recordingsIn = [](const std::filesystem::path& place) {
    std::vector<std::filesystem::path> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(place, ignored)) {
      if (entry.path().extension() == ".m4a") found.push_back(entry.path());
    }
    return found;
  };
  EXPECT_TRUE(recordingsIn(phone / "Documents").empty()) << "out of the next participant's reach";
  const auto held = recordingsIn(phone / "Library" / "Held recordings");
  // Fatal, since the name of the first file is read next.
  ASSERT_EQ(held.size(), 1u) << "kept, not deleted";
  // The file carries the title typed on the form, "Evening itch", with the extension added.
  EXPECT_EQ(held[0].filename(), "Evening itch.m4a");

  auto again = signInAgainCommands(email, password);
  // The entries are spelled as std::string because the loop deduces one element type for the
  // braced list, and bare literals beside the result of snapshot would not agree.
  for (const std::string& line : {std::string("tap #sideMenuBtn"), std::string("wait-for My Diary"),
                                  std::string("tap My Diary"), std::string("wait-for Not sent"),
                                  std::string("wait-for-gone Loading"), snapshot("diaries-bound-5-back")}) {
    again.push_back(line);
  }
  ASSERT_EQ(walk(lines(again)), 0) << output;
  EXPECT_THAT(printedAt("diaries-bound-5-back"), HasSubstr("Evening itch")) << "the owner finds it again";
  // Compares whole paths with the list taken before the owner signed in again, so a moved,
  // renamed, deleted or additional recording fails.
  EXPECT_EQ(recordingsIn(phone / "Library" / "Held recordings"), held) << "where it was made, never moved";
}

}  // namespace
}  // namespace e2e
