// A voice note whose upload got no answer the study may hold: before anything of it goes again
// (Submit, Back, a new take, Send Again), the screen reads the study's voice list and knows the
// recording there by its bytes. Held, it is told saved and nothing is sent; not held, it goes as
// first sent; the read failing too, nothing is sent and it may have been saved.
#include <gmock/gmock.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/clock.h"
#include "platform/media/aac_file.h"
#include "platform/net/reachability.h"
#include "src/base/unsent_words.h"
#include "src/components/submit_in_doubt.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_upload_body.h"
#include "tests/src/diaries/voice_recording_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* savedReply = R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})";
constexpr const char* voiceList = "userVoiceDiary/getUserVoiceDiaries/7";
constexpr const char* storedAt = "recordings/walk.m4a";

// What the study's list shows of the recording sent.
enum class Shows { itsBytes, otherBytes, nothing, noList };

// What the study's list shows, and how many uploads leave the phone in all.
struct Case {
  Shows shows;
  std::size_t uploads;
};

class VoiceRecordingInDoubtTest : public VoiceRecordingViewControllerTest {
 protected:
  // The list answers as `shows` says, its one entry titled `title` at an address that serves
  // `bytes` (another recording's where it shows other bytes).
  void studyShows(Shows shows, const platform::Data& bytes, const std::string& title = "Walk") {
    const std::string entry = R"({"data":[{"fileName":"voiceNote_7_a.m4a","title":")" + title +
                              R"(","duration":11,"filePath":")" + AppConfig::shared().apiBaseURL + storedAt + R"("}]})";
    switch (shows) {
      case Shows::noList:
        return backEnd.reply("GET", voiceList, ScriptedReply(200, R"({"data":[]})").droppedAfter(0));
      case Shows::nothing:
        return backEnd.reply("GET", voiceList, ScriptedReply(200, R"({"data":[]})"));
      case Shows::itsBytes:
      case Shows::otherBytes:
        backEnd.reply("GET", voiceList, ScriptedReply(200, entry));
        backEnd.reply("GET", storedAt, ScriptedReply(200, shows == Shows::itsBytes ? platform::stringFromData(bytes)
                                                                                  : std::string("another take"))
                                           .typed("audio/mp4"));
    }
  }
  // "Walk" recorded and submitted, its reply lost, then the study's list answering as `shows`.
  std::shared_ptr<VoiceRecordingViewController> lostSubmit(Shows shows) {
    uploadsBefore = requestsTo(uploadPath).size();
    backEnd.replyInTurn("POST", uploadPath,
                        {ScriptedReply(200, savedReply).droppedAfter(0), ScriptedReply(200, savedReply)});
    auto screen = openRecorder();
    record(*screen, "Walk", 11);
    bytes = readFile(place() / "Walk.m4a");
    submit(*screen);
    EXPECT_EQ(alertTitle(), "Your voice note 'Walk' may have been saved");
    EXPECT_EQ(alertMessage(), inDoubtMessage);
    dismissAlert();
    awaitReply(*screen);
    studyShows(shows, bytes);
    return screen;
  }
  // The uploads since the last `lostSubmit` began.
  std::size_t uploadsSince() const { return requestsTo(uploadPath).size() - uploadsBefore; }

  platform::Data bytes;
  std::size_t uploadsBefore = 0;
};

