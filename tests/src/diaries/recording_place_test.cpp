// Where a participant's recordings live and who reads them: a place of their own from the moment a
// recording is made, read only once their sign-in is complete and never moved at a sign-in or a
// sign-out; what earlier versions left where every sign-in reached it, filed with its owner or with
// no one; the note beside a recording read only up to its bound; and a recording's key kept until
// the study settles it.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/secure_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/document_picker_view_controller.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/recording_read_back.h"
#include "src/diaries/voice_recording_view_model.h"
#include "src/diaries/voice_upload_body.h"
#include "src/network/idempotency_key.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class RecordingPlaceTest : public testing_support::AppTest {
 protected:
  // The phone as a sign-in leaves it: the participant's number stored, and the code accepted or
  // not (a sign-in left at the code screen).
  static void signIn(std::int64_t participant, bool codeAccepted = true) {
    adoptParticipant(participant);
    platform::UserDefaults::standard().set(participant, SessionKey::userId);
    if (codeAccepted) Stored::loggedIn.set(true);
  }
  static void signOut() { LogoutViewModel().clearUserSession(); }
  static fs::path placeOf(std::int64_t participant) {
    return heldRecordingsFolder(AppConfig::shared().apiBaseURL, participant);
  }
  static std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static fs::path recorded(const std::string& title, const std::string& bytes) {
    const auto file = recordingFileURL(title);
    EXPECT_TRUE(file && platform::SecureFile::write(*file, bytes)) << title;
    return file.value_or(fs::path());
  }
};

TEST_F(RecordingPlaceTest, ARecordingIsReadOnlyInItsOwnersCompletedSignInAndNeverMoves) {
  signIn(7);
  const auto morning = recorded("Morning", "a morning");
  EXPECT_EQ(morning.parent_path(), placeOf(7));
  const auto scratch = recorderOutputFile();
  ASSERT_TRUE(scratch);
  EXPECT_EQ(scratch->parent_path(), placeOf(7)) << "the recorder's output is made there too";
  std::ofstream(*scratch) << "a take under way";
  EXPECT_EQ(keptRecordings().size(), 1u) << "the take under way is not listed";
  EXPECT_EQ(fs::status(placeOf(7)).permissions(), fs::perms::owner_all);

  const struct {
    const char* who;
    std::function<void()> signedIn;
  } others[] = {
      {"signed out", [] {}},
      {"the owner's sign-in left at the code", [] { signIn(7, false); }},
      {"another participant", [] { signIn(8); }},
      {"the owner's number on another back end", [] {
         AppConfig::shared().apiBaseURL = "http://127.0.0.1:1/other-study/api/";
         signIn(7);
       }},
  };
  const std::string home = AppConfig::shared().apiBaseURL;
  for (const auto& other : others) {
    signOut();
    other.signedIn();
    EXPECT_TRUE(keptRecordings().empty()) << other.who;
    EXPECT_TRUE(platform::UIDocumentPickerViewController::offeredFiles().empty()) << other.who;
    EXPECT_TRUE(fs::exists(morning)) << other.who << ": nothing moved";
    AppConfig::shared().apiBaseURL = home;
  }
  signOut();
  EXPECT_FALSE(recordingFileURL("Evening")) << "nowhere to record without a participant";
  EXPECT_FALSE(recorderOutputFile());
  signIn(7);
  const auto back = keptRecordings();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].file, morning);
  EXPECT_TRUE(fs::is_empty(platform::AppFolders::documents()));
}

// An earlier version kept recordings in the documents folder and moved them aside at a sign-out:
// at start, the recordings it left there, with their notes, go to the one participant they can be
// known to belong to, or to no one, once; nothing is deleted, nothing already in the owner's place
// is replaced, and every other file of the folder stays where the file picker finds it.
// What the recorder left when the program was killed, found at the next start: a take still
// recording is kept as far as its last checkpoint and told once; one killed before its first
// checkpoint goes without a word, listed nowhere; a stopped one not yet kept is kept without a word.
TEST_F(RecordingPlaceTest, ATakeKilledWhileRecordingIsKeptAndToldOnceAndAnEmptyOneGoesQuietly) {
  const struct {
    const char* what;
    bool stopped;
    std::string recorded;
    std::vector<std::string> told;
  } cases[] = {
      {"killed after a checkpoint", false, "ten seconds", {"Night itch"}},
      {"killed before the first checkpoint", false, "", {}},
      {"stopped, killed before it was kept", true, "the whole take", {}},
  };
  std::int64_t participant = 20;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    signIn(++participant);
    const Take take{"Night itch", voiceDiaryUploadPath, std::nullopt};
    noteTakeBegun(take);
    if (each.stopped) noteTakeStopped(take);
    ASSERT_TRUE(platform::SecureFile::write(placeOf(participant) / ".recording.m4a", each.recorded));

    EXPECT_EQ(takesKeptAtTheEnd(), each.told);
    EXPECT_TRUE(takesKeptAtTheEnd().empty()) << "told once";
    const auto kept = keptRecordings();
    ASSERT_EQ(kept.size(), each.recorded.empty() ? 0u : 1u);
    if (!kept.empty()) {
      EXPECT_EQ(readRecording(kept[0].file), platform::dataFromString(each.recorded));
    }
    EXPECT_EQ(namesIn(placeOf(participant)), kept.empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{"Night itch.m4a"});
  }
}

