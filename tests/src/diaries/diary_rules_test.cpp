// The diary's rules that need no screen: how lengths, days and file names are written, the voice
// upload's bytes, and what the recording and note screens check first.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "platform/foundation/date_formatter.h"
#include "platform/foundation/device.h"
#include "platform/foundation/user_defaults.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/my_diary_view_model.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/text_note_form.h"
#include "src/diaries/voice_recording_rules.h"
#include "src/diaries/voice_upload_body.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

// Gives each test the same starting phone, English and in UTC. Day numbers and month names are
// read in the device's zone and language, so expected texts such as "1st" and "Mar" hold only from
// this start; a test about other locales sets its own afterwards.
class DiaryRulesTest : public testing_support::AppTest {
 protected:
  // The base class sets up first, so the device set here is the one in force when the test body
  // begins.
  void SetUp() override {
    AppTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
  }
};

TEST_F(DiaryRulesTest, LengthsReadInExactWholeSecondsAndProgressNeedsAKnownLength) {
  // Fractions are cut, not rounded, so 59.9 reads 0:59. The hour appears only from 3600 seconds,
  // and the minutes then take two digits: 3725 is 1 hour, 2 minutes and 5 seconds, or 1:02:05.
  // Negative, NaN and infinite lengths all read 0:00.
  const struct {
    double seconds;
    const char* shown;
  } lengths[] = {
      {0, "0:00"},    {7, "0:07"},     {61, "1:01"},           {125, "2:05"},
      {599, "9:59"},  {3599, "59:59"}, {3600, "1:00:00"},      {3725, "1:02:05"},
      {59.9, "0:59"}, {-4, "0:00"},    {std::nan(""), "0:00"}, {std::numeric_limits<double>::infinity(), "0:00"}};
  for (const auto& length : lengths) EXPECT_EQ(clockText(length.seconds), length.shown) << length.seconds;
  EXPECT_EQ(durationText(61), "1:01 minutes");

  // The fraction is position over length, held to 1 at the top: 5 of 10 gives 0.5 and 12 of 10
  // gives 1. A zero or NaN length gives 0, so a player whose length is not known yet never gets an
  // infinite or NaN progress.
  EXPECT_EQ(playbackFraction(5, 10), 0.5);
  EXPECT_EQ(playbackFraction(5, 0), 0);
  EXPECT_EQ(playbackFraction(5, std::nan("")), 0);
  EXPECT_EQ(playbackFraction(12, 10), 1);
}

TEST_F(DiaryRulesTest, EntryDaysCarryEnglishOrdinalsAndTheAbbreviatedMonth) {
  // The last digit alone does not settle the ending: 11 and 13 take "th" where 1 and 3 take "st"
  // and "rd", while 22 and 31 go back to the last digit's own ending.
  const struct {
    const char* date;
    const char* day;
  } days[] = {{"2024-03-01 08:15:00.000", "1st"},  {"2024-03-02 08:15:00.000", "2nd"},
              {"2024-03-03 08:15:00.000", "3rd"},  {"2024-03-11 08:15:00.000", "11th"},
              {"2024-03-13 08:15:00.000", "13th"}, {"2024-03-22 08:15:00.000", "22nd"},
              {"2024-03-31 08:15:00.000", "31st"}};
  for (const auto& entry : days) EXPECT_EQ(splitEntryDate(std::string(entry.date)).day, entry.day) << entry.date;
  EXPECT_EQ(splitEntryDate(std::string("2024-03-01 08:15:00.000")).month, "Mar");

  // A missing date is read as now, so its day serves as the expected value for text that cannot be
  // parsed.
  const auto today = splitEntryDate(std::nullopt);
  EXPECT_EQ(splitEntryDate(std::string("yesterday")).day, today.day) << "an unreadable date counts as now";
}