// Submit again: held, told saved with nothing sent; not held, sent byte for byte as first sent;
// the list unread, nothing sent and the words of a thing in doubt, then read at the next Submit.
TEST_F(VoiceRecordingInDoubtTest, SubmitAgainReadsWhatTheStudyHoldsBeforeAnythingGoes) {
  for (const Case& c : {Case{Shows::itsBytes, 1}, Case{Shows::otherBytes, 2}, Case{Shows::nothing, 2},
                        Case{Shows::noList, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.shows));
    auto screen = lostSubmit(c.shows);
    submit(*screen);
    if (c.shows == Shows::noList) {
      EXPECT_EQ(alertTitle(), "Your voice note 'Walk' may have been saved");
      EXPECT_EQ(alertMessage(), inDoubtMessage);
      dismissAlert();
      EXPECT_TRUE(screen->submitBtn->isEnabled());
      EXPECT_TRUE(std::filesystem::exists(place() / "Walk.m4a"));
      EXPECT_THAT(unsentNotices(navigation),
                  testing::ElementsAre("Your voice note 'Walk' may have been saved. It is kept on this phone for "
                                       "when you sign in again."));
      studyShows(Shows::itsBytes, bytes);
      submit(*screen);
    }
    EXPECT_EQ(alertTitle(), "Recording saved successfully");
    EXPECT_EQ(alertMessage(), "");
    const auto sent = requestsTo(uploadPath);
    ASSERT_EQ(uploadsSince(), c.uploads);
    if (c.uploads == 2) {
      EXPECT_TRUE(sent.back().body == sent[uploadsBefore].body) << "as first sent";
    }
    EXPECT_FALSE(std::filesystem::exists(place() / "Walk.m4a"));
    EXPECT_TRUE(keptRecordings().empty());
    tapAlertButton("OK");
    EXPECT_EQ(topScreen(), "Root");
  }
}

// The title changed after the lost reply: the study lists the recording under the one it went out
// with, and the participant is told so.
TEST_F(VoiceRecordingInDoubtTest, ARecordingHeldUnderTheTitleItWentOutWithIsToldSoWhenTheTitleChanged) {
  auto screen = lostSubmit(Shows::itsBytes);
  typeTitle(*screen, "Walk in the park");
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Recording saved successfully");
  EXPECT_EQ(alertMessage(), "The study keeps it under the title it was sent with, 'Walk'.");
  EXPECT_EQ(requestsTo(uploadPath).size(), 1u);
}

// Back: held, the screen leaves with nothing sent and the copy gone; not held, the upload goes as
// the Submit asked and the screen leaves once it is accepted; unread, nothing is sent, and Keep
// leaves the copy on the phone, still in doubt.
TEST_F(VoiceRecordingInDoubtTest, LeavingAfterALostReplyReadsWhatTheStudyHoldsFirst) {
  for (const Case& c : {Case{Shows::itsBytes, 1}, Case{Shows::nothing, 2}, Case{Shows::noList, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.shows));
    auto screen = lostSubmit(c.shows);
    screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
    settle();
    if (c.shows == Shows::noList) {
      EXPECT_EQ(alertTitle(), "Recording may have been saved");
      EXPECT_EQ(alertMessage(), std::string(inDoubtMessage) +
                                    " It is kept on this phone: send it again now, or keep it and send it later "
                                    "from My Diary.");
      tapAlertButton("Keep");
    }
    ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return navigation->topViewController() != screen; }));
    EXPECT_EQ(uploadsSince(), c.uploads);
    const auto kept = keptRecordings();
    EXPECT_EQ(kept.size(), c.shows == Shows::noList ? 1u : 0u);
    if (!kept.empty()) {
      EXPECT_TRUE(kept[0].awaitingAnswer);
    }
    for (const auto& entry : std::filesystem::directory_iterator(place())) std::filesystem::remove(entry.path());
  }
}