TEST_F(RecordingPlaceTest, WhatAnEarlierVersionLeftGoesToItsOwnerOrToNoOne) {
  const std::string otherBackEnd = "http://127.0.0.1:1/other-study/api/";
  // Each file holds its own name: the note is the one of the recording whose bytes that makes.
  const std::string evening = "Evening itch.m4a";
  const std::vector<std::string> left = {"." + recordingName(platform::Data(evening.begin(), evening.end())) + ".given",
                                         evening};
  // The participant's own documents, for the chat's file picker: none of them is a recording, nor
  // the note of one there.
  const std::vector<std::string> theirs = {".5b67fc778b067e90ba58cc6b058f2295.given", "Dr.Morgan", "Night.m4a.x1Y2z3",
                                           "Visit 2.Report", "notes.backup", "plain.txt"};
  const struct {
    const char* state;
    std::function<void()> prepare;
    fs::path owner;
  } cases[] = {
      {"signed in", [] { signIn(7); }, placeOf(7)},
      {"an earlier sign-out cut short before it set them aside",
       [&] {
         AppConfig::shared().apiBaseURL = otherBackEnd;
         signIn(5);
         signOut();
         AppConfig::shared().apiBaseURL = "http://127.0.0.1:2/api/";
       },
       heldRecordingsFolder(otherBackEnd, 5)},
      {"a sign-in begun, its code not accepted", [] { signIn(9, false); }, unclaimedRecordingsFolder()},
      {"no participant known", [] {}, unclaimedRecordingsFolder()},
  };
  const std::string home = AppConfig::shared().apiBaseURL;
  for (const auto& c : cases) {
    c.prepare();
    const auto documents = platform::AppFolders::documents();
    for (const auto& name : left) std::ofstream(documents / name) << name;
    for (const auto& name : theirs) std::ofstream(documents / name) << name;
    fs::create_directories(c.owner);
    std::ofstream(c.owner / "Evening itch.m4a") << "kept there before";
    fileRecordingsOfEarlierVersions();
    EXPECT_THAT(namesIn(documents), testing::ElementsAreArray(theirs)) << c.state;
    EXPECT_THAT(namesIn(c.owner), testing::ElementsAre(left[0], "Evening itch 2.m4a", left[1])) << c.state;
    fileRecordingsOfEarlierVersions();
    EXPECT_THAT(namesIn(documents), testing::ElementsAreArray(theirs)) << c.state << ": a second start moves nothing";
    EXPECT_EQ(namesIn(c.owner).size(), 3u) << c.state;
    for (const auto& name : theirs) fs::remove(documents / name);
    std::string before;
    platform::SecureFile::read(c.owner / "Evening itch.m4a", before);
    EXPECT_EQ(before, "kept there before") << c.state;
    fs::remove_all(platform::AppFolders::library() / "Held recordings");
    signOut();
    forgetParticipantChoices();
    AppConfig::shared().apiBaseURL = home;
  }

  // Held by an earlier version under the participant's number alone: theirs when the phone keeps
  // their choices, of the back end that numbered them; another number's stays, given to no one.
  signIn(5);
  signOut();
  const auto unsorted = platform::AppFolders::library() / "Held recordings";
  for (const char* number : {"5", "6"}) {
    fs::create_directories(unsorted / number);
    std::ofstream(unsorted / number / "Old.m4a") << number;
  }
  fileRecordingsOfEarlierVersions();
  EXPECT_THAT(namesIn(placeOf(5)), testing::ElementsAre("Old.m4a"));
  EXPECT_FALSE(fs::exists(unsorted / "5"));
  EXPECT_THAT(namesIn(unsorted / "6"), testing::ElementsAre("Old.m4a"));
}

