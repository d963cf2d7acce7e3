// A week of an enrolled participant, walked through the program's screens against the study
// server: a voice note, an adverse event with a photograph, a chat message, a support ticket, the
// notification settings and schedule, a sign-out and a sign-in; and all of it still there after
// the server restarts.
#include <gmock/gmock.h>

#include <cstdlib>
#include <vector>

#include "tests/e2e/participant_walk.h"
#include "tests/support/snapshot_folder.h"

namespace e2e {
namespace {

using testing::HasSubstr;

// The chat's cloud project, from the program's settings; the program runs inherit these.
constexpr std::pair<const char*, const char*> chatSettings[] = {
    {"VELM_CHAT_PROJECT_ID", "velm-demo"},
    {"VELM_CHAT_STORAGE_BUCKET", "velm-demo.local"},
};

class ParticipantWeekTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "sam@example.org";
  static constexpr const char* password = "Secret#34";

  void SetUp() override {
    for (const auto& [name, value] : chatSettings) setenv(name, value, 1);
    ParticipantWalkTest::SetUp();
  }
  void TearDown() override {
    ParticipantWalkTest::TearDown();
    for (const auto& [name, value] : chatSettings) unsetenv(name);
  }

  std::string shot(const std::string& step) const {
    return "snapshot " + testing_support::snapshotPath(folder, "week-" + step).string();
  }
  // The screen the program printed at a step's snapshot.
  std::string at(const std::string& step) const { return screenAfter(shot(step)); }