// A new take after a lost reply: the study keeps every recording it is sent and no call replaces
// one, so the screen asks first. Held, it is told the study has the one submitted, and no take
// begins; not held, the take begins and takes the earlier one's place; unread, no take begins.
TEST_F(VoiceRecordingInDoubtTest, ANewTakeAfterALostReplyAsksTheStudyFirst) {
  for (const Shows shows : {Shows::itsBytes, Shows::nothing, Shows::noList}) {
    SCOPED_TRACE(static_cast<int>(shows));
    auto screen = lostSubmit(shows);
    tapRecord(*screen);
    awaitReply(*screen);
    if (shows == Shows::itsBytes) {
      EXPECT_EQ(alertTitle(), "Recording saved successfully");
      EXPECT_EQ(alertMessage(), "The study has the recording you submitted. It keeps every recording it is sent, so "
                                "a new one will be another voice note.");
      dismissAlert();
      EXPECT_FALSE(screen->audioRecorder);
      EXPECT_TRUE(screen->submitBtn->isHidden());
      EXPECT_TRUE(keptRecordings().empty());
    } else if (shows == Shows::noList) {
      EXPECT_EQ(alertTitle(), "Your voice note 'Walk' may have been saved");
      dismissAlert();
      EXPECT_FALSE(screen->audioRecorder);
      EXPECT_EQ(keptRecordings().size(), 1u);
    } else {
      const platform::Data earlier = readFile(keptRecordings().at(0).file);
      EXPECT_EQ(screen->recordLabel->text(), "Recording");
      wait(12);
      tapRecord(*screen);
      settle();
      const std::string_view earlierBytes(reinterpret_cast<const char*>(earlier.data()), earlier.size());
      EXPECT_FALSE(ThingKeys::of({voiceDiaryUploadPath, earlierBytes}, SubmissionKey::Lifetime::whileTheThingLasts)
                       ->isInDoubt())
          << "the take shown missing is done with";
      const auto kept = keptRecordings();
      ASSERT_EQ(kept.size(), 1u) << "the new take in the earlier one's place";
      EXPECT_FALSE(kept[0].awaitingAnswer);
      EXPECT_NEAR(*platform::audioDuration(readFile(kept[0].file)), 12, 0.2);
    }
    EXPECT_EQ(uploadsSince(), 1u) << "nothing sent";
    navigation->popToRootViewController(false);
    settle();
    for (const auto& entry : std::filesystem::directory_iterator(place())) std::filesystem::remove(entry.path());
  }
}

// Leaving after a lost reply, the send after the read fails as well: with no answer the
// participant is told the study may have it, refused they are told it is not sent (in the back
// end's words), and they send it again or keep it. Each send is read for first, and each is the
// same bytes; kept, it stays on the phone as it was given, still in doubt.
TEST_F(VoiceRecordingInDoubtTest, ARecordingStillNotSentOnLeavingIsToldThenSentAgainOrKept) {
  const std::string kept = " It is kept on this phone: send it again now, or keep it and send it later from My Diary.";
  backEnd.reply("GET", voiceList, ScriptedReply(200, R"({"data":[]})"));
  backEnd.replyInTurn(
      "POST", uploadPath,
      {ScriptedReply(200, savedReply).droppedAfter(0), ScriptedReply(200, savedReply).droppedAfter(0),
       ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Not saved today"}})"),
       ScriptedReply(400, R"({"error":{"code":400,"message":"You have stored as much as the study keeps."}})"),
       ScriptedReply(200, savedReply).droppedAfter(0)});
  auto screen = openRecorder();
  record(*screen, " Itch at night ", 11);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Your voice note 'Itch at night' may have been saved");
  dismissAlert();

  screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  const struct {
    const char* title;
    std::string message;
  } resends[] = {{"Recording may have been saved", std::string(inDoubtMessage) + kept},
                 {"Recording not sent", "Not saved today\n\n" + kept.substr(1)},
                 {"Recording not sent", "You have stored as much as the study keeps.\n\n" + kept.substr(1)},
                 {"Recording may have been saved", std::string(inDoubtMessage) + kept}};
  for (const auto& resend : resends) {
    EXPECT_EQ(alertTitle(), resend.title) << resend.message;
    EXPECT_EQ(alertMessage(), resend.message);
    EXPECT_EQ(driver.alert()->buttons, (std::vector<std::string>{"Keep", "Send Again"}));
    if (&resend != &resends[3]) tapAlertButton("Send Again");
  }
  tapAlertButton("Keep");
  EXPECT_EQ(topScreen(), "Root");

  EXPECT_EQ(requestsTo(voiceList).size(), 4u) << "each send after the first is read for";
  const auto sent = requestsTo(uploadPath);
  ASSERT_EQ(sent.size(), 5u);
  for (const auto& each : sent) EXPECT_TRUE(each.body == sent[0].body) << "sent again byte for byte";
  const auto onThePhone = keptRecordings();
  ASSERT_EQ(onThePhone.size(), 1u);
  EXPECT_EQ(onThePhone[0].file, place() / " Itch at night .m4a");
  EXPECT_EQ(onThePhone[0].title, "Itch at night") << "as it was given";
  EXPECT_EQ(onThePhone[0].path, uploadPath);
  EXPECT_TRUE(onThePhone[0].awaitingAnswer) << "kept, the last send had no answer: the study may have it";
}

