// Text notes: the checks before a save, the body sent, each reply, and the viewing mode.
#include "src/diaries/my_notes_view_controller.h"

#include "platform/ui/rendering/snapshot.h"
#include "src/diaries/notes_view_controller.h"
#include "tests/support/snapshot_folder.h"

#include <gmock/gmock.h>

#include "src/base/selected_date.h"
#include "src/components/no_read_can_tell.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/listed_things.h"
#include "tests/src/diaries/diaries_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* notesSavePath = "userTextDiary/saveUserTextDiary";

class MyNotesViewControllerTest : public DiariesScreenTest {
 protected:
  std::shared_ptr<MyNotesViewController> openNote(const std::function<void(MyNotesViewController&)>& prepare = {}) {
    return pushScreen<MyNotesViewController>("MyNotesViewController", prepare);
  }
  void fill(MyNotesViewController& screen, const std::string& title, const std::string& description) {
    screen.titleTextField->setText(title);
    screen.descTextField->setText(description);
    screen.submitBtn->sendActions(platform::UIControlEventTouchUpInside);
    settle();
  }
};

TEST_F(MyNotesViewControllerTest, ANoteIsSavedTrimmedAndTheScreenCloses) {
  backEnd.reply("POST", notesSavePath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Note saved"}})"));
  auto screen = openNote();
  EXPECT_TRUE(screen->notesTextView->isHidden());
  EXPECT_EQ(screen->titleLabel->text(), "Add Title");
  fill(*screen, "   ", "Itchy after the walk \n");
  EXPECT_EQ(alertTitle(), "Success");
  EXPECT_EQ(alertMessage(), "Note saved");
  const auto saves = requestsTo(notesSavePath);
  ASSERT_EQ(saves.size(), 1u);
  const auto& body = *saves[0].json;
  EXPECT_EQ(body.at("title"), "");
  EXPECT_EQ(body.at("text"), "Itchy after the walk");
  EXPECT_EQ(body.at("userId"), "7");
  EXPECT_EQ(body.at("studyId"), "3");
  EXPECT_THAT(body.at("date").get<std::string>(),
              testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]{12}\\+0000"));
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "Root");
}

TEST_F(MyNotesViewControllerTest, MissingEntriesAndFailedSavesKeepTheNoteOnScreen) {
  auto screen = openNote();
  fill(*screen, "", "");
  EXPECT_EQ(alertTitle(), "Please enter Title");
  dismissAlert();
  fill(*screen, "Walk", "");
  EXPECT_EQ(alertTitle(), "Please enter Description");
  dismissAlert();

  const struct {
    ScriptedReply reply;
    const char* message;
  } failures[] = {
      {ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Notes are closed"}})"), "Notes are closed"},
      {ScriptedReply(200, R"({"error":{"code":400,"message":"Bad note"}})"), "Bad note"},
  };
  for (const auto& failure : failures) {
    backEnd.reply("POST", notesSavePath, failure.reply);
    fill(*screen, "Walk", "Itchy");
    EXPECT_EQ(alertTitle(), "Failed") << failure.message;
    EXPECT_EQ(alertMessage(), failure.message);
    dismissAlert();
    awaitReply(*screen);
    EXPECT_EQ(screen->titleTextField->text(), "Walk");
  }
  EXPECT_EQ(topScreen(), "MyNotesViewController");

  platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
  backEnd.reply("POST", notesSavePath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":""}})"));
  fill(*screen, "Walk", "Itchy");
  EXPECT_EQ(alertTitle(), "Success");
  EXPECT_EQ(requestsTo(notesSavePath).back().json->at("studyId"), "");
}