  // From the home tab: the diary, the adverse events, the settings with the support tickets and
  // the schedule, and the chat, each waited for and kept as a picture named after `step`.
  std::vector<std::string> everythingIsThere(const std::string& step) const {
    return {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for Evening itch", shot(step + "-diary"),
            "tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events",
            "wait-for Itchy rash on both wrists", shot(step + "-adverse-events"), "tap #sideMenuBtn",
            "wait-for Settings", "tap Settings", "wait-for UISwitch #invitationToStudies off", shot(step + "-settings"),
            "tap Choose when notifications may arrive", "wait-for Europe/Berlin", shot(step + "-schedule"),
            "tap #backBtn", "wait-for Support", "tap Support", "wait-for Reminder came twice",
            shot(step + "-tickets"), "tap Chat", "wait-for Hello team, my wrists", shot(step + "-chat")};
  }
  void expectEverythingThere(const std::string& step) const {
    EXPECT_THAT(at(step + "-diary"), HasSubstr("Evening itch")) << step;
    EXPECT_THAT(at(step + "-adverse-events"), HasSubstr("Itchy rash on both wrists")) << step;
    EXPECT_THAT(at(step + "-settings"), HasSubstr("UISwitch #invitationToStudies off")) << step;
    EXPECT_THAT(at(step + "-settings"), HasSubstr("UISwitch #emailNotifications on")) << step;
    EXPECT_THAT(at(step + "-schedule"), HasSubstr("Europe/Berlin")) << step;
    EXPECT_THAT(at(step + "-tickets"), HasSubstr("Reminder came twice")) << step;
    EXPECT_THAT(at(step + "-chat"), HasSubstr("Hello team, my wrists are itchy again")) << step;
  }
};

TEST_F(ParticipantWeekTest, AWeekOfEntriesOutlivesASignOutAndAServerRestart) {
  enrolThroughTheServer(email, password);

  // First start on this phone: the access code and a sign-in; the flare list; a voice note
  // recorded for ten seconds of the real clock; an adverse event with a photograph from the
  // camera.
  std::vector<std::string> first{"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn"};
  for (auto& line : signInCommands(email, password)) first.push_back(line);
  for (const std::string& line :
       {shot("1-home"), std::string("tap #flareTasks"), std::string("wait-for Voice diary"), shot("2-flare-tasks"),
        std::string("tap #sideMenuBtn"), std::string("wait-for My Diary"), std::string("tap My Diary"),
        std::string("wait-for #addVoiceNoteBtn"), std::string("tap #addVoiceNoteBtn"),
        std::string("wait-for #mTitleTextField"), std::string("type #mTitleTextField Evening itch"),
        std::string("tap #recordButton"), std::string("wait-for UILabel \"11\" #timerLbl 60"),
        std::string("tap #recordButton"), shot("3-voice-note-recorded"), std::string("tap #submitBtn"),
        std::string("wait-for Recording saved successfully"), std::string("alert OK"),
        std::string("wait-for Evening itch"), shot("4-diary"), std::string("tap #sideMenuBtn"),
        std::string("wait-for Adverse Events"), std::string("tap Adverse Events"), std::string("wait-for #addEventBtn"),
        std::string("tap #addEventBtn"), std::string("wait-for \"Question 1 of 5\""),
        std::string("type #blankTextField Itchy rash on both wrists"), std::string("tap #nextBtn"),
        std::string("wait-for \"Question 2 of 5\""), std::string("tap #dateField"), std::string("tap Done"),
        std::string("tap #nextBtn"), std::string("wait-for \"Question 3 of 5\""), std::string("tap Mild"),
        std::string("tap #nextBtn"), std::string("wait-for \"Question 4 of 5\""), std::string("tap No"),
        std::string("tap #nextBtn"), std::string("wait-for \"Question 5 of 5\""),
        std::string("tap #selectPhotoBtn1"), std::string("alert Camera"), std::string("wait-for Take Picture"),
        std::string("tap Take Picture"), std::string("wait-for Use Photo"), std::string("tap Use Photo"),
        std::string("wait-for \"Question 5 of 5\""), shot("5-adverse-event-photograph"), std::string("tap #nextBtn"),
        std::string("wait-for Your adverse event has been recorded"), std::string("alert OK"),
        std::string("wait-for Itchy rash on both wrists"), shot("6-adverse-events")}) {
    first.push_back(line);
  }
  ASSERT_EQ(walk(lines(first)), 0) << output;
  EXPECT_THAT(at("1-home"), HasSubstr("HomeViewController"));
  for (const char* task : {"Itch Survey", "Photographs", "Voice diary", "Medication usage"}) {
    EXPECT_THAT(at("2-flare-tasks"), HasSubstr(task));
  }
  EXPECT_THAT(at("3-voice-note-recorded"), HasSubstr("Recorded"));
  EXPECT_THAT(at("4-diary"), HasSubstr("0:1"));
  EXPECT_THAT(at("5-adverse-event-photograph"), HasSubstr("Add a photograph of the area"));
  EXPECT_THAT(at("6-adverse-events"), HasSubstr("Ongoing"));

  // The next start opens the tabs, enrolled, behind the lock: a chat
  // message, a support ticket, an invitation switch turned off and the schedule moved to Berlin;
  // then a sign-out and a sign-in.
  std::vector<std::string> second{
      "wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode), "tap #submitBtn",
      "wait-for Apple health", "alert NO", "wait-for POEM", "tap Chat", "wait-for #chatTextView",
      "type #chatTextView Hello team, my wrists are itchy again", "tap Send", "wait-for Hello team, my wrists",
      shot("7-chat"), "tap #sideMenuBtn", "wait-for Settings", "tap Settings", "wait-for Invitation to Future Studies",
      "tap Support", "wait-for Raise a ticket", "tap Raise a ticket", "wait-for #titleField",
      "type #titleField Reminder came twice", "type #descriptionField Two reminders arrived this morning.",
      shot("8-new-ticket"), "tap Submit", "wait-for we have received your ticket", "alert OK",
      "wait-for Reminder came twice", shot("9-tickets"), "tap #sideMenuBtn", "wait-for Settings", "tap Settings",
      "wait-for Invitation to Future Studies", "tap #invitationToStudies", "alert Yes",
      "wait-for Settings updated successfully", "alert OK", "wait-for UISwitch #invitationToStudies off",
      shot("10-settings"), "tap Choose when notifications may arrive", "wait-for 08:00", "tap #timeZoneBtn",
      "type #timeZoneSearchField Berlin", "tap Europe/Berlin", "wait-for #saveBtn", "tap #saveBtn",
      "wait-for Notification schedule saved", shot("11-schedule-saved"), "alert OK", "tap #sideMenuBtn",
      "wait-for Logout", "tap Logout"};
  for (auto& line : signInAgainCommands(email, password)) second.push_back(line);
  for (auto& line : everythingIsThere("12-after-sign-in")) second.push_back(line);
  ASSERT_EQ(walk(lines(second)), 0) << output;
  EXPECT_THAT(at("7-chat"), HasSubstr("Hello team, my wrists are itchy again"));
  EXPECT_THAT(at("9-tickets"), HasSubstr("Two reminders arrived this morning."));
  EXPECT_THAT(at("11-schedule-saved"), HasSubstr("Europe/Berlin"));
  expectEverythingThere("12-after-sign-in");

  // The server restarts; the program starts again behind its passcode and finds it all.
  server->stop();
  ASSERT_TRUE(server->start()) << server->console();
  std::vector<std::string> third{"type #passcodeTextField1 " + std::string(passcode), "tap #submitBtn",
                                 "wait-for Apple health", "alert NO", "wait-for POEM"};
  for (auto& line : everythingIsThere("13-after-restart")) third.push_back(line);
  // The terms come from the study server and show in the app's own web page viewer.
  for (const char* line : {"tap #sideMenuBtn", "wait-for Terms & Conditions", "tap Terms & Conditions",
                           "wait-for You may leave the study at any time"}) {
    third.push_back(line);
  }
  third.push_back(shot("14-terms"));
  ASSERT_EQ(walk(lines(third)), 0) << output;
  expectEverythingThere("13-after-restart");
  EXPECT_THAT(at("14-terms"), HasSubstr("Terms of Use"));
}

}  // namespace
}  // namespace e2e
