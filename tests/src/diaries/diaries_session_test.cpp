// A participant walks the diary through the program's script host with the test back end
// answering: the hub, a text note, a voice note recorded, uploaded and played back, and a
// photograph kept in the diary. Each step's screen is kept as a picture.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/app_folders.h"
#include "platform/media/aac_file.h"
#include "platform/ui/hosts/application_main.h"
#include "src/base/photo_diary_handover.h"
#include "src/diaries/recording_file.h"
#include "tests/src/diaries/diaries_screen_test.h"
#include "tests/support/snapshot_folder.h"
#include "tests/support/owner_only.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing_support::ScriptedReply;

// Runs a whole script against one scene and afterwards checks the screen text printed for a step,
// the pictures on disk and the requests the back end received. Replies have to be set before runOn
// is called, because it returns only when the script has ended. A step's name, such as 7-playing,
// ties the snapshot command in a script to the checks after it, so the two must change together.
class DiariesSessionTest : public DiariesScreenTest {
 protected:
  // The path is rebuilt from the step's name each time, so that the snapshot command in the script
  // and the later search for that command in the output have the same text.
  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "diaries-" + step).string();
  }
  std::string snap(const std::string& step) { return "snapshot " + picture(step); }
  // Ends each command with a newline, the last one included, since the host reads the script line
  // by line; a command must not hold a newline of its own.
  static std::string lines(std::initializer_list<std::string> commands) {
    std::string script;
    for (const auto& command : commands) script += command + "\n";
    return script;
  }
  // Starts the program on a navigation stack whose root is the scene (its bar hidden as the app
  // keeps it), prepared by `prepare`, and runs the commands.
  int runOn(const std::string& identifier, const std::string& commands,
            std::function<void(platform::UIViewController&)> prepare = {}) {
    // Captures by value, because the registered factory can outlive this call and its parameters.
    platform::UIStoryboard::registerScene("Main", "DiariesSession", [identifier, prepare] {
      auto screen = platform::UIStoryboard::named("MyDiary")->instantiateViewController(identifier);
      // Runs before the screen becomes the root of the stack, so that whatever is handed to it is
      // in place before it is shown.
      if (prepare) prepare(*screen);
      auto stack = platform::UINavigationController::withRoot(screen);
      stack->setNavigationBarHidden(true, false);
      return stack;
    });
    // The scene must be registered and made the initial one before the application main below
    // starts, as the launch opens it.
    platform::UIStoryboard::setInitialScene("Main", "DiariesSession");
    const auto script = (dataFolder() / "session.txt").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host opens it.
    std::ofstream(script) << commands;
    // Returns the host's exit status, which the tests compare with 0; on a mismatch they print
    // both collected streams, which show how far the script got.
    return platform::UIApplicationMain({"velm-qir", "--script", script}, nullptr,
                                       platform::HostStreams{input, output, errors});
  }
};

