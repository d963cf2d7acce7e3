// A form's thing in doubt ends told wherever the participant left it. A note whose Submit and the
// read after it both came to nothing, its form closed by Back: the Text Notes list's read shows the
// study without it, and tells so there, in words true of a note whose words went with its form; the
// same words written again are stored once. A note in doubt when the program is killed is named at
// the next start and stays in doubt: the list then tells it saved, or not saved, as the study holds
// it, and nothing goes again unasked. Each row runs against our server and as the study's own back
// end answers, and reads the database.
#include <gmock/gmock.h>

#include "tests/e2e/kill_points.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* noteSave = "userTextDiary/saveUserTextDiary";

const std::vector<std::string> noteInDoubtAlert = {"wait-for may have been saved 30", "snapshot-fault", "alert OK"};

// The Text Notes list, opened again from My Diary after the form's Back.
const std::vector<std::string> backToTheList = {"tap #backBtn", "wait-for #addVoiceNoteBtn", "tap Text Notes"};

void toldNotSavedOnTheList(const LostReplyRoadsTest& test) {
  const std::string told = test.shownAt("told");
  EXPECT_THAT(told, HasSubstr("MyDiaryViewController"));
  EXPECT_THAT(told, HasSubstr("Your note 'After lunch' was not saved."));
  EXPECT_THAT(told, HasSubstr("its words went with its form: write it again"));
  EXPECT_THAT(told, Not(HasSubstr("It is still here"))) << "the form that held it is gone";
}

std::vector<Road> toldOnTheListRoads() {
  using T = const LostReplyRoadsTest&;
  // Dropped, and the read after it failed: the form can only say it may have been saved. Back, the
  // list's read shows the study without it: told there, and the note written again is stored once.
  return {{"NoteDroppedThenBackToldNotSavedOnTheList", Start::enrolled, {Fault::dropped, "POST", noteSave, 1},
           joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), noteInDoubtAlert, backToTheList,
                   {"wait-for Your note 'After lunch' was not saved. 30", "snapshot-told", "alert OK",
                    "wait-for No entries yet", "wait-for-gone Loading"},
                   textNoteSent("After lunch", "Hands itchy"),
                   {"wait-for Note saved successfully 30", "alert OK", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                    "wait-for After lunch", "wait-for-gone Loading", "snapshot-end"}}),
           {},
           [](T test) {
             EXPECT_THAT(test.shownAtFault(), HasSubstr("Your note 'After lunch' may have been saved"));
             toldNotSavedOnTheList(test);
             expectEachStoredAndListed(test, "textNote", {"After lunch"});
             EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("was not saved"))) << "told once";
           },
           readFailsAfterSubmit(noteSave, notesRead)}};
}

INSTANTIATE_TEST_SUITE_P(ToldWhereLeft, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(toldOnTheListRoads())),
                         roadName);

// The program killed with a note in doubt, its alert on screen: the next start names it, in words
// true of a note whose words are no longer on the phone, and it stays in doubt. The row's `restart`
// is what the participant does after the start's alerts; its check reads what the study holds.
class NoteInDoubtAtAKillWalkTest : public LostReplyRoadsTest {};

TEST_P(NoteInDoubtAtAKillWalkTest, IsNamedAtTheNextStartAndToldByTheList) {
  const Road& road = GetParam();
  failTheCall(road.failed);
  if (road.prepare) road.prepare(*this);
  const auto log = folder / "kill-points.log";
  const std::vector<std::string> settings = programSettings;
  programSettings = killAtFileChange(VELM_KILL_AT_FILE_CHANGE, log, "note-kill-armed", 1);
  programSettings.insert(programSettings.end(), settings.begin(), settings.end());
  // Armed with the alert up, the program is killed at its next change to a file: the picture after.
  EXPECT_NE(walk(scriptOf(firstStart(email, password),
                          joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"),
                                  {"wait-for may have been saved 30", "snapshot-fault", snapshot("note-kill-armed"),
                                   snapshot("note-killed"), "wait-for NEVER SHOWN 30"}}))),
            0);
  programSettings = settings;
  ASSERT_FALSE(killPointsIn(log).empty()) << "the program was killed at a change to its files";
  firstWalkFault = printedAt(road.name + "-fault");
  EXPECT_THAT(shownAtFault(), HasSubstr("Your note 'After lunch' may have been saved"));

  const std::vector<std::string> passcodeTyped = {"wait-for Enter personal passcode",
                                                  "type #passcodeTextField1 " + std::string(passcode), "tap #submitBtn"};
  EXPECT_EQ(walk(scriptOf(passcodeTyped, joined({{"wait-for may have been saved 30", "snapshot-named", "alert OK",
                                                   "wait-for Apple health", "alert NO", "wait-for POEM",
                                                   "snapshot-after"},
                                                  road.restart}))),
            0)
      << whereItStopped();
  const std::string named = shownAt("named");
  EXPECT_THAT(named, HasSubstr("Your note 'After lunch' may have been saved"));
  EXPECT_THAT(named, HasSubstr("The app closed before a reply came"));
  EXPECT_THAT(named, HasSubstr("its words were not kept on this phone"));
  EXPECT_THAT(shownAt("after"), Not(HasSubstr("may have been saved"))) << "told once";
  EXPECT_EQ(callsMade(*this, "POST", noteSave), 1u) << "nothing sent again unasked";
  road.check(*this);
}

std::vector<Road> killedRoads() {
  using T = const LostReplyRoadsTest&;
  const std::vector<std::string> toTheList = {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary",
                                              "wait-for #addVoiceNoteBtn", "tap Text Notes"};
  return {
      // Dropped: the list's read shows the study without it, and says so; the participant leaves it.
      {"NoteDroppedAtAKillThenToldNotSavedAndLeft", Start::enrolled, {Fault::dropped, "POST", noteSave, 1}, {},
       joined({toTheList, {"wait-for Your note 'After lunch' was not saved. 30", "snapshot-told", "alert OK",
                           "wait-for No entries yet", "wait-for-gone Loading", "snapshot-end"}}),
       [](T test) {
         toldNotSavedOnTheList(test);
         EXPECT_TRUE(test.records("textNote").empty()) << "none, as the participant chose";
       },
       readFailsAfterSubmit(noteSave, notesRead)},
      // Stored, its reply lost: the list's read shows it, and tells it saved.
      {"NoteLostAtAKillThenToldSavedOnTheList", Start::enrolled, {Fault::replyLost, "POST", noteSave, 1}, {},
       joined({toTheList, {"wait-for Your note 'After lunch' is saved. 30", "snapshot-told", "alert OK",
                           "wait-for After lunch", "wait-for-gone Loading", "snapshot-end"}}),
       [](T test) {
         EXPECT_THAT(test.shownAt("told"), HasSubstr("MyDiaryViewController"));
         expectEachStoredAndListed(test, "textNote", {"After lunch"});
       },
       readFailsAfterSubmit(noteSave, notesRead)},
  };
}

INSTANTIATE_TEST_SUITE_P(ToldWhereLeft, NoteInDoubtAtAKillWalkTest, testing::ValuesIn(onBothBackEnds(killedRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