// A flare list shows one day's: a flare voice note in doubt is looked for in the list of every day
// the study may have filed it under, the days its sending falls on across the zones. Missing from
// all of them, it goes again as first sent and is told saved; held in any, it is told saved with
// nothing sent; a day's read failing, nothing is sent and it stays in doubt.
TEST_F(VoiceRecordingInDoubtTest, AFlareVoiceNoteIsLookedForOnEveryDayItMayBeFiledUnder) {
  enum class Lists { missingFromEvery, heldOnTheLast, firstUnread };
  struct Row {
    const char* why;
    Lists lists;
    const char* told;
    std::size_t uploads;
  };
  const Row rows[] = {{"missing from every day's list", Lists::missingFromEvery, "Recording saved successfully", 2},
                      {"held on the last day's list", Lists::heldOnTheLast, "Recording saved successfully", 1},
                      {"the first day's list unread", Lists::firstUnread, "Your voice note 'Flare at night' may have been saved",
                       1}};
  int take = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    const std::size_t uploadsBefore = requestsTo(flareVoiceUploadPath).size();
    backEnd.replyInTurn("POST", flareVoiceUploadPath,
                        {ScriptedReply(200, savedReply).droppedAfter(0), ScriptedReply(200, savedReply)});
    auto screen = openRecorder(true);
    record(*screen, "Flare at night", 11 + take++);
    const auto kept = keptRecordings();
    ASSERT_EQ(kept.size(), 1u);
    const platform::Data taken = readFile(kept[0].file);
    submit(*screen);
    EXPECT_EQ(alertTitle(), "Your voice note 'Flare at night' may have been saved");
    dismissAlert();
    awaitReply(*screen);

    const std::vector<std::string> days = backEndDaysAround(platform::Date::now());
    ASSERT_GE(days.size(), 2u);
    std::vector<std::string> lists;
    for (const std::string& day : days) {
      lists.push_back("flareTask/getUserFlareVoiceDiaries/7/" + day);
      backEnd.reply("GET", lists.back(), ScriptedReply(200, R"({"data":[]})"));
    }
    if (row.lists == Lists::heldOnTheLast) {
      backEnd.reply("GET", lists.back(),
                    ScriptedReply(200, R"({"data":[{"fileName":")" + voiceUploadFileName(taken) +
                                           R"(","title":"Flare at night","duration":11}]})"));
    }
    if (row.lists == Lists::firstUnread) backEnd.reply("GET", lists[0], ScriptedReply(500, "down"));
    const std::size_t readsBefore = requestsTo(lists[0]).size();
    const std::size_t lastReadsBefore = requestsTo(lists.back()).size();
    submit(*screen);
    EXPECT_EQ(alertTitle(), row.told);
    EXPECT_EQ(requestsTo(lists[0]).size(), readsBefore + 1) << "the day before it went, first";
    const auto uploads = requestsTo(flareVoiceUploadPath);
    ASSERT_EQ(uploads.size(), uploadsBefore + row.uploads);
    EXPECT_TRUE(uploads.back().body == uploads[uploadsBefore].body) << "as first sent";
    const bool stillInDoubt = row.lists == Lists::firstUnread;
    EXPECT_EQ(keptRecordings().size(), stillInDoubt ? 1u : 0u);
    if (stillInDoubt) {
      EXPECT_TRUE(keptRecordings()[0].awaitingAnswer);
      EXPECT_EQ(requestsTo(lists.back()).size(), lastReadsBefore) << "no read after the one that failed";
      dismissAlert();
      screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
      settle();
      EXPECT_EQ(alertTitle(), "Recording may have been saved") << "Back read again, and failed again";
      tapAlertButton("Keep");
      deleteKeptRecording(keptRecordings()[0].file);
    } else {
      dismissAlert();
    }
  }
}