TEST_F(DiaryRulesTest, BackEndDatesAreWrittenAndReadTheSameWayWhateverTheDeviceLocale) {
  // Arabic digits and a Thai Buddhist year would break the back end's paths and parsing.
  for (const char* locale : {"ar_EG", "th_TH", "en_US"}) {
    // Set inside the loop, so the writing of a day, the reading of an entry and the stamping of a
    // note are each tried under every locale, with the same expected values.
    platform::Device::set({.localeIdentifier = locale, .timeZoneIdentifier = "UTC"});
    EXPECT_EQ(backEndDay(platform::Date(1709280000)), "2024-03-01") << locale;
    const auto read = readEntryDate(std::string("2024-03-01 08:15:00.000"));
    ASSERT_TRUE(read) << locale;
    // Midnight UTC on 1 March 2024 is 1709251200; 8 hours and 15 minutes add 29700 seconds, which
    // gives 1709280900.
    EXPECT_EQ(read->timeIntervalSince1970(), 1709280900) << locale;
    // The extra half second must come out as .500, and the zone as +0000 with no colon.
    const auto body = TextNoteForm::body("t", "d", 7, std::nullopt, TextNoteForm::dateSent(platform::Date(1709280900.5)));
    EXPECT_EQ(body.at("date"), "2024-03-01T08:15:00.500+0000") << locale;
  }
}

// The days a moment falls on somewhere, from UTC-12 to UTC+14, and a day either side: four, or
// five from 10:00 to 12:00 UTC, whatever the phone's own zone and locale.
TEST_F(DiaryRulesTest, TheDaysAMomentFallsOnAcrossTheZonesAndADayEitherSide) {
  struct Row {
    const char* utc;
    platform::TimeInterval since1970;
    // Compared as a whole vector, so the ascending order and the absence of duplicates are part of
    // the rule, not only which days are there.
    std::vector<std::string> days;
  };
  // At 09:59:59 UTC it is 29 February at UTC-12 and 1 March at UTC+14: two days, four with one
  // added on each side. At 10:00 UTC+14 reaches 2 March, so three days become five. At noon UTC-12
  // leaves 29 February and the count is four again.
  const Row rows[] = {
      {"midnight", 1709251200, {"2024-02-28", "2024-02-29", "2024-03-01", "2024-03-02"}},
      {"09:59:59", 1709251200 + 10 * 3600 - 1, {"2024-02-28", "2024-02-29", "2024-03-01", "2024-03-02"}},
      {"10:00", 1709251200 + 10 * 3600, {"2024-02-28", "2024-02-29", "2024-03-01", "2024-03-02", "2024-03-03"}},
      {"11:59:59", 1709251200 + 12 * 3600 - 1,
       {"2024-02-28", "2024-02-29", "2024-03-01", "2024-03-02", "2024-03-03"}},
      {"noon", 1709251200 + 12 * 3600, {"2024-02-29", "2024-03-01", "2024-03-02", "2024-03-03"}},
      {"year's end", 1704067200 - 1, {"2023-12-30", "2023-12-31", "2024-01-01", "2024-01-02"}},
  };
  for (const char* zone : {"UTC", "Asia/Tokyo", "Pacific/Kiritimati", "America/Los_Angeles"}) {
    // The expected days do not vary with the zone of this loop: the answer depends on the moment
    // alone. The Arabic locale also shows that the days are written in Western digits.
    platform::Device::set({.localeIdentifier = "ar_EG", .timeZoneIdentifier = zone});
    for (const Row& row : rows) {
      EXPECT_EQ(backEndDaysAround(platform::Date(row.since1970)), row.days) << row.utc << " in " << zone;
    }
  }
}