// The walk relies on the hub's state: #addVoiceNoteBtn opens the note form, with #titleTextField,
// while the text notes are listed, and the recording form, with #mTitleTextField, once the note
// has been saved. The take lasts 3 + 8 = 11 seconds, just past the ten it needs before
// #recordButton can stop it. During playback, 1 second leaves the 4-second sound running and 5
// more carry the clock past its end.
TEST_F(DiariesSessionTest, NotesAndAVoiceNoteRecordedUploadedAndPlayedBack) {
  // Recording and playback run on the test's clock, which only `wait` moves: the 4 s recording
  // is still playing when the test looks, however slow the machine.
  useTestClock(platform::Date::now());
  const auto sound = platform::AppFolders::temporary() / "morning.m4a";
  // Makes a real sound file of four seconds, 16000 * 4 samples at 16000 a second; silence is
  // enough, as the checks look at labels and lengths. The call yields an error on failure, hence
  // the ASSERT_FALSE.
  ASSERT_FALSE(platform::writeAACFile(sound, std::vector<float>(16000 * 4, 0.0f), 16000, 16000));
  std::ifstream stream(sound, std::ios::binary);
  // Serves the sound at the address that the first list entry below builds from baseURL, which
  // must end in a slash for the two parts to join.
  backEnd.server.reply("GET", "/voice/morning.m4a",
                       ScriptedReply(200, std::string(std::istreambuf_iterator<char>(stream), {})).typed("audio/mp4"));
  // The durations are in seconds and cover both forms of the label: 4 is shown as 0:04, and 3725 =
  // 3600 + 2 * 60 + 5 as 1:02:05. The second entry has no filePath, so the script plays the first.
  backEnd.reply("GET", "userVoiceDiary/getUserVoiceDiaries/7",
                ScriptedReply(200, R"({"data":[{"title":"Morning itch","duration":4,"date":"2024-05-14 10:20:30.123",
                    "filePath":")" + backEnd.server.baseURL() +
                                       R"(voice/morning.m4a"},
                    {"title":"Long walk","duration":3725,"date":"2024-05-02 18:00:00.000"}]})"));
  backEnd.reply("GET", "userTextDiary/getUserTextDiaries/7",
                ScriptedReply(200, R"({"data":[{"id":1,"title":"Slept badly","text":"Woke up twice scratching.",
                    "date":"2024-05-03 07:00:00.000"}]})"));
  backEnd.reply("POST", "userTextDiary/saveUserTextDiary",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Your note is saved"}})"));
  // The script waits for "Recording saved successfully", not for this "Uploaded": the alert's
  // wording is the app's own, whereas the note's alert above repeats the reply's message.
  backEnd.reply("POST", "userVoiceDiary/qirUploadUserVoice",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Uploaded"}})"));

  // The microphone records as the clock runs, and a recording stops only after ten seconds.
  // Played, the recording shows Stop from its first second until the clock passes its end.
  ASSERT_EQ(runOn("MyDiaryViewController", lines({"wait-for 1:02:05 minutes",
                                                  snap("1-voice-list"),
                                                  "tap Text Notes",
                                                  "wait-for Slept badly",
                                                  snap("2-note-list"),
                                                  "tap #addVoiceNoteBtn",
                                                  "type #titleTextField After lunch",
                                                  "type #descTextField Hands itchy again",
                                                  snap("3-new-note"),
                                                  "tap #submitBtn",
                                                  "wait-for Your note is saved",
                                                  snap("3-note-saved"),
                                                  "alert OK",
                                                  "wait-for #addVoiceNoteBtn",
                                                  "tap #addVoiceNoteBtn",
                                                  "type #mTitleTextField Evening",
                                                  "tap #recordButton",
                                                  "wait 3",
                                                  "wait-for UILabel \"3\" #timerLbl",
                                                  snap("4-recording"),
                                                  "wait 8",
                                                  "wait-for UILabel \"11\" #timerLbl",
                                                  "tap #recordButton",
                                                  snap("5-recorded"),
                                                  "tap #submitBtn",
                                                  "wait-for Recording saved successfully",
                                                  snap("6-uploaded"),
                                                  "alert OK",
                                                  "wait-for Morning itch",
                                                  "tap Morning itch",
                                                  "tap #mPlayButton",
                                                  "settle",
                                                  "wait 1",
                                                  "wait-for Stop",
                                                  snap("7-playing"),
                                                  "wait 5",
                                                  "wait-for UILabel \"Play\" #mPlayLabel"})),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("1-voice-list")), HasSubstr("0:04 minutes"));
  EXPECT_THAT(screenAfter("snapshot " + picture("1-voice-list")), HasSubstr("1:02:05 minutes"));
  // The day comes from the first entry's date, 2024-05-14.
  EXPECT_THAT(screenAfter("snapshot " + picture("1-voice-list")), HasSubstr("14th"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-note-list")), HasSubstr("Slept badly"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-note-saved")), HasSubstr("Your note is saved"));
  EXPECT_THAT(screenAfter("snapshot " + picture("4-recording")), HasSubstr("Recording"));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-recorded")), HasSubstr("Recorded"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-uploaded")), HasSubstr("Recording saved successfully"));
  EXPECT_THAT(screenAfter("snapshot " + picture("7-playing")), HasSubstr("Stop"));
  EXPECT_THAT(screenAfter("snapshot " + picture("7-playing")), HasSubstr("0:04"));
  const auto uploads = requestsTo("userVoiceDiary/qirUploadUserVoice");
  // Exactly one upload may arrive, and the title has to be the last part of its form; a part added
  // after it would fail the checks below. The assertions stop the test before back() could be
  // called on an empty list.
  ASSERT_EQ(uploads.size(), 1u);
  ASSERT_FALSE(uploads[0].parts.empty());
  EXPECT_EQ(uploads[0].parts.back().name, "title");
  EXPECT_EQ(uploads[0].parts.back().content, "Evening");
  // If no request was recorded, at(0) throws and the test fails, instead of reading past the end.
  EXPECT_EQ(requestsTo("userTextDiary/saveUserTextDiary").at(0).json->at("title"), "After lunch");
  EXPECT_TRUE(std::filesystem::exists(picture("7-playing")));
  EXPECT_EQ(testing_support::readableByOthers(dataFolder()), "") << "every file and folder the app made is its owner's";
}

