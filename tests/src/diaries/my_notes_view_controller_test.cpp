// Text notes: the checks before a save, the body sent, each reply, and the viewing mode.
#include "src/diaries/my_notes_view_controller.h"

#include <gmock/gmock.h>

#include "src/base/selected_date.h"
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
      {ScriptedReply(200, R"({"unexpected":true})"), "No Data found"},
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

}  // namespace
}  // namespace app