// A back end files a flare note under the day its own clock reads in its own zone. Where that
// clock runs ahead of the phone's or behind it, by a minute to a day, that day is still one the
// phone reads: near Kiritimati's midnight with the back end ahead, near midnight twelve and eleven
// hours behind UTC with it behind.
TEST_F(DiaryRulesTest, TheDaysReadHoldTheDayOfABackEndWhoseClockRunsAheadOrBehind) {
  // Works out a day without the function under test. The fixed POSIX locale keeps the Gregorian
  // year and Western digits whatever device the fixture set.
  const auto dayIn = [](const char* zone, platform::TimeInterval since1970) {
    platform::DateFormatter formatter;
    formatter.setLocale(platform::Locale("en_US_POSIX"));
    formatter.setTimeZone(platform::TimeZone::withIdentifier(zone).value());
    formatter.setDateFormat("yyyy-MM-dd");
    return formatter.string(platform::Date(since1970));
  };
  constexpr platform::TimeInterval march1 = 1709251200, minute = 60, hour = 3600;
  // In the first row the phone reads 23:59:30 on 1 March, and a minute more makes it 00:00:30 on 2
  // March. In the fourth, Pago Pago is eleven hours behind UTC, so the phone reads 01:00:30 on 1
  // March, and ninety minutes less is 23:30:30 on 29 February. Etc/GMT+12 lies behind UTC despite
  // its plus sign.
  const struct {
    const char* backEnd;
    const char* zone;
    platform::TimeInterval sentAt;  // the phone's clock
    platform::TimeInterval ahead;   // the back end's clock beyond it
    const char* filedOn;
  } rows[] = {
      {"23:59:30 in Kiritimati, a minute ahead", "Pacific/Kiritimati", march1 + 10 * hour - 30, minute, "2024-03-02"},
      {"23:01 in Kiritimati, an hour ahead", "Pacific/Kiritimati", march1 + 9 * hour + minute, hour, "2024-03-02"},
      {"00:00:30 twelve hours behind UTC, a minute behind", "Etc/GMT+12", march1 + 12 * hour + 30, -minute,
       "2024-02-29"},
      {"01:00:30 in Pago Pago, ninety minutes behind", "Pacific/Pago_Pago", march1 + 12 * hour + 30, -90 * minute,
       "2024-02-29"},
      {"23:59:30 in Kiritimati, a day ahead", "Pacific/Kiritimati", march1 + 10 * hour - 30, 24 * hour, "2024-03-02"},
  };
  for (const auto& row : rows) {
    // Checks the row's own arithmetic first; a row with a wrong day stops the test here instead of
    // blaming the function under test.
    ASSERT_EQ(dayIn(row.zone, row.sentAt + row.ahead), row.filedOn) << row.backEnd;
    EXPECT_THAT(backEndDaysAround(platform::Date(row.sentAt)), testing::Contains(row.filedOn)) << row.backEnd;
  }
  // Every quarter of an hour of a day, in every zone, a day's skew either way: read, in five reads
  // at most.
  for (platform::TimeInterval sentAt = march1; sentAt < march1 + 24 * hour; sentAt += 15 * minute) {
    const auto days = backEndDaysAround(platform::Date(sentAt));
    EXPECT_LE(days.size(), 5u) << sentAt;
    for (const char* zone : {"Etc/GMT+12", "Pacific/Pago_Pago", "UTC", "Asia/Kathmandu", "Pacific/Kiritimati"}) {
      for (const platform::TimeInterval ahead : {-24 * hour, -minute, minute, 24 * hour}) {
        EXPECT_THAT(days, testing::Contains(dayIn(zone, sentAt + ahead))) << sentAt << " " << zone << " " << ahead;
      }
    }
  }
}

TEST_F(DiaryRulesTest, RecordingFilesStayInTheParticipantsPlaceUnderSafeNames) {
  // recordingFileURL takes only a title, so the participant has to come from the stored session.
  // User 7 is signed in here to match the folder worked out for comparison.
  platform::UserDefaults::standard().set(std::int64_t{7}, SessionKey::userId);
  Stored::loggedIn.set(true);
  const auto place = heldRecordingsFolder(AppConfig::shared().apiBaseURL, 7);
  // Slashes, backslashes and line breaks become underscores, and so do the dots of a title that is
  // nothing but "." or "..". Outer spaces stay. The name is cut to 120 bytes without splitting a
  // character: 119 letters and a two-byte "é" make 121, so the whole "é" goes and 119 remain.
  const struct {
    std::string title;
    std::string file;
  } titles[] = {{" Morning walk ", " Morning walk .m4a"},
                {"../../secrets", ".._.._secrets.m4a"},
                {"a/b\\c", "a_b_c.m4a"},
                {"..", "__.m4a"},
                {".", "_.m4a"},
                {"line\nbreak", "line_break.m4a"},
                {std::string(200, 'x'), std::string(120, 'x') + ".m4a"},
                {std::string(119, 'x') + "é", std::string(119, 'x') + ".m4a"}};
  for (const auto& title : titles) {
    const auto file = recordingFileURL(title.title);
    ASSERT_TRUE(file) << title.title;
    EXPECT_EQ(file->parent_path(), place) << title.title;
    EXPECT_EQ(file->filename().string(), title.file) << title.title;
  }
  // Asking for a name does not reserve it. With no file written in between, the same title gets
  // the same path twice.
  EXPECT_EQ(recordingFileURL("Evening"), recordingFileURL("Evening"));
}