// A voice note whose Submit and whose send on leaving both get no answer is told it may have been
// saved and kept; My Diary, finding the study's list without it, lists it as not sent, and its Send
// hands it to the study, after which the phone holds none.
TEST_F(DiariesSessionTest, ARecordingNotSentOnLeavingIsKeptAndSentFromTheList) {
  useTestClock(platform::Date::now());
  const char* saved = R"({"data":{"isSuccess":true,"responseMessage":"Uploaded"}})";
  // One turn for each reading of the list that the walk causes: on opening the hub, on coming back
  // after Keep, and after Send. The entry appears in the third alone, with 11 seconds shown as
  // 0:11 minutes.
  backEnd.replyInTurn("GET", "userVoiceDiary/getUserVoiceDiaries/7",
                      {ScriptedReply(200, R"({"data":[]})"), ScriptedReply(200, R"({"data":[]})"),
                       ScriptedReply(200, R"({"data":[{"title":"Evening","duration":11,"date":"2024-05-14 19:00:00.000"}]})")});
  // Dropped after 0 bytes, the first two uploads reach the server but bring the phone no answer,
  // so the app cannot know whether they were saved and has to say "may have been saved". They
  // answer Submit and the send that Back makes; the third turn answers Send in the list.
  backEnd.replyInTurn("POST", "userVoiceDiary/qirUploadUserVoice",
                      {ScriptedReply(200, saved).droppedAfter(0), ScriptedReply(200, saved).droppedAfter(0),
                       ScriptedReply(200, saved)});

  ASSERT_EQ(runOn("MyDiaryViewController", lines({"wait-for No entries yet",
                                                  "tap #addVoiceNoteBtn",
                                                  "type #mTitleTextField Evening",
                                                  "tap #recordButton",
                                                  "wait 11",
                                                  "wait-for UILabel \"11\" #timerLbl",
                                                  "tap #recordButton",
                                                  "tap #submitBtn",
                                                  "wait-for [OK]",
                                                  "alert OK",
                                                  "tap #backBtn",
                                                  "wait-for Recording may have been saved",
                                                  snap("13-recording-not-sent"),
                                                  "alert Keep",
                                                  "wait-for Not sent",
                                                  snap("14-recording-kept"),
                                                  "tap Send",
                                                  "wait-for Recording saved successfully",
                                                  "alert OK",
                                                  "wait-for 0:11 minutes",
                                                  snap("15-recording-sent")})),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("13-recording-not-sent")),
              HasSubstr("It is kept on this phone: send it again now, or keep it and send it later from My Diary."));
  EXPECT_THAT(screenAfter("snapshot " + picture("14-recording-kept")), HasSubstr("Evening"));
  // The kept row has to go once its send succeeds, or the recording would be listed twice, once
  // from the phone and once from the study.
  EXPECT_THAT(screenAfter("snapshot " + picture("15-recording-sent")), testing::Not(HasSubstr("Not sent")));
  const auto uploads = requestsTo("userVoiceDiary/qirUploadUserVoice");
  ASSERT_EQ(uploads.size(), 3u);
  // The key has to stay the same from the form's two attempts to the later one from the list. It
  // lets a server recognise a repeat, which matters here because an unanswered upload may well
  // have been stored.
  for (const auto& upload : uploads) {
    EXPECT_EQ(upload.headers.value("Idempotency-Key"), uploads[0].headers.value("Idempotency-Key"));
  }
  // The folder itself must still exist, because std::filesystem::is_empty throws for a missing
  // path.
  EXPECT_TRUE(std::filesystem::is_empty(*signedInRecordingsFolder())) << "the sent recording left the phone";
}