// A note's key lives with its form: Submit again there, with corrected words, back from the lock
// or from the notification list that covered it, names the same note, so a note whose reply was
// lost is stored once. The form closed (Back), the next note is another under a key of its own.
TEST_F(MyNotesViewControllerTest, ANoteKeepsItsKeyOnItsFormAndANoteAfterClosingItTakesAnother) {
  const auto submitLost = [this](MyNotesViewController& screen, const std::string& description) {
    backEnd.reply("POST", notesSavePath, ScriptedReply().closedWithoutReply());
    fill(screen, "After lunch", description);
    EXPECT_EQ(alertTitle(), "Your note 'After lunch' was not saved.") << description;
    dismissAlert();
    awaitReply(screen);
  };
  auto first = openNote();
  submitLost(*first, "Hands itchy");
  submitLost(*first, "Hands itchy, again");
  auto lock = std::make_shared<SceneDouble>("Lock");
  lock->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  navigation->present(lock, false);
  settle();
  ASSERT_FALSE(driver.isVisible(*first->submitBtn)) << "the lock covers the form";
  lock->dismiss(false);
  settle();
  submitLost(*first, "Hands itchy, again");
  first->notificationBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  ASSERT_EQ(topScreen(), "NotificationsViewController");
  navigation->popViewController(false);
  settle();
  submitLost(*first, "Hands itchy, again");
  first->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  backEnd.reply("POST", notesSavePath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  fill(*openNote(), "Evening", "Slept badly");
  EXPECT_EQ(alertTitle(), "Success");

  std::vector<std::string> keys;
  for (const auto& save : requestsTo(notesSavePath)) keys.push_back(save.headers.value("Idempotency-Key").value_or(""));
  ASSERT_EQ(keys.size(), 5u) << "each Submit sent once, none by the app itself";
  EXPECT_EQ(keys[0].size(), 32u);
  EXPECT_EQ(keys[1], keys[0]) << "corrected words on the form";
  EXPECT_EQ(keys[2], keys[0]) << "back from the lock";
  EXPECT_EQ(keys[3], keys[0]) << "the form come back to after the notification list";
  EXPECT_NE(keys[4], keys[0]) << "a new note on a form opened anew";
}

// A Submit whose reply could not be read (none came, or one with nothing in it) may have stored the
// note: the diary's notes are read before anything is told. Listed with the very words sent, as an
// entry new since the Submit, it is told saved and its key is done with; not listed, or the read
// failing too, it is told it may have been saved, never "Failed". The same words on a new form are
// read for first: while the read fails nothing is sent; not listed, they go under the key they went
// under.
TEST_F(MyNotesViewControllerTest, AnUnansweredSubmitReadsTheNotesBeforeTellingAnything) {
  const std::string notesPath = "userTextDiary/getUserTextDiaries/7";
  // Each case's note is a new entry: one listed before its Submit would answer for nothing.
  const auto listedAs = [](int id) {
    return R"({"data":[{"id":)" + std::to_string(id) +
           R"(,"date":"2024-03-01 08:15:00.000","title":"After lunch","text":"Hands itchy"}]})";
  };
  struct Case {
    const char* name;
    ScriptedReply save;
    ScriptedReply read;
    const char* told;
  };
  const Case cases[] = {
      {"lost, listed", ScriptedReply().closedWithoutReply(), ScriptedReply(200, listedAs(4)), "Success"},
      {"empty reply, listed", ScriptedReply(200, R"({"unexpected":true})"), ScriptedReply(200, listedAs(5)),
       "Success"},
      {"lost, not listed", ScriptedReply().closedWithoutReply(), ScriptedReply(200, R"({"data":[]})"),
       "Your note 'After lunch' was not saved."},
      {"lost, the read lost too", ScriptedReply().closedWithoutReply(), ScriptedReply().closedWithoutReply(),
       "Your note 'After lunch' may have been saved"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // The notes as read at the Submit: none.
    backEnd.reply("POST", notesSavePath, each.save);
    backEnd.replyInTurn("GET", notesPath, {ScriptedReply(200, R"({"data":[]})"), each.read});
    auto screen = openNote();
    fill(*screen, "After lunch", "Hands itchy");
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), each.told);
    const bool saved = std::string(each.told) == "Success";
    const bool missing = std::string(each.told).ends_with("not saved.");
    EXPECT_EQ(alertMessage(), saved ? "Your note is saved in your diary." : missing ? notSavedMessage : inDoubtMessage);
    tapAlertButton("OK");
    settle();
    if (!saved) screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
    settle();
    EXPECT_EQ(topScreen(), "Root");

    backEnd.reply("POST", notesSavePath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
    auto again = openNote();
    const std::size_t savesBefore = requestsTo(notesSavePath).size();
    if (!saved) {
      backEnd.reply("GET", notesPath, ScriptedReply().closedWithoutReply());
      fill(*again, "After lunch", "Hands itchy");
      awaitReply(*again);
      EXPECT_EQ(alertTitle(), "Your note 'After lunch' may have been saved") << "the read before it goes failed";
      EXPECT_EQ(requestsTo(notesSavePath).size(), savesBefore) << "nothing sent while nothing is known";
      tapAlertButton("OK");
      backEnd.reply("GET", notesPath, ScriptedReply(200, R"({"data":[]})"));
    }
    fill(*again, "After lunch", "Hands itchy");
    awaitReply(*again);
    tapAlertButton("OK");
    const auto saves = requestsTo(notesSavePath);
    EXPECT_EQ(saves.size(), savesBefore + 1);
    const auto keyOf = [](const auto& save) { return save.headers.value("Idempotency-Key").value_or(""); };
    ASSERT_GE(saves.size(), 2u);
    EXPECT_EQ(keyOf(saves.back()) == keyOf(saves[saves.size() - 2]), !saved)
        << "the same words again: under their key while in doubt, a new note once the read settled it";
  }
}

// Thirty-three notes with the same words listed, more than the phone keeps of a list before: the
// read after a lost Submit cannot tell, so the participant decides, never told that the app checks.
// Send Again sends the very request under its key; Don't Send ends it, and the next Submit is a
// new note under a new key.
TEST_F(MyNotesViewControllerTest, ANoteAmongMoreTwinsThanKeptIsAskedAboutWhenNoReadCanTell) {
  const std::string notesPath = "userTextDiary/getUserTextDiaries/7";
  std::string twins;
  for (int id = 1; id <= 33; ++id) {
    twins += std::string(twins.empty() ? "" : ",") + R"({"id":)" + std::to_string(id) +
             R"(,"date":"2024-03-01 08:15:00.000","title":"After lunch","text":"Hands itchy"})";
  }
  const ScriptedReply saved(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})");
  const auto keyOf = [](const auto& save) { return save.headers.value("Idempotency-Key").value_or(""); };
  for (const std::string answer : {sendAgainButton, doNotSendButton}) {
    SCOPED_TRACE(answer);
    backEnd.reply("GET", notesPath, ScriptedReply(200, R"({"data":[)" + twins + "]}"));
    backEnd.replyInTurn("POST", notesSavePath, {ScriptedReply().closedWithoutReply(), saved});
    const std::size_t savesBefore = requestsTo(notesSavePath).size();
    auto screen = openNote();
    fill(*screen, "After lunch", "Hands itchy");
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), "Your note 'After lunch' may have been saved");
    EXPECT_EQ(alertMessage(), twinsCannotTellMessage);
    tapAlertButton(answer);
    settle();
    awaitReply(*screen);
    if (answer == doNotSendButton) {
      EXPECT_EQ(alertTitle(), "Your note 'After lunch' was not sent again");
      EXPECT_EQ(requestsTo(notesSavePath).size(), savesBefore + 1) << "nothing sent without their word";
      tapAlertButton("OK");
      fill(*screen, "After lunch", "Hands itchy");
      awaitReply(*screen);
    }
    EXPECT_EQ(alertTitle(), "Success");
    const auto saves = requestsTo(notesSavePath);
    ASSERT_EQ(saves.size(), savesBefore + 2);
    EXPECT_EQ(keyOf(saves.back()) == keyOf(saves[saves.size() - 2]), answer == sendAgainButton)
        << "sent again: the very request; left: the next Submit is a new note";
    if (answer == sendAgainButton) {
      EXPECT_EQ(saves.back().json->dump(), saves[saves.size() - 2].json->dump()) << "the very request";
    }
    tapAlertButton("OK");
    settle();
  }
}