// A recording given with no answer may be with the study: no end of a session calls it unsent.
TEST_F(DiaryRulesTest, EveryEndOfASessionTellsRecordingsNotSentApartFromThoseInDoubt) {
  // One, several, and one of each kind have their own wording, since "it stays" and "they stay"
  // must agree with the count. With nothing kept there is no notice at all, rather than one that
  // counts zero.
  const struct {
    std::size_t notSent;
    std::size_t inDoubt;
    std::optional<std::string> told;
  } cases[] = {
      {0, 0, std::nullopt},
      {1, 0,
       "1 voice recording on this phone is not sent yet. It stays here, out of reach of anyone else who signs in, and "
       "comes back to My Diary, to send from there, when you sign in again."},
      {2, 0,
       "2 voice recordings on this phone are not sent yet. They stay here, out of reach of anyone else who signs in, "
       "and come back to My Diary, to send from there, when you sign in again."},
      {0, 1,
       "1 voice recording on this phone may have been saved by the study: it was sent, and no answer came. It stays "
       "here, out of reach of anyone else who signs in, and comes back to My Diary when you sign in again: My Diary "
       "checks what the study holds, and sending again never stores a recording twice."},
      {0, 3,
       "3 voice recordings on this phone may have been saved by the study: they were sent, and no answer came. They "
       "stay here, out of reach of anyone else who signs in, and come back to My Diary when you sign in again: My "
       "Diary checks what the study holds, and sending again never stores a recording twice."},
      {1, 1,
       "1 voice recording on this phone is not sent yet, and 1 may have been saved by the study: it was sent, and no "
       "answer came. They stay here, out of reach of anyone else who signs in, and come back to My Diary when you "
       "sign in again, to send from there: My Diary checks what the study holds, and sending again never stores a "
       "recording twice."},
  };
  for (const auto& c : cases) {
    const auto told = recordingsKeptNotice(c.notSent, c.inDoubt);
    EXPECT_EQ(told, c.told) << c.notSent << " " << c.inDoubt;
    if (c.inDoubt > 0) {
      EXPECT_THAT(*told, testing::Not(testing::HasSubstr("not confirmed")));
    }
  }
}

TEST_F(DiaryRulesTest, TitlesThatShareASafeNameKeepTheirOwnRecordings) {
  platform::UserDefaults::standard().set(std::int64_t{7}, SessionKey::userId);
  Stored::loggedIn.set(true);
  std::vector<std::filesystem::path> kept;
  for (const char* title : {"a/b", "a_b", "a\\b"}) {
    const auto file = recordingFileURL(title);
    ASSERT_TRUE(file);
    EXPECT_TRUE(std::find(kept.begin(), kept.end(), *file) == kept.end()) << title << " replaces " << *file;
    // The file has to exist before the next title is asked for, because a name counts as taken
    // once a file holds it. The temporary stream closes at the end of this statement.
    std::ofstream(*file) << title;
    kept.push_back(*file);
  }
  EXPECT_EQ(kept[1].filename().string(), "a_b 2.m4a");
  EXPECT_EQ(keptRecordings().size(), 3u);
  // "a/b", "a_b" and "a\b" all reduce to "a_b" and have taken the plain name, 2 and 3, so the next
  // free number is 4.
  EXPECT_EQ(recordingFileURL("a_b")->filename().string(), "a_b 4.m4a");
}