// Back with a take under way asks before it stops it, and stopped there the take is kept on the
// phone, whole, where My Diary lists it to send.
TEST_F(DiariesSessionTest, BackWithATakeUnderWayAsksBeforeStoppingItAndKeepsIt) {
  useTestClock(platform::Date::now());
  backEnd.reply("GET", "userVoiceDiary/getUserVoiceDiaries/7", ScriptedReply(200, R"({"data":[]})"));
  // Eight seconds is less than the ten #recordButton asks for before it stops a take, so this also
  // shows that Stop and Keep accepts a shorter one. Snapshot 17 is taken while the question is
  // open, before the take has been stopped.
  ASSERT_EQ(runOn("MyDiaryViewController", lines({"wait-for No entries yet",
                                                  "tap #addVoiceNoteBtn",
                                                  "type #mTitleTextField Knee rash",
                                                  "tap #recordButton",
                                                  "wait 8",
                                                  "wait-for UILabel \"8\" #timerLbl",
                                                  snap("16-take-under-way"),
                                                  "tap #backBtn",
                                                  "wait-for [Stop and Keep]",
                                                  snap("17-take-still-going"),
                                                  "alert Stop and Keep",
                                                  "wait-for Not sent",
                                                  snap("18-take-kept")})),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter(snap("16-take-under-way")), HasSubstr("Recording"));
  EXPECT_THAT(screenAfter(snap("17-take-still-going")), HasSubstr("Your recording is still going"));
  EXPECT_THAT(screenAfter(snap("18-take-kept")), HasSubstr("Knee rash"));
  const auto kept = keptRecordings();
  // Stops here unless exactly one recording was kept, since the next line reads the first.
  ASSERT_EQ(kept.size(), 1u);
  // Measures the stored bytes themselves, so a file cut short would fail; any length from 7.5 to
  // 8.5 seconds passes.
  EXPECT_NEAR(*platform::audioDuration(*readRecording(kept[0].file)), 8, 0.5) << "the whole take";
}

TEST_F(DiariesSessionTest, APhotographIsKeptInTheDiary) {
  // One image plays both parts: the photograph handed to the form and the one the server later
  // returns.
  const auto photoPNG = platform::UIImage::named("childDP")->pngData();
  backEnd.reply("POST", "userPhotoDiary/saveUserPhotoDiaryForQirStudy",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  // Replaces the empty photo list that the fixture's SetUp scripted. The entry holds only a path;
  // the picture itself comes from a separate getPhoto request, answered below.
  backEnd.reply(
      "GET", "userPhotoDiary/getUserPhotoDiaries",
      ScriptedReply(200, R"({"data":[{"id":9,"title":"Left elbow","userName":"ada","filePath":"d/9.png"}]})"));
  backEnd.reply("GET", "userPhotoDiary/getPhoto",
                ScriptedReply(200, platform::stringFromData(photoPNG)).typed("image/png"));

  ASSERT_EQ(runOn("PhotosDiaryViewController",
                  lines({snap("8-photo-entry"), "type #titleField Left elbow", "tap #saveBtn",
                         "wait-for Image saved to your diary", snap("9-photo-saved"), "alert OK",
                         "wait-for UILabel \"Left elbow\"", snap("10-photo-list")}),
                  [](platform::UIViewController& screen) {
                    // The factory hands over a plain view controller, so the photograph goes in
                    // through the handover interface. A screen without that interface is left
                    // unprepared, and the script still runs.
                    if (auto* target = dynamic_cast<PhotoDiaryTarget*>(&screen)) {
                      target->prepareWithPhoto(platform::UIImage::named("childDP"), "AAEC");
                    }
                  }),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("9-photo-saved")), HasSubstr("Image saved to your diary"));
  EXPECT_THAT(screenAfter("snapshot " + picture("10-photo-list")), HasSubstr("Left elbow"));
  EXPECT_EQ(requestsTo("userPhotoDiary/saveUserPhotoDiaryForQirStudy").at(0).json->at("title"), "Left elbow");
}