// A new note's form knows no list from before (a start): it reads the notes before its first
// Submit, so that a later read can tell its note from older ones; that read failing, nothing is
// sent, and the next Submit reads again.
TEST_F(MyNotesViewControllerTest, ANoteReadsTheNotesBeforeItFirstGoesAndSendsNothingWhileThatFails) {
  const std::string notesPath = "userTextDiary/getUserTextDiaries/7";
  backEnd.reply("POST", notesSavePath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  backEnd.reply("GET", notesPath, ScriptedReply().closedWithoutReply());
  auto screen = openNote();
  fill(*screen, "After lunch", "Hands itchy");
  awaitReply(*screen);
  EXPECT_EQ(alertMessage(), "Nothing was sent: the app reads what the study holds before it sends anything new.");
  EXPECT_TRUE(requestsTo(notesSavePath).empty());
  tapAlertButton("OK");
  backEnd.reply("GET", notesPath, ScriptedReply(200, R"({"data":[]})"));
  fill(*screen, "After lunch", "Hands itchy");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Success");
  EXPECT_EQ(requestsTo(notesSavePath).size(), 1u);
  EXPECT_EQ(requestsTo(notesPath).size(), 2u) << "read before the first Submit only";
}

TEST_F(MyNotesViewControllerTest, ViewingModeShowsTheNoteReadOnlyUnderTheSharedDay) {
  auto screen = openNote([](MyNotesViewController& note) {
    note.isViewing = true;
    note.notesDataForViewing = NotesDataModel{"2024-03-01 08:15:00.000", std::nullopt, 1, "Walk", std::nullopt};
  });
  EXPECT_EQ(screen->titleLabel->text(), "Title");
  EXPECT_EQ(screen->descLabel->text(), "Description");
  EXPECT_EQ(screen->titleTextField->text(), "Walk");
  EXPECT_FALSE(screen->titleTextField->isUserInteractionEnabled());
  EXPECT_TRUE(screen->submitBtn->isHidden());
  EXPECT_FALSE(screen->notesTextView->isHidden());
  EXPECT_EQ(screen->notesTextView->text(), "") << "a note without text shows an empty view";
  EXPECT_EQ(screen->weekStrip->selectedDate, selectedDate()) << "the strip shows the app's day, not the note's";
}

// The older note screen, built from its scene: the same header, captions, fields and week strip
// (around the moment it was made), Back and the bell, and a submit button that saves nothing.
TEST_F(MyNotesViewControllerTest, TheOlderNoteScreenShowsTheFormAndSavesNothing) {
  auto screen = pushScreen<NotesViewController>("NotesViewController");
  for (const char* text : {"Text Notes", "Add Title", "Add Description", "Submit"}) {
    EXPECT_TRUE(showsText(text)) << text;
  }
  EXPECT_EQ(screen->weekStrip->selectedDate, screen->selectedDate);
  EXPECT_EQ(screen->weekStrip->totalSquares.size(), 7u);
  // The app's stacks hide the bar: the screen's own header carries Back and the bell.
  navigation->setNavigationBarHidden(true, false);
  settle();
  const auto file = testing_support::snapshotPath(dataFolder(), "diaries-older-text-note");
  EXPECT_TRUE(platform::renderSnapshot(*navigation->view(), file.string()));

  screen->titleTextField->setText("Walk");
  screen->descTextField->setText("Itchy");
  screen->submitBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  EXPECT_TRUE(backEnd.requests().empty());
  EXPECT_FALSE(driver.alert()) << "nothing to tell: the screen has no save";

  screen->notificationBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  EXPECT_EQ(topScreen(), "NotificationsViewController");
  navigation->popViewController(false);
  settle();
  screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  EXPECT_EQ(topScreen(), "Root");
}

}  // namespace
}  // namespace app