TEST_F(DiaryRulesTest, TheUploadBodyIsByteForByteWhatTheBackEndReads) {
  // Holds a zero byte, a byte outside ASCII and a CR LF pair, so a body built as C text or split
  // into lines would show up as different.
  const platform::Data file{0x00, 0x01, 0xFF, 0x0D, 0x0A};
  // Named by the recording (the start of its SHA-256), so sending it again is the same bytes.
  const std::string name = voiceUploadFileName(file);
  EXPECT_EQ(name, "5b67fc778b067e90ba58cc6b058f2295.m4a");
  const auto upload = voiceUpload("Morning", file, name);
  EXPECT_EQ(upload.boundary, voiceUploadBoundary);
  const auto& body = upload.body;
  // The second part's header has no space after its first colon, and the comparison covers that
  // too. The file's bytes are given with an explicit length of 5, as the string would otherwise
  // end at its leading zero byte.
  const std::string expected =
      "--14737809831466499882746641449\r\n"
      "Content-Disposition: form-data; name=\"title\"\r\n\r\n"
      "Morning"
      "\r\n--14737809831466499882746641449\r\n"
      "Content-Disposition:form-data; name=\"file\"; filename=\"5b67fc778b067e90ba58cc6b058f2295.m4a\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\n" +
      std::string("\x00\x01\xFF\r\n", 5) + "\r\n--14737809831466499882746641449--\r\n";
  EXPECT_EQ(platform::stringFromData(body), expected);
  // The headers, delimiters and line breaks take 252 bytes. With 7 for "Morning", 36 for the file
  // name and 5 for the file, the body is 300 bytes.
  EXPECT_EQ(body.size(), 252u + 7 + name.size() + file.size());

  // With no file the body ends on a plain delimiter line after the title, and the title goes out
  // as UTF-8. The literal is broken before the "e" because a hex escape takes in every hex digit
  // that follows it, so "\x9Fe" would be read as one escape.
  EXPECT_EQ(
      platform::stringFromData(voiceUpload("Grüße", std::nullopt, name).body),
      "--14737809831466499882746641449\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nGr\xC3\xBC\xC3\x9F"
      "e\r\n--14737809831466499882746641449\r\n");
}

TEST_F(DiaryRulesTest, ATitleOrFileHoldingTheBoundaryCannotForgeAPart) {
  const std::string fixed = voiceUploadBoundary;
  // If the fixed boundary were used around this title, its text would end the title's part and
  // open another named userId.
  const std::string forged = "Walk\r\n--" + fixed + "\r\nContent-Disposition: form-data; name=\"userId\"\r\n\r\n99";
  const platform::Data plainFile{0x01, 0x02};
  const platform::Data forgingFile = platform::dataFromString("--" + fixed);
  struct Case {
    std::string title;
    std::optional<platform::Data> file;
  };
  for (const Case& c : {Case{forged, plainFile}, Case{"Walk", forgingFile}, Case{forged, std::nullopt}}) {
    const auto upload = voiceUpload(c.title, c.file, "1.m4a");
    EXPECT_NE(upload.boundary, fixed);
    const std::string body = platform::stringFromData(upload.body);
    const std::string delimiter = "--" + upload.boundary;
    std::size_t parts = 0;
    // The delimiter after the last part begins with the same text and is counted too: title, file
    // and end make 3, title and end make 2.
    for (auto at = body.find(delimiter); at != std::string::npos; at = body.find(delimiter, at + 1)) ++parts;
    EXPECT_EQ(parts, c.file ? 3u : 2u) << "the title and the file, and no other part";
    EXPECT_NE(body.find("\r\n\r\n" + c.title + "\r\n" + delimiter), std::string::npos) << "the title arrives whole";
  }
}

TEST_F(DiaryRulesTest, TheRecordButtonAndSubmitFollowTheRecordingsState) {
  VoiceRecordingRules rules;
  using Action = VoiceRecordingRules::Action;
  // A missing title and an empty one differ: with no text at all the tap does nothing, while an
  // empty text asks for a title.
  EXPECT_EQ(rules.recordTapped(std::nullopt, true).action, Action::none);
  EXPECT_EQ(rules.recordTapped(std::string(""), true).alert, "Please enter the title first");
  EXPECT_EQ(rules.recordTapped(std::string("Walk"), false).alert,
            "Microphone permission is required to record audio please go to Settings to allow");
  EXPECT_EQ(rules.submitProblem(std::string("   "), false), "Please enter the title");
  EXPECT_EQ(rules.submitProblem(std::string("Walk"), false), "Please record an audio");
  // The answer has three meanings: a text to show, an empty text that stops Submit without a word,
  // and no value when nothing stands in the way.
  EXPECT_EQ(rules.submitProblem(std::nullopt, true), "") << "no text at all ends Submit silently";

  ASSERT_EQ(rules.recordTapped(std::string("   "), true).action, Action::start) << "blanks are a title here";
  rules.recordingStarted();
  EXPECT_EQ(rules.submitProblem(std::string("Walk"), true), "Please stop the recording to submit it");
  // Each tick is one second of recording. After ten a tap is ignored and the recording goes on;
  // the eleventh makes the same tap a stop.
  for (int second = 1; second <= 10; ++second) rules.tick();
  EXPECT_EQ(rules.recordTapped(std::string("Walk"), true).action, Action::none) << "ten seconds are not enough";
  rules.tick();
  EXPECT_EQ(rules.recordTapped(std::string("Walk"), true).action, Action::stop);
  // Eleven ticks have already gone. The loop does not count the tick that answers true, hence the
  // one added in the check: the tick numbered longestRecording is the one that reports the limit.
  int ticks = 11;
  while (!rules.tick()) ++ticks;
  EXPECT_EQ(ticks + 1, VoiceRecordingRules::longestRecording);
  rules.recordingEnded();
  EXPECT_EQ(rules.submitProblem(std::string("Walk"), true), std::nullopt);
  EXPECT_EQ(rules.recordTapped(std::string("Walk"), true).action, Action::start);
  EXPECT_EQ(rules.secondsToCount(), 0) << "a new recording counts from zero";
}