// A flare voice note is looked for around the moment it last left, which its phone's copy notes:
// days later, the lists read are of the days around that moment, not today's.
TEST_F(VoiceRecordingInDoubtTest, AFlareVoiceNoteIsLookedForAroundTheMomentItLastLeft) {
  backEnd.reply("POST", flareVoiceUploadPath, ScriptedReply(200, savedReply).droppedAfter(0));
  auto screen = openRecorder(true);
  record(*screen, "Flare at night", 11);
  const platform::Date sentAt = platform::Date::now();
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Your voice note 'Flare at night' may have been saved");
  dismissAlert();
  awaitReply(*screen);
  platform::Clock::current().advance(5 * 24 * 3600);
  const std::string todaysList = "flareTask/getUserFlareVoiceDiaries/7/" + backEndDay(platform::Date::now());
  const std::string firstList = "flareTask/getUserFlareVoiceDiaries/7/" + backEndDaysAround(sentAt).front();
  backEnd.reply("GET", firstList, ScriptedReply(500, "down"));

  submit(*screen);
  EXPECT_EQ(alertTitle(), "Your voice note 'Flare at night' may have been saved");
  dismissAlert();
  EXPECT_EQ(requestsTo(firstList).size(), 1u);
  EXPECT_TRUE(requestsTo(todaysList).empty());
  EXPECT_EQ(requestsTo(flareVoiceUploadPath).size(), 1u) << "nothing sent while a read fails";
}

// Submitted offline, nothing leaves the phone: the recording is kept as it was meant (its title and
// the flare's call), not sent, and no answer is awaited for it. Back then, offline or online again,
// sends nothing and says nothing of a recording that may have been saved.
TEST_F(VoiceRecordingInDoubtTest, ARecordingSubmittedOfflineIsKeptAsItWasMeantAndNotAwaited) {
  for (const bool onlineAtBack : {false, true}) {
    SCOPED_TRACE(onlineAtBack);
    auto screen = openRecorder(true);
    record(*screen, " Flare at night ", 11);
    platform::Reachability::shared().setReachable(false);
    submit(*screen);
    EXPECT_EQ(alertTitle(), "Please check network connection.");
    dismissAlert();
    platform::Reachability::shared().setReachable(onlineAtBack);
    screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
    settle();
    EXPECT_EQ(alertTitle(testing_support::quietMoment), "(no alert)");
    EXPECT_EQ(topScreen(), "Root");
    EXPECT_TRUE(requestsTo(flareVoiceUploadPath).empty());
    const auto onThePhone = keptRecordings();
    ASSERT_EQ(onThePhone.size(), 1u);
    EXPECT_EQ(onThePhone[0].title, "Flare at night");
    EXPECT_EQ(onThePhone[0].path, flareVoiceUploadPath);
    EXPECT_FALSE(onThePhone[0].awaitingAnswer) << "it never left the phone";
    for (const auto& entry : std::filesystem::directory_iterator(place())) std::filesystem::remove(entry.path());
  }
}

// A recording the phone could not store exists only on the screen: Keep stays there, with Submit.
TEST_F(VoiceRecordingInDoubtTest, ARecordingThePhoneCouldNotStoreIsKeptOnTheScreenWhenNotSent) {
  backEnd.reply("POST", uploadPath, ScriptedReply(200, savedReply).droppedAfter(0));
  backEnd.reply("GET", voiceList, ScriptedReply(200, R"({"data":[]})"));
  NoRoom full;
  auto screen = openRecorder();
  record(*screen, "Walk", 11);
  EXPECT_EQ(alertTitle(), "The recording could not be saved on this phone.");
  tapAlertButton("OK");
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Your voice note 'Walk' may have been saved");
  dismissAlert();
  screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Recording may have been saved");
  EXPECT_EQ(alertMessage(), std::string(inDoubtMessage) +
                                " This phone could not store it: send it again now, or keep it on this screen and "
                                "submit it later.");
  tapAlertButton("Keep");
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_TRUE(screen->submitBtn->isEnabled());
  EXPECT_EQ(requestsTo(uploadPath).size(), 2u) << "read for, then sent again";
  EXPECT_THAT(unsentNotices(navigation), testing::ElementsAre("Your voice note 'Walk' may have been saved."))
      << "it goes with the screen, and says so";
}

}  // namespace
}  // namespace app