// A note planted beside a recording, far past what the app writes, is not read: the recording is
// listed by its file's name, at once and without taking the note into memory. So is a recording
// past its own bound, which is not read either.
TEST_F(RecordingPlaceTest, TheNoteBesideARecordingIsReadOnlyUpToItsBound) {
  signIn(7);
  const platform::Data bytes = platform::dataFromString("a morning");
  const auto morning = recorded("Morning", "a morning");
  const CarriedKey key{newIdempotencyKey(), platform::Date::now()};
  noteRecordingGiven(morning, bytes, "Morning itch", voiceDiaryUploadPath, key);
  ASSERT_EQ(keptRecordings().at(0).title, "Morning itch");
  const auto note = placeOf(7) / ("." + recordingName(bytes) + ".given");
  ASSERT_TRUE(fs::exists(note));
  fs::resize_file(note, 300u << 20);
  auto listed = keptRecordings();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].title, "Morning") << "listed by its file's name";
  EXPECT_FALSE(listed[0].awaitingAnswer);
  EXPECT_FALSE(howRecordingWasGiven(morning, bytes));

  const auto huge = recorded("Huge", "");
  fs::resize_file(huge, largestRecording + 1);
  EXPECT_FALSE(readRecording(huge));
  EXPECT_EQ(keptRecordings().size(), 2u);
}

// A recording the study holds is let go in steps a kill can part: noted held, its file, its note.
// A kill after the first leaves a recording noted held: the next listing lets it go, never lists it
// as not sent. A kill that left a note beside no recording (after its recording went, or a
// participant's delete) leaves a note no state names: the next listing removes it, and nothing else.
TEST_F(RecordingPlaceTest, WhatAKillLeftOfARecordingLetGoIsFinishedAtTheNextListing) {
  signIn(7);
  const platform::Data morningBytes = platform::dataFromString("a morning");
  const auto morning = recorded("Morning", "a morning");
  const auto morningNote = placeOf(7) / ("." + recordingName(morningBytes) + ".given");
  noteRecordingGiven(morning, morningBytes, "Morning itch", voiceDiaryUploadPath,
                     CarriedKey{newIdempotencyKey(), platform::Date::now()});
  ASSERT_TRUE(platform::SecureFile::write(morningNote,
                                          std::string(voiceDiaryUploadPath) + "\nheld by the study\nMorning itch"));
  const auto evening = recorded("Evening", "an evening");
  const auto goneNote = placeOf(7) / ("." + recordingName(platform::dataFromString("deleted")) + ".given");
  ASSERT_TRUE(platform::SecureFile::write(goneNote, std::string(voiceDiaryUploadPath) + "\nnot sent\nDeleted"));
  const auto keptAtTheEnd = placeOf(7) / ".kept at the end";
  std::ofstream(keptAtTheEnd) << "Evening.m4a\n";

  const auto listed = keptRecordings();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].title, "Evening");
  EXPECT_EQ(namesIn(placeOf(7)), (std::vector<std::string>{".kept at the end", "Evening.m4a"}))
      << "the held recording and both notes gone, the other files kept";
  EXPECT_TRUE(fs::exists(evening));

  // The whole letting go, as a reply or a read that finds it held carries it out.
  const platform::Data eveningBytes = platform::dataFromString("an evening");
  noteRecordingGiven(evening, eveningBytes, "Evening", voiceDiaryUploadPath,
                     CarriedKey{newIdempotencyKey(), platform::Date::now()});
  recordingReachedTheStudy(evening, eveningBytes);
  EXPECT_TRUE(keptRecordings().empty());
  EXPECT_EQ(namesIn(placeOf(7)), (std::vector<std::string>{".kept at the end"}));
}

// The note keeps when the recording last left, whole seconds rounded down, through a new title and
// an answer that kept nothing; a note an earlier version wrote, without it, still gives its key.
TEST_F(RecordingPlaceTest, TheNoteKeepsWhenTheRecordingLastLeft) {
  signIn(7);
  const platform::Data bytes = platform::dataFromString("a morning");
  const auto morning = recorded("Morning", "a morning");
  const CarriedKey key{newIdempotencyKey(), platform::Date(1709251200)};
  const double leftAt = std::floor(platform::Date::now().timeIntervalSince1970());
  noteRecordingGiven(morning, bytes, "Morning itch", flareVoiceUploadPath, key);
  noteRecordingMeantAs(morning, bytes, "Morning walk", flareVoiceUploadPath);
  noteRecordingNotSent(morning, bytes);
  const auto given = howRecordingWasGiven(morning, bytes);
  ASSERT_TRUE(given && given->key && given->sentAt);
  EXPECT_EQ(given->key->madeAt.timeIntervalSince1970(), 1709251200);
  EXPECT_GE(given->sentAt->timeIntervalSince1970(), leftAt);
  EXPECT_LE(given->sentAt->timeIntervalSince1970(), leftAt + 1);

  const auto note = placeOf(7) / ("." + recordingName(bytes) + ".given");
  for (const std::string& state : {"awaiting its answer " + key.key + " 1709251200",
                                   "awaiting its answer " + key.key + " 1709251200 x"}) {
    ASSERT_TRUE(platform::SecureFile::write(note, std::string(flareVoiceUploadPath) + "\n" + state + "\nMorning"));
    const auto earlier = howRecordingWasGiven(morning, bytes);
    ASSERT_TRUE(earlier) << state;
    EXPECT_FALSE(earlier->sentAt) << state;
    EXPECT_EQ(earlier->key.has_value(), !state.ends_with(" x")) << "a state it cannot read gives no key";
  }
}