// Titles as long as the server keeps (64,000 characters) are cut on the hub's rows (a voice title
// at three lines, beside two long ones that differ at their ends, drawn whole), and the hub draws
// them as soon as it would draw a short one.
TEST_F(DiariesSessionTest, TheLongestTitlesAreCutOnTheHubsRows) {
  // The opening is 21 characters and each addition 32, so the loop stops after 2000 additions at
  // 64021, and resize then cuts the title to exactly 64000. The text is plain ASCII, so bytes and
  // characters agree.
  std::string title = "Flare on both wrists ";
  while (title.size() < 64000) title += "after gardening, itchy at night ";
  title.resize(64000);
  // The title holds no quote or backslash, so it can be pasted into the JSON without escaping.
  const std::string entry = R"({"title":")" + title + R"(","duration":4,"date":"2024-05-14 10:20:30.123"})";
  backEnd.reply("GET", "userVoiceDiary/getUserVoiceDiaries/7",
                ScriptedReply(200, R"({"data":[)" + entry + R"(,
                    {"title":"Itch at night after the new cream, left wrist","duration":65,"date":"2024-05-13 08:15:00.000"},
                    {"title":"Itch at night after the new cream, right wrist","duration":70,"date":"2024-05-12 08:15:00.000"}]})"));
  backEnd.reply("GET", "userTextDiary/getUserTextDiaries/7", ScriptedReply(200, R"({"data":[]})"));
  backEnd.reply("GET", "userPhotoDiary/getUserPhotoDiaries",
                ScriptedReply(200, R"({"data":[{"id":9,"title":")" + title + R"(","userName":"ada","filePath":"d/9.png"}]})"));
  backEnd.reply("GET", "userPhotoDiary/getPhoto",
                ScriptedReply(200, platform::stringFromData(platform::UIImage::named("childDP")->pngData())).typed("image/png"));

  // Waits for the first row (4 seconds, 0:04) and the last (70 seconds, 1:10), so the long title
  // must not keep the rows after it from appearing.
  ASSERT_EQ(runOn("MyDiaryViewController", lines({"wait-for 0:04 minutes", "wait-for 1:10 minutes",
                                                  snap("11-long-voice-titles"), "tap Photos",
                                                  "wait-for #affecedAreaImgView", snap("12-long-photo-title")})),
            0)
      << errors.str() << output.str();

  // The text check covers the title's opening words; how the rows are cut can be seen in the
  // pictures, which must therefore exist.
  for (const std::string step : {"11-long-voice-titles", "12-long-photo-title"}) {
    const std::string screen = screenAfter("snapshot " + picture(step));
    EXPECT_THAT(screen, HasSubstr("Flare on both wrists")) << step;
    EXPECT_TRUE(std::filesystem::exists(picture(step))) << step;
  }
}

// A note title typed with emoji sequences (a family, a skin tone, a flag) is sent as typed, and
// titles holding them draw each sequence as one emoji, in the form's field and on the list.
TEST_F(DiariesSessionTest, NoteTitlesWithEmojiSequencesAreSentAndShownAsTyped) {
  // Four people joined by three zero-width joiners (U+200D): seven code points that are to be
  // drawn as one emoji.
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
  // A thumb followed by a skin tone modifier, which colours the sign before it and is not drawn by
  // itself.
  const std::string thumbsUp = "\U0001F44D\U0001F3FD";
  // Two regional indicator letters, J and P, which form a flag only as a pair.
  const std::string flag = "\U0001F1EF\U0001F1F5";
  const std::string listed = "Hands calm " + thumbsUp + " after the trip " + flag;
  // The three sequences stand side by side with no space, so the drawing has to find for itself
  // where each one ends.
  const std::string typed = "Family day " + family + thumbsUp + flag;
  backEnd.reply("GET", "userVoiceDiary/getUserVoiceDiaries/7", ScriptedReply(200, R"({"data":[]})"));
  backEnd.reply("GET", "userTextDiary/getUserTextDiaries/7",
                ScriptedReply(200, R"({"data":[{"id":1,"title":")" + listed +
                                       R"(","text":"Woke up once.","date":"2024-05-03 07:00:00.000"}]})"));
  backEnd.reply("POST", "userTextDiary/saveUserTextDiary",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Your note is saved"}})"));

  // The script waits for the whole typed title before the snapshot and Submit, so a field that
  // lost part of a sequence would stop the walk there.
  ASSERT_EQ(runOn("MyDiaryViewController", lines({"wait-for No entries yet",
                                                  "tap Text Notes",
                                                  "wait-for " + listed,
                                                  snap("19-emoji-title-listed"),
                                                  "tap #addVoiceNoteBtn",
                                                  "type #titleTextField " + typed,
                                                  "type #descTextField Hands calm.",
                                                  "wait-for " + typed,
                                                  snap("20-emoji-title-typed"),
                                                  "tap #submitBtn",
                                                  "wait-for Your note is saved"})),
            0)
      << errors.str() << output.str();

  // Compares the whole string, so a joiner or modifier lost on the way to the server would fail.
  EXPECT_EQ(requestsTo("userTextDiary/saveUserTextDiary").at(0).json->at("title"), typed);
  EXPECT_THAT(screenAfter("snapshot " + picture("19-emoji-title-listed")), HasSubstr(listed));
  EXPECT_THAT(screenAfter("snapshot " + picture("20-emoji-title-typed")), HasSubstr(typed));
  EXPECT_TRUE(std::filesystem::exists(picture("20-emoji-title-typed")));
}

}  // namespace
}  // namespace app