TEST_F(DiaryRulesTest, ANoteNeedsATitleThenADescriptionAndIsSentTrimmed) {
  // With both fields empty only the title's problem is told, so the title is checked first.
  EXPECT_EQ(TextNoteForm::problem(std::string(""), std::string("")), "Please enter Title");
  EXPECT_EQ(TextNoteForm::problem(std::string("t"), std::nullopt), "Please enter Description");
  // The check refuses only empty text, so blanks pass as a title; trimming happens in the body,
  // where this title then goes out as "".
  EXPECT_EQ(TextNoteForm::problem(std::string("   "), std::string("d ")), std::nullopt);
  const auto body = TextNoteForm::body("   ", "Itchy today \n", 7, std::nullopt, TextNoteForm::dateSent(platform::Date(0)));
  EXPECT_EQ(body.at("title"), "");
  EXPECT_EQ(body.at("text"), "Itchy today");
  EXPECT_EQ(body.at("userId"), "7");
  // A missing study id is still sent, as empty text; at() would throw if the key were left out.
  EXPECT_EQ(body.at("studyId"), "");
  EXPECT_EQ(TextNoteForm::body("t", "d", 7, std::string("3"), TextNoteForm::dateSent(platform::Date(0))).at("studyId"), "3");
}

TEST_F(DiaryRulesTest, AListTakesTheTableOnlyWhenItIsTheOneAskedForLast) {
  MyDiaryViewModel diary;
  MyDiaryModel entry;
  entry.title = "Morning";
  entry.duration = 125;
  // The notes are asked for, but voice notes arrive. The table is on the voice list and counts its
  // one new entry.
  diary.request(MyDiaryViewModel::noteList);
  diary.receiveVoiceNotes({entry});
  EXPECT_EQ(diary.showIndex, MyDiaryViewModel::voiceList);
  EXPECT_EQ(diary.shownCount(), 1);
  diary.request(MyDiaryViewModel::photoList);
  diary.receiveTextNotes({NotesDataModel{}, NotesDataModel{}});
  EXPECT_EQ(diary.shownCount(), 1) << "the late notes are kept but not shown";
  EXPECT_EQ(diary.noteEntry(0), nullptr);
  // An empty list still takes the table when it is the one asked for, so the count falls to zero
  // instead of leaving older rows up.
  diary.receivePhotoDiary({});
  EXPECT_EQ(diary.showIndex, MyDiaryViewModel::photoList);
  EXPECT_EQ(diary.shownCount(), 0);
  EXPECT_EQ(diary.openVoiceEntry(0), nullptr) << "another list shows";

  diary.request(MyDiaryViewModel::voiceList);
  diary.receiveVoiceNotes({entry});
  // Opening an entry also sets totalTime from its duration: 125 seconds become "2:05". An index
  // past the end gives null.
  ASSERT_NE(diary.openVoiceEntry(0), nullptr);
  EXPECT_EQ(diary.totalTime, "2:05");
  EXPECT_EQ(diary.openVoiceEntry(1), nullptr);
}

}  // namespace
}  // namespace app