// Given with no answer, a recording keeps the key it went under beside it: across a new title,
// a read that finds the study lacks it, a sign-out and another participant's keys, so sent again
// it is the first one's repeat. Past the back end's two days the key names nothing there any more.
TEST_F(RecordingPlaceTest, ARecordingKeepsTheKeyItWasGivenUnderUntilTheStudySettlesIt) {
  signIn(7);
  const platform::Data bytes = platform::dataFromString("a morning");
  const auto file = recorded("Morning", "a morning");
  const auto first = recordingKey({bytes, "Morning", voiceDiaryUploadPath, file, std::nullopt})->carried();
  noteRecordingGiven(file, bytes, "Morning", voiceDiaryUploadPath, first);
  ASSERT_TRUE(keptRecordings().at(0).awaitingAnswer);

  noteRecordingMeantAs(file, bytes, "Morning walk", voiceDiaryUploadPath);
  EXPECT_TRUE(keptRecordings().at(0).awaitingAnswer) << "a new title is a correction of it";
  noteRecordingNotSent(file, bytes);
  EXPECT_FALSE(keptRecordings().at(0).awaitingAnswer);
  EXPECT_EQ(howRecordingWasGiven(file, bytes)->key->key, first.key) << "not in doubt, and still the same thing";

  signOut();
  signIn(8);
  EXPECT_NE(recordingKey({bytes, "Morning", voiceDiaryUploadPath, std::nullopt, std::nullopt})->key(), first.key);
  signOut();
  fs::remove(platform::AppFolders::library() / "kept-keys.json");
  signIn(7);
  EXPECT_EQ(recordingKey({bytes, "Morning walk", voiceDiaryUploadPath, file, std::nullopt})->key(), first.key);

  const CarriedKey stale{newIdempotencyKey(), platform::Date::now().addingTimeInterval(-keyLifetimeSeconds - 60)};
  noteRecordingGiven(file, bytes, "Morning", voiceDiaryUploadPath, stale);
  EXPECT_NE(recordingKey({bytes, "Morning", voiceDiaryUploadPath, file, std::nullopt})->key(), stale.key)
      << "the back end has forgotten it";
}

// Where My Diary looks for a recording in doubt: an entry naming its upload proves it stored; the
// entries under its title are compared byte for byte; only the voice diary's whole list, for a
// recording of the voice diary, proves by its absence that the study lacks it.
TEST_F(RecordingPlaceTest, MyDiaryLooksForARecordingInDoubtByItsNameThenItsTitlesBytes) {
  const platform::Data bytes = platform::dataFromString("a morning");
  const auto entry = [](std::string fileName, std::string title, std::string address) {
    MyDiaryModel model;
    model.fileName = std::move(fileName);
    model.title = std::move(title);
    model.filePath = std::move(address);
    return model;
  };
  const std::string stored = "http://127.0.0.1:8750/api/recordings/voiceNote_1_ab.m4a";
  const std::vector<MyDiaryModel> listed = {entry("voiceNote_1_aa.m4a", "Evening", stored + "?evening"),
                                            entry("voiceNote_1_ab.m4a", " Morning itch", stored),
                                            entry("voiceNote_1_ac.m4a", "Morning itch", "file:///etc/passwd"),
                                            entry("voiceNote_1_ad.m4a", "Morning itch", stored + "?2")};
  const KeptRecording diary{"Morning itch.m4a", "Morning itch", voiceDiaryUploadPath, platform::Date::now(), true};
  auto search = searchFor(diary, bytes, listed, true);
  EXPECT_FALSE(search.named);
  EXPECT_THAT(search.addressesToCompare, testing::ElementsAre(stored, stored + "?2")) << "only addresses to open";
  EXPECT_TRUE(search.absenceProvesNotStored);

  auto flare = diary;
  flare.path = flareVoiceUploadPath;
  EXPECT_FALSE(searchFor(flare, bytes, listed, true).absenceProvesNotStored) << "a flare is not in the diary's list";
  EXPECT_FALSE(searchFor(diary, bytes, listed, false).absenceProvesNotStored) << "a flare list shows one day";

  auto named = listed;
  named.push_back(entry(voiceUploadFileName(bytes), "Renamed", stored));
  EXPECT_TRUE(searchFor(diary, bytes, named, true).named);
}

}  // namespace
}  // namespace app
