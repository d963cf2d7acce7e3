// The diary hub: its segments by opener, the three lists and their rows, what a row opens, every
// way a list request can end, the photo rows' pictures, and the recordings kept on the phone.
#include "src/components/submit_in_doubt.h"
#include "src/diaries/my_diary_view_controller.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/graphics/image.h"
#include "platform/net/reachability.h"
#include "platform/ui/rendering/text_drawing.h"
#include "tests/support/drawn_text.h"
#include "src/base/app_config.h"
#include "src/base/sign_out_notices.h"
#include "src/diaries/diary_row_cells.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/my_notes_view_controller.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_recording_view_controller.h"
#include "src/diaries/voice_upload_body.h"
#include "tests/src/diaries/diaries_screen_test.h"

namespace app {
namespace {

using testing::ElementsAre;
using testing_support::drawnText;
using testing_support::ScriptedReply;

// The 7 is the signed-in participant's id. The voice and note lists carry it in their path, the
// photo list in its patientId query value.
constexpr const char* voicePath = "userVoiceDiary/getUserVoiceDiaries/7";
constexpr const char* notesPath = "userTextDiary/getUserTextDiaries/7";
constexpr const char* photosPath = "userPhotoDiary/getUserPhotoDiaries";
constexpr const char* picturePath = "userPhotoDiary/getPhoto";

// Three entries, each holding less than the one before: complete, without a file path, and with a
// duration alone. The last one exercises the blank row and the player opened from it.
constexpr const char* threeVoiceNotes = R"({"data":[
    {"title":"Morning","duration":125,"date":"2024-03-01 08:15:00.000","filePath":"http://example.invalid/a.m4a"},
    {"title":"Noon","duration":61,"date":"2024-03-22 12:00:00.000"},
    {"duration":5}]})";

class MyDiaryViewControllerTest : public DiariesScreenTest {
 protected:
  // Opens the hub and returns once its first list has been answered. `prepare` is where a test
  // chooses the segment or the task the hub opens with. A test that must act before the first
  // reply pushes the screen itself instead.
  std::shared_ptr<MyDiaryViewController> openHub(const std::function<void(MyDiaryViewController&)>& prepare = {}) {
    auto hub = pushScreen<MyDiaryViewController>("MyDiaryViewController", prepare);
    awaitReply(*hub);
    return hub;
  }
  static std::vector<std::string> segments(const MyDiaryViewController& hub) {
    std::vector<std::string> titles;
    for (int i = 0; i < hub.notesSegmentControl->numberOfSegments(); ++i) {
      titles.push_back(hub.notesSegmentControl->titleForSegment(i).value_or(""));
    }
    return titles;
  }
  // Null when no cell is shown at that index or the cell is of another kind, so a caller checks it
  // before reading labels unless the row is certain.
  static std::shared_ptr<DiaryRowCell> row(MyDiaryViewController& hub, int index) {
    return std::dynamic_pointer_cast<DiaryRowCell>(hub.diaryTableView->cellForRow({0, index}));
  }
  // Puts a row on one line as "day month | title | detail", with missing texts as nothing. A row
  // whose four labels are empty therefore reads "  |  | ", which differs from "(no row)".
  static std::string rowText(MyDiaryViewController& hub, int index) {
    auto cell = row(hub, index);
    if (!cell) return "(no row)";
    return cell->dateLbl->text().value_or("") + " " + cell->monthLbl->text().value_or("") + " | " +
           cell->cellTitleLbl->text().value_or("") + " | " + cell->desLbl->text().value_or("");
  }
  // Real PNG bytes, made from a picture the app already has, so the photo rows have something they
  // can decode.
  static std::string pngText() { return platform::stringFromData(platform::UIImage::named("record")->pngData()); }
};

TEST_F(MyDiaryViewControllerTest, FromTheSideMenuTheVoiceListShowsEachEntryAndOpensThePlayer) {
  backEnd.reply("GET", voicePath, ScriptedReply(200, threeVoiceNotes));
  registerDouble("MyDiary", "PlayRecordingViewController");
  auto hub = openHub();

  EXPECT_THAT(segments(*hub), ElementsAre("Voice", "Photos", "Text Notes"));
  EXPECT_EQ(hub->notesSegmentControl->selectedSegmentIndex(), 0);
  EXPECT_FALSE(hub->addVoiceNoteBtn->isHidden());
  ASSERT_EQ(requestsTo(voicePath).size(), 1u);
  EXPECT_EQ(requestsTo(voicePath)[0].method, "GET");
  ASSERT_EQ(hub->diaryTableView->numberOfRows(0), 3);
  EXPECT_TRUE(hub->noDataFoundLbl->isHidden());
  // The row shows the month in capitals, while splitEntryDate gives "Mar".
  EXPECT_EQ(rowText(*hub, 0), "1st MAR | Morning | 2:05 minutes");
  EXPECT_EQ(rowText(*hub, 1), "22nd MAR | Noon | 1:01 minutes");
  EXPECT_EQ(rowText(*hub, 2), "  |  | ") << "an entry without a title leaves its row blank";
}

// Two titles that differ only at their ends are drawn whole, each row as tall as its title, its
// length under it; a title of thousands of words takes three lines and ends in an ellipsis.
TEST_F(MyDiaryViewControllerTest, LongVoiceTitlesAreDrawnWholeAndApart) {
  // Grows by 16 characters a turn until it passes 4000, far more than three lines can hold.
  std::string endless = "Flare on both wrists";
  while (endless.size() < 4000) endless += " after gardening";
  backEnd.reply("GET", voicePath, ScriptedReply(200, R"({"data":[
      {"title":"Itch at night after the new cream, left wrist","duration":65,"date":"2024-03-01 08:15:00.000"},
      {"title":"Itch at night after the new cream, right wrist","duration":70,"date":"2024-03-02 08:15:00.000"},
      {"title":")" + endless + R"(","duration":5,"date":"2024-03-03 08:15:00.000"}]})"));
  auto hub = openHub();
  ASSERT_EQ(hub->diaryTableView->numberOfRows(0), 3);
  // Both titles share their beginning, so a title cut short would drop the only words that tell
  // the two rows apart. Each drawn text must hold its own ending and no ellipsis.
  for (int index : {0, 1}) {
    auto cell = row(*hub, index);
    ASSERT_TRUE(cell);
    const std::string drawn = drawnText(*cell->cellTitleLbl);
    EXPECT_THAT(drawn, testing::HasSubstr(index == 0 ? "left wrist" : "right wrist"));
    EXPECT_THAT(drawn, testing::Not(testing::HasSubstr("\u2026"))) << drawn;
    EXPECT_GE(cell->desLbl->frame().minY(), cell->cellTitleLbl->frame().maxY()) << "the length under the title";
    EXPECT_GE(cell->bounds().height(), cell->desLbl->frame().maxY());
  }
  auto longest = row(*hub, 2);
  ASSERT_TRUE(longest);
  // Laid out again within the label's own bounds, so this counts the lines the label has room to
  // draw, not those the whole text would need.
  EXPECT_EQ(platform::labelLayout(*longest->cellTitleLbl, longest->cellTitleLbl->bounds()).lines.size(), 3u);
  EXPECT_THAT(drawnText(*longest->cellTitleLbl), testing::HasSubstr("\u2026"));
}

TEST_F(MyDiaryViewControllerTest, TappingAVoiceRowHandsTheEntryToThePlayer) {
  backEnd.reply("GET", voicePath, ScriptedReply(200, threeVoiceNotes));
  auto hub = openHub();
  hub->diaryTableView->simulateTapRow({0, 0});
  settle();
  auto player = std::dynamic_pointer_cast<PlayRecordingViewController>(navigation->topViewController());
  ASSERT_TRUE(player);
  EXPECT_EQ(player->filename, "Morning");
  EXPECT_EQ(player->recordingPath, "http://example.invalid/a.m4a");
  EXPECT_EQ(player->taskDate, "2024-03-01 08:15:00.000");
  // The player gets the bare length, whereas the row shows the same one followed by "minutes".
  EXPECT_EQ(player->fileDuration, "2:05");
  EXPECT_TRUE(isFromSideMenu);

  navigation->popViewController(false);
  settle();
  // This entry has neither title nor date; the player is handed empty texts for both.
  hub->diaryTableView->simulateTapRow({0, 2});
  settle();
  player = std::dynamic_pointer_cast<PlayRecordingViewController>(navigation->topViewController());
  ASSERT_TRUE(player) << "a blank row still opens the player";
  EXPECT_EQ(player->filename, "");
  EXPECT_EQ(player->taskDate, "");
}

TEST_F(MyDiaryViewControllerTest, AFlareTaskShowsTwoSegmentsTodaysFlareNotesAndRecordsAFlareNote) {
  backEnd.reply("GET", "flareTask/getUserFlareVoiceDiaries/7/" + backEndDay(platform::Date::now()),
                ScriptedReply(200, R"({"data":[]})"));
  backEnd.reply("GET", notesPath, ScriptedReply(200, R"({"data":[{"id":1,"title":"Itch","text":"Bad night"}]})"));
  // The task's values are given before the hub is on screen. A flare task drops the Photos
  // segment, so Text Notes sits at index 1 here and at index 2 when the hub is opened from the
  // side menu.
  auto hub = openHub([](MyDiaryViewController& screen) {
    TaskLaunchValues values;
    values.isFlare = true;
    values.isFromTasks = true;
    screen.prepareForTask(values);
  });

  EXPECT_THAT(segments(*hub), ElementsAre("Voice", "Text Notes"));
  EXPECT_FALSE(hub->noDataFoundLbl->isHidden()) << "an empty list shows the label";
  EXPECT_TRUE(hub->diaryTableView->isHidden());

  hub->notesSegmentControl->simulateSelectSegment(1);
  awaitReply(*hub);
  EXPECT_FALSE(hub->addVoiceNoteBtn->isHidden());
  ASSERT_EQ(hub->diaryTableView->numberOfRows(0), 1);
  EXPECT_EQ(row(*hub, 0)->cellTitleLbl->text(), "Itch");
  EXPECT_EQ(row(*hub, 0)->desLbl->text().value_or(""), "") << "the note's text stays out of the row";

  // Going back to Voice before tapping the add button matters: the recorder is opened from the
  // voice segment, and it must take over the flare flag the hub was given.
  hub->notesSegmentControl->simulateSelectSegment(0);
  awaitReply(*hub);
  hub->addVoiceNoteBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  auto recorder = std::dynamic_pointer_cast<VoiceRecordingViewController>(navigation->topViewController());
  ASSERT_TRUE(recorder);
  EXPECT_TRUE(recorder->isFlare);
}

TEST_F(MyDiaryViewControllerTest, ANoteRowOpensTheNoteAndTheHubComesBackOnItsFirstSegment) {
  backEnd.reply("GET", voicePath, ScriptedReply(200, R"({"data":[]})"));
  backEnd.reply(
      "GET", notesPath,
      ScriptedReply(200, R"({"data":[{"id":1,"title":"Itch","text":"Bad night","date":"2024-03-03 09:00:00.000"}]})"));
  auto hub = openHub();
  // Index 2 is Text Notes, as all three segments are there without a task.
  hub->notesSegmentControl->simulateSelectSegment(2);
  awaitReply(*hub);
  EXPECT_EQ(rowText(*hub, 0), "3rd MAR | Itch | ");
  hub->diaryTableView->simulateTapRow({0, 0});
  settle();
  auto note = std::dynamic_pointer_cast<MyNotesViewController>(navigation->topViewController());
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->isViewing);
  EXPECT_EQ(note->notesTextView->text(), "Bad night");

  // Back returns to a hub left on its third segment. It starts over on the first one, which is why
  // the voice list is requested a second time.
  note->backAction();
  awaitReply(*hub);
  EXPECT_EQ(hub->notesSegmentControl->selectedSegmentIndex(), 0);
  EXPECT_EQ(requestsTo(voicePath).size(), 2u) << "every appearance loads the first segment again";
}

TEST_F(MyDiaryViewControllerTest, TheTableKeepsItsRowsUntilTheListItAskedForLastArrives) {
  backEnd.reply("GET", voicePath, ScriptedReply(200, threeVoiceNotes));
  // The delay leaves time to look at the table between the tap on the segment and the arrival of
  // the notes.
  backEnd.reply("GET", notesPath, ScriptedReply(200, R"({"data":[{"id":1,"title":"Late"}]})").delayedBy(0.4));
  auto hub = openHub();

  hub->notesSegmentControl->simulateSelectSegment(2);
  settle();
  ASSERT_EQ(hub->diaryTableView->numberOfRows(0), 3) << "the voice rows stay until the notes arrive";
  EXPECT_EQ(row(*hub, 0)->desLbl->text(), "2:05 minutes");
  // A reload asks for the row count again. Had the count followed the segment just chosen, it
  // would be zero here and the voice rows would vanish before the notes came.
  hub->diaryTableView->reloadData();
  ASSERT_EQ(hub->diaryTableView->numberOfRows(0), 3) << "a reload before the reply still counts the rows shown";
  EXPECT_EQ(row(*hub, 0)->cellTitleLbl->text(), "Morning");

  // The voice list is now the one asked for last. The notes still arrive and are stored in the
  // model, but the table goes on showing the three voice rows.
  hub->notesSegmentControl->simulateSelectSegment(0);
  awaitReply(*hub);
  EXPECT_EQ(hub->viewModel->showIndex, MyDiaryViewModel::voiceList) << "the late notes do not take the table";
  EXPECT_EQ(hub->viewModel->notesListData.size(), 1u);
  EXPECT_EQ(hub->diaryTableView->numberOfRows(0), 3);
}

TEST_F(MyDiaryViewControllerTest, ALateReplyForAListLeftBehindChangesNothingOnScreen) {
  backEnd.reply("GET", voicePath, ScriptedReply(200, R"({"data":[]})").delayedBy(0.4));
  backEnd.reply("GET", notesPath, ScriptedReply(200, R"({"data":[{"id":1,"title":"Itchy evening"}]})"));
  // Pushed directly, without waiting for a reply, so that the segment changes while the slow voice
  // list is still on its way.
  auto hub = pushScreen<MyDiaryViewController>("MyDiaryViewController");
  hub->notesSegmentControl->simulateSelectSegment(2);
  settle();
  awaitReply(*hub);
  EXPECT_EQ(requestsTo(voicePath).size(), 1u) << "the voice reply came, late and empty";
  EXPECT_FALSE(hub->diaryTableView->isHidden()) << "the notes stay";
  EXPECT_TRUE(hub->noDataFoundLbl->isHidden());
  EXPECT_EQ(hub->diaryTableView->numberOfRows(0), 1);
}

TEST_F(MyDiaryViewControllerTest, ASegmentTextThatNamesNoSegmentOpensTheFirst) {
  backEnd.reply("GET", voicePath, ScriptedReply(200, R"({"data":[]})"));
  // One number past the last segment, one with a letter after it and one below zero. Reading only
  // the leading digit of "1x" would open Photos; the whole text has to be a valid index.
  for (const char* segment : {"7", "1x", "-1"}) {
    auto hub = openHub([segment](MyDiaryViewController& screen) { screen.selectedSegment = segment; });
    EXPECT_EQ(hub->notesSegmentControl->selectedSegmentIndex(), 0) << segment;
  }
  // One voice request for each of the three hubs: the fallback also loads the first segment's
  // list, not just its tab.
  EXPECT_EQ(requestsTo(voicePath).size(), 3u);
}

TEST_F(MyDiaryViewControllerTest, FailuresChooseTheirAlertTitleByTheWordsOfTheText) {
  // The title follows from words in the message, and the message's own subject does not decide it:
  // the JSON failure mentions "network" and still gets the general title, as does a text with none
  // of the known words.
  const struct {
    const char* message;
    const char* title;
  } failures[] = {
      {"The Request Timed out.", "Network connection was lost"},
      {"No Internet here", "Please check network connection"},
      {"JSON could not be serialized; network",
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
      {"Server exploded",
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
  };
  for (const auto& failure : failures) {
    // The failure comes in a reply with status 200, so it is the error object in the body that
    // makes it one.
    backEnd.reply("GET", voicePath,
                  ScriptedReply(200, std::string(R"({"error":{"code":1,"message":")") + failure.message + "\"}}"));
    auto hub = openHub();
    EXPECT_EQ(alertTitle(), failure.title) << failure.message;
    EXPECT_EQ(alertButton(), "Retry");
    // Each turn opens another hub on the same navigation, so its alert has to be gone before the
    // next one is read.
    dismissAlert();
  }
}

TEST_F(MyDiaryViewControllerTest, TheLoadingIndicatorGoesWhateverTheReplyHolds) {
  backEnd.reply("GET", voicePath, ScriptedReply(200, R"({"data":[]})"));
  backEnd.reply("GET", photosPath, ScriptedReply(200, R"({"other":1})"));
  // Starts on Photos, so the voice list is never requested on opening. The count of zero voice
  // requests at the end depends on this.
  auto hub = openHub([](MyDiaryViewController& screen) { screen.selectedSegment = "1"; });
  EXPECT_EQ(hub->notesSegmentControl->selectedSegmentIndex(), 1);
  EXPECT_TRUE(hub->addVoiceNoteBtn->isHidden());
  EXPECT_FALSE(hub->noDataFoundLbl->isHidden()) << "a photo reply without a list shows the empty state";
  EXPECT_EQ(alertTitle(),
            "Request is taking longer than expected. Please try restarting the app or check your internet connection");
  dismissAlert();
  EXPECT_EQ(requestsTo(photosPath).at(0).target, "/api/userPhotoDiary/getUserPhotoDiaries?patientId=7");

  // The id is read when a list is asked for, not once on opening: removing it now is enough to
  // keep the next request from going out, and the hub shows the empty state.
  platform::UserDefaults::standard().removeObject(SessionKey::userId);
  hub->notesSegmentControl->simulateSelectSegment(0);
  awaitReply(*hub);
  EXPECT_FALSE(hub->noDataFoundLbl->isHidden());
  EXPECT_EQ(requestsTo(voicePath).size(), 0u) << "nothing is sent without a user id";
}

TEST_F(MyDiaryViewControllerTest, PhotoRowsFetchEachPictureOnceAndTheReviewShowsIt) {
  // Two entries share one path, the third has a path but no title, and the fourth a title but no
  // path. Together they cover a shared picture, a row that must not fetch, and a request with an
  // empty path.
  backEnd.reply("GET", photosPath, ScriptedReply(200, R"({"data":[
      {"id":1,"title":"Elbow","userName":"ada","filePath":"diary/1.jpg"},
      {"id":2,"title":"Same picture","userName":"ada","filePath":"diary/1.jpg"},
      {"id":3,"title":"","userName":"ada","filePath":"diary/3.jpg"},
      {"id":4,"title":"No path","userName":"ada"}]})"));
  backEnd.reply("GET", picturePath, ScriptedReply(200, pngText()).typed("image/png"));
  auto hub = openHub([](MyDiaryViewController& screen) { screen.selectedSegment = "1"; });
  ASSERT_EQ(hub->diaryTableView->numberOfRows(0), 4);
  // Photo rows are as tall as their pictures: the last one shows once the participant scrolls down.
  settle();
  hub->diaryTableView->scrollToRow({0, 3}, platform::UITableView::ScrollPosition::bottom, false);
  // The empty path is a cache key like any other, so the picture fetched for the entry without a
  // path is found under "".
  ASSERT_TRUE(testing_support::waitOnMainLoop(
      [&] { return diaryImageCache().image("diary/1.jpg") && diaryImageCache().image(""); }));
  settle();

  std::multiset<std::string> asked;
  for (const auto& request : requestsTo(picturePath)) asked.insert(request.query.find("imagePath")->second);
  EXPECT_EQ(asked.count(""), 1u) << "an entry without a path asks with an empty one";
  EXPECT_EQ(asked.count("diary/3.jpg"), 0u) << "an untitled entry's row stays empty";
  // Counted after the pictures have arrived, so any rise after the reload would be a second fetch
  // of something already cached.
  const auto before = requestsTo(picturePath).size();
  hub->diaryTableView->reloadData();
  settle();
  EXPECT_EQ(requestsTo(picturePath).size(), before) << "a fetched picture is not fetched again";
  // cellForRow gives a cell only for a row on screen, and the table was last scrolled to its end.
  hub->diaryTableView->scrollToRow({0, 1}, platform::UITableView::ScrollPosition::top, false);
  settle();

  auto cell = std::dynamic_pointer_cast<PhotosDiaryTableViewCell>(hub->diaryTableView->cellForRow({0, 1}));
  ASSERT_TRUE(cell && cell->affecedAreaImgView->image());
  // As after a visit to a note, whose Back clears the flag.
  isFromSideMenu = false;
  hub->diaryTableView->simulateTapRow({0, 1});
  settle();
  auto review = std::dynamic_pointer_cast<PhotoReviewDouble>(navigation->presentedViewController());
  // The review is handed the picture itself and no address to load it from, and no retake button,
  // since this photo has already been sent.
  ASSERT_TRUE(review && review->values);
  ASSERT_TRUE(review->values->showingImage);
  EXPECT_EQ(review->values->showingImage->pixelSize(), cell->affecedAreaImgView->image()->pixelSize());
  EXPECT_FALSE(review->values->showRetakeButton);
  EXPECT_FALSE(review->values->showingImageURL);
  review->dismiss(false);
  settle();
  // The review is presented over the navigation stack, not pushed onto it, so closing it leaves
  // the hub on top.
  EXPECT_EQ(navigation->topViewController(), hub) << "closing the review comes back to the diary";
}

// A photo entry's long title wraps as a voice note's does: drawn whole, the picture below it, the
// row as tall as both.
TEST_F(MyDiaryViewControllerTest, ALongPhotoTitleIsDrawnWholeAboveItsPicture) {
  backEnd.reply("GET", photosPath, ScriptedReply(200, R"({"data":[
      {"id":1,"title":"Redness on the inside of the left elbow after the new cream","userName":"ada",
       "filePath":"diary/1.jpg"}]})"));
  // Four bytes a pixel for a picture of 40 by 30, all of one value. The cast makes the product a
  // size and not an int.
  const auto rgba = platform::Data(static_cast<std::size_t>(40) * 30 * 4, 200);
  const auto picture = platform::UIImage::withCGImage(platform::CGImage::create(40, 30, rgba, 40 * 4));
  backEnd.reply("GET", picturePath, ScriptedReply(200, platform::stringFromData(picture->jpegData(0.8))).typed("image/jpeg"));
  auto hub = openHub([](MyDiaryViewController& screen) { screen.selectedSegment = "1"; });
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return diaryImageCache().image("diary/1.jpg") != nullptr; }));
  settle();
  auto cell = std::dynamic_pointer_cast<PhotosDiaryTableViewCell>(hub->diaryTableView->cellForRow({0, 0}));
  ASSERT_TRUE(cell);
  const std::string drawn = drawnText(*cell->titleLbl);
  EXPECT_THAT(drawn, testing::HasSubstr("after the new cream"));
  EXPECT_THAT(drawn, testing::Not(testing::HasSubstr("\u2026"))) << drawn;
  // Exactly two lines: the title wraps once and stays under the three-line limit, where an
  // ellipsis would begin.
  EXPECT_EQ(platform::labelLayout(*cell->titleLbl, cell->titleLbl->bounds()).lines.size(), 2u);
  EXPECT_GE(cell->affecedAreaImgView->frame().minY(), cell->titleLbl->frame().maxY()) << "the picture under it";
  // A frame is measured in the superview's coordinates. The picture's bounds are converted into
  // the row's own, so that its lower edge can be compared with the row's height.
  const platform::CGRect pictureInRow = cell->affecedAreaImgView->convert(cell->affecedAreaImgView->bounds(), cell.get());
  EXPECT_GE(cell->bounds().height(), pictureInRow.maxY()) << "the row holds the picture whole";
}

TEST_F(MyDiaryViewControllerTest, APhotoRowHoldsItsPictureAtRowSizeAndTheReviewGetsItWhole) {
  backEnd.reply("GET", photosPath, ScriptedReply(200, R"({"data":[
      {"id":1,"title":"Elbow","userName":"ada","filePath":"diary/1.jpg"},
      {"id":2,"title":"","userName":"ada","filePath":"diary/2.jpg"}]})"));
  // A camera-size JPEG, several times the row's pixels.
  const auto rgba = platform::Data(static_cast<std::size_t>(2400) * 1600 * 4, 200);
  const auto camera = platform::UIImage::withCGImage(platform::CGImage::create(2400, 1600, rgba, 2400 * 4));
  // Every picture request gets the same large JPEG, including one for the untitled row, should it
  // ask; that row must still end up with no picture.
  backEnd.reply("GET", picturePath, ScriptedReply(200, platform::stringFromData(camera->jpegData(0.8))).typed("image/jpeg"));
  auto hub = openHub([](MyDiaryViewController& screen) { screen.selectedSegment = "1"; });
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return diaryImageCache().image("diary/1.jpg") != nullptr; }));
  settle();

  auto cell = std::dynamic_pointer_cast<PhotosDiaryTableViewCell>(hub->diaryTableView->cellForRow({0, 0}));
  ASSERT_TRUE(cell && cell->affecedAreaImgView->image());
  // Bounds the cached picture from both sides: smaller than the photograph, or the cache would
  // fill with camera-size images, yet no smaller than the pixels the row draws, or it would be
  // stretched and look soft.
  const platform::CGSize rowPixels = cell->affecedAreaImgView->image()->pixelSize();
  const platform::CGSize shownPixels = *platform::shownPixelSize(*cell->affecedAreaImgView);
  EXPECT_LT(rowPixels.width, 2400);
  EXPECT_GE(rowPixels.width, shownPixels.width);
  EXPECT_GE(rowPixels.height, shownPixels.height);
  // Decoded whole, the photograph would take 2400 x 1600 x 4 = 15,360,000 bytes; the cache must
  // hold less than that.
  EXPECT_LT(diaryImageCache().byteCount(), std::size_t{2400} * 1600 * 4) << "the cache holds the row's size";
  // The full picture is available beside the small one because the bytes received are kept
  // separately, in diaryPictureBytes, and the row can decode them again.
  ASSERT_TRUE(cell->fullSizePicture());
  EXPECT_EQ(cell->fullSizePicture()->pixelSize(), (platform::CGSize{2400, 1600}));
  auto untitled = std::dynamic_pointer_cast<PhotosDiaryTableViewCell>(hub->diaryTableView->cellForRow({0, 1}));
  ASSERT_TRUE(untitled);
  EXPECT_FALSE(untitled->fullSizePicture()) << "an untitled row shows no picture and hands none on";

  // From the cache, without fetching again, the review still gets the whole photograph.
  const auto fetched = requestsTo(picturePath).size();
  hub->diaryTableView->reloadData();
  settle();
  EXPECT_EQ(requestsTo(picturePath).size(), fetched);
  hub->diaryTableView->simulateTapRow({0, 0});
  settle();
  auto review = std::dynamic_pointer_cast<PhotoReviewDouble>(navigation->presentedViewController());
  ASSERT_TRUE(review && review->values && review->values->showingImage);
  EXPECT_EQ(review->values->showingImage->pixelSize(), (platform::CGSize{2400, 1600}));

  // Ending the session has to empty the received bytes as well, since they are held outside any
  // screen and would outlive the hub.
  LogoutViewModel().clearUserSession();
  EXPECT_EQ(diaryPictureBytes().byteCount(), 0u) << "the next participant finds none of the bytes";
}

TEST_F(MyDiaryViewControllerTest, APictureThatIsNoImageIsNotKeptAndAFailedTransferIsShown) {
  backEnd.reply("GET", photosPath,
                ScriptedReply(200, R"({"data":[{"id":1,"title":"Elbow","userName":"ada","filePath":"diary/1.jpg"}]})"));
  backEnd.reply("GET", picturePath, ScriptedReply(200, R"({"error":{"code":4,"message":"missing"}})"));
  auto hub = openHub([](MyDiaryViewController& screen) { screen.selectedSegment = "1"; });
  // The picture's reply leaves no cached image to wait for, so the wait is for the request itself.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return requestsTo(picturePath).size() == 1; }));
  settle();
  // The reply came with status 200 but holds JSON, not an image. Nothing is cached and no alert is
  // raised: the row merely stays without a picture.
  EXPECT_EQ(diaryImageCache().byteCount(), 0u);
  EXPECT_FALSE(driver.currentAlert());

  platform::Reachability::shared().setReachable(false);
  // As nothing was kept for this path, the reload tries to fetch it again. With the phone offline
  // that attempt fails as a transfer, and unlike the unreadable picture it is told in an alert.
  hub->diaryTableView->reloadData();
  EXPECT_EQ(alertTitle(), "The Internet connection appears to be offline.");
  EXPECT_EQ(alertButton(), "Retry");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

constexpr const char* saved = R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})";

// The signed-in participant's place, where their recordings live.
std::filesystem::path place() { return *signedInRecordingsFolder(); }

// A recording file in the participant's place, written `minutesAgo`.
std::filesystem::path keepOnThePhone(const std::string& name, const std::string& bytes, int minutesAgo) {
  const auto file = place() / name;
  // The stream closes at the end of this statement, before the age is set; bytes written out later
  // would give the file a new time.
  std::ofstream(file, std::ios::binary) << bytes;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                             std::chrono::minutes(minutesAgo));
  return file;
}

// Gives the first part of that name. A part that is absent reads "(no part)", so it cannot be
// taken for one that arrived empty.
std::string partNamed(const testing_support::ReceivedRequest& request, const std::string& name) {
  for (const auto& part : request.parts) {
    if (part.name == name) return part.content;
  }
  return "(no part)";
}

// Null for a row of the back end's list, so a non-null result also shows that the row belongs to a
// recording on the phone.
std::shared_ptr<KeptRecordingTableViewCell> keptRow(MyDiaryViewController& hub, int index) {
  return std::dynamic_pointer_cast<KeptRecordingTableViewCell>(hub.diaryTableView->cellForRow({0, index}));
}

// The recordings on the phone head the voice list, the latest first, each as it was given (one
// never given by its file's name, to the voice diary); the back end's entries follow. Send goes
// to the call and under the title it was given with; the study's copy taken, the phone's goes and
// the list is read again. Delete asks first.
TEST_F(MyDiaryViewControllerTest, TheRecordingsOnThePhoneHeadTheVoiceListEachToSendOrDelete) {
  const auto walk = keepOnThePhone("Walk 2.m4a", "a walk", 60);
  const auto flare = keepOnThePhone("Flare.m4a", "a flare", 5);
  // The note records the title, the upload path and the key the flare was given with; the next
  // call then marks it as not sent. The other recording gets no note, so its title comes from its
  // file name, "Walk 2".
  noteRecordingGiven(flare, platform::dataFromString("a flare"), "Flare at night", flareVoiceUploadPath,
                     {newIdempotencyKey(), platform::Date::now()});
  noteRecordingNotSent(flare, platform::dataFromString("a flare"));
  backEnd.reply("GET", voicePath, ScriptedReply(200, threeVoiceNotes));
  backEnd.reply("POST", flareVoiceUploadPath, ScriptedReply(200, saved));
  auto hub = openHub();

  // Two recordings on the phone and three entries from the back end. The flare, five minutes old,
  // comes before the walk, an hour old.
  ASSERT_EQ(hub->diaryTableView->numberOfRows(0), 5);
  for (int index : {0, 1}) {
    ASSERT_TRUE(keptRow(*hub, index)) << index;
    EXPECT_EQ(keptRow(*hub, index)->desLbl->text(), "Not sent");
  }
  EXPECT_EQ(keptRow(*hub, 0)->cellTitleLbl->text(), "Flare at night");
  EXPECT_EQ(keptRow(*hub, 1)->cellTitleLbl->text(), "Walk 2");
  EXPECT_EQ(rowText(*hub, 2), "1st MAR | Morning | 2:05 minutes");
  hub->diaryTableView->simulateTapRow({0, 0});
  settle();
  EXPECT_EQ(navigation->topViewController(), hub) << "a recording on the phone opens no player";
  // Row 2 is the first entry of the back end's list: the tap has to allow for the two recordings
  // above it, or the player would open with another entry.
  hub->diaryTableView->simulateTapRow({0, 2});
  settle();
  auto player = std::dynamic_pointer_cast<PlayRecordingViewController>(navigation->topViewController());
  ASSERT_TRUE(player);
  EXPECT_EQ(player->filename, "Morning");
  navigation->popViewController(false);
  awaitReply(*hub);

  keptRow(*hub, 0)->sendBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Recording saved successfully");
  const auto sent = requestsTo(flareVoiceUploadPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].headers.value("Idempotency-Key"));
  // The title is the one it was given with, "Flare at night", and not "Flare" from the file name.
  EXPECT_EQ(partNamed(sent[0], "title"), "Flare at night");
  EXPECT_EQ(partNamed(sent[0], "file"), "a flare");
  EXPECT_FALSE(std::filesystem::exists(flare));
  // Counted before OK is tapped, because it is closing the alert that reads the list again.
  const auto listed = requestsTo(voicePath).size();
  tapAlertButton("OK");
  awaitReply(*hub);
  EXPECT_EQ(requestsTo(voicePath).size(), listed + 1) << "the list is read again";
  ASSERT_EQ(hub->diaryTableView->numberOfRows(0), 4);
  EXPECT_EQ(keptRow(*hub, 0)->cellTitleLbl->text(), "Walk 2");

  keptRow(*hub, 0)->deleteBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Delete this recording?");
  EXPECT_EQ(alertMessage(), "\"Walk 2\" has not been sent to the study. Once deleted, it cannot be brought back.");
  tapAlertButton("Cancel");
  EXPECT_TRUE(std::filesystem::exists(walk));
  keptRow(*hub, 0)->deleteBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Delete this recording?");
  tapAlertButton("Delete");
  awaitReply(*hub);
  EXPECT_FALSE(std::filesystem::exists(walk));
  EXPECT_EQ(hub->diaryTableView->numberOfRows(0), 3);
  // Each recording may have a note beside it, so the folder is checked as a whole: sending and
  // deleting must both remove the note too.
  EXPECT_TRUE(std::filesystem::is_empty(place())) << "nothing of either is left";
}

// A recording given to the study whose answer never came is told only after a look at what the
// study holds, and nothing is sent by itself: an entry naming its upload, or one under its title
// holding its very bytes, shows it stored, and the phone's copy goes; the voice diary's whole list
// without it shows it is not sent (its key kept for its Send); a list or a recording that cannot be
// read, or a flare list of one day, settles nothing, and it may have been saved.
TEST_F(MyDiaryViewControllerTest, ARecordingWhoseAnswerNeverCameIsToldAfterALookAtWhatTheStudyHolds) {
  const std::string address = AppConfig::shared().apiBaseURL + "recordings/morning.m4a";
  // Builds a list of one entry, where only the file name and the title vary. Its file path points
  // to a download the test scripts separately.
  const auto listOf = [&](const std::string& fileName, const std::string& title) {
    return ScriptedReply(200, R"({"data":[{"fileName":")" + fileName + R"(","title":")" + title +
                                  R"(","duration":12,"filePath":")" + address + R"("}]})");
  };
  // The upload's name is derived from the recording's bytes, so an entry with this name holds the
  // same recording even after its title was changed.
  const std::string named = voiceUploadFileName(platform::dataFromString("a morning"));
  // A matching file name settles it with no download. A matching title alone does not: the stored
  // recording is downloaded once and compared, and only equal bytes count. When the list or the
  // download fails the row says "May have been saved", because not having seen the recording is no
  // proof that it is missing.
  const struct {
    const char* shows;
    ScriptedReply list;
    std::optional<ScriptedReply> stored;
    bool flare;
    std::optional<std::string> status;  // none: the phone's copy went
    std::size_t downloads;
  } cases[] = {
      {"an entry naming its upload", listOf(named, "Renamed"), std::nullopt, false, std::nullopt, 0},
      {"its bytes under its title", listOf("voiceNote_7_a.m4a", "Morning itch"),
       ScriptedReply(200, "a morning").typed("audio/mp4"), false, std::nullopt, 1},
      {"other bytes under its title", listOf("voiceNote_7_a.m4a", "Morning itch"),
       ScriptedReply(200, "another morning").typed("audio/mp4"), false, "Not sent", 1},
      {"an empty diary list", ScriptedReply(200, R"({"data":[]})"), std::nullopt, false, "Not sent", 0},
      {"a list that never came", ScriptedReply(200, R"({"data":[]})").droppedAfter(0), std::nullopt, false,
       "May have been saved", 0},
      {"a recording that cannot be read", listOf("voiceNote_7_a.m4a", "Morning itch"),
       ScriptedReply(404, "Not Found").typed("text/plain"), false, "May have been saved", 1},
      {"an empty flare list", ScriptedReply(200, R"({"data":[]})"), std::nullopt, true, "May have been saved", 0},
  };
  for (const auto& c : cases) {
    const auto morning = keepOnThePhone("Morning.m4a", "a morning", 5);
    const CarriedKey given{newIdempotencyKey(), platform::Date::now()};
    noteRecordingGiven(morning, platform::dataFromString("a morning"), "Morning itch", voiceDiaryUploadPath, given);
    backEnd.reply("GET", voicePath, c.list);
    // Both lists get the same reply, so a case behaves alike whichever of them the hub reads; the
    // flare flag decides that.
    backEnd.reply("GET", "flareTask/getUserFlareVoiceDiaries/7/" + backEndDay(platform::Date::now()), c.list);
    if (c.stored) backEnd.reply("GET", "recordings/morning.m4a", *c.stored);
    // Requests pile up over all the cases, so each case counts only what it adds.
    const auto downloadsBefore = requestsTo("recordings/morning.m4a").size();

    auto hub = openHub([&](MyDiaryViewController& screen) { screen.isFlare = c.flare; });
    // Only some of the cases raise an alert, such as the list that never came. The short wait lets
    // one appear, and it is dismissed so that it does not carry over.
    if (alertTitle(testing_support::quietMoment) != "(no alert)") dismissAlert();
    EXPECT_EQ(requestsTo("recordings/morning.m4a").size() - downloadsBefore, c.downloads) << c.shows;
    EXPECT_TRUE(requestsTo(voiceDiaryUploadPath).empty()) << c.shows << ": nothing is sent by itself";
    EXPECT_EQ(std::filesystem::exists(morning), c.status.has_value()) << c.shows;
    if (c.status) {
      ASSERT_TRUE(keptRow(*hub, 0)) << c.shows;
      EXPECT_EQ(keptRow(*hub, 0)->desLbl->text(), *c.status) << c.shows;
      // The key must survive the look at the list whatever it showed: a later Send under a new key
      // could not be recognised as the same upload.
      EXPECT_EQ(howRecordingWasGiven(morning, platform::dataFromString("a morning"))->key->key, given.key) << c.shows;
    } else {
      EXPECT_TRUE(hub->viewModel->keptRecordingList.empty()) << c.shows;
    }
    navigation->popViewController(false);
    settle();
    // Clears recordings and notes alike, as the next case writes the same file name and expects to
    // find no earlier note.
    for (const auto& entry : std::filesystem::directory_iterator(place())) std::filesystem::remove(entry.path());
  }
}

// Sent from the list and its answer never came: the participant is told the study may have it, and
// the list is read again; read, it settles the row, unread the row says the recording may have been
// saved. Every end of the session tells it apart from one not sent, and its Delete says the study
// may hold it and removes only the phone's copy. Offline, nothing leaves the phone and the row
// stays not sent.
TEST_F(MyDiaryViewControllerTest, ASendWhoseAnswerNeverCameMayHaveBeenSavedAndItsDeleteSaysSo) {
  const auto walk = keepOnThePhone("Walk.m4a", "a walk", 1);
  // The first reply is for the opening of the hub, the second for the reading after the send. The
  // recording has not been given yet, so the first send needs no look at the list beforehand.
  backEnd.replyInTurn("GET", voicePath,
                      {ScriptedReply(200, R"({"data":[]})"), ScriptedReply(200, R"({"data":[]})").droppedAfter(0)});
  backEnd.reply("POST", voiceDiaryUploadPath, ScriptedReply(200, saved).droppedAfter(0));
  auto hub = openHub();
  ASSERT_TRUE(keptRow(*hub, 0));

  // Offline, the send is refused before the recording is marked as given, which is why the row and
  // the sign-out notice still count it as not sent.
  platform::Reachability::shared().setReachable(false);
  keptRow(*hub, 0)->sendBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Please check network connection.");
  dismissAlert();
  EXPECT_EQ(keptRow(*hub, 0)->desLbl->text(), "Not sent");
  EXPECT_THAT(SignOutNotices::pending(), ElementsAre(*recordingsKeptNotice(1, 0)));
  platform::Reachability::shared().setReachable(true);

  keptRow(*hub, 0)->sendBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Your voice note 'Walk' may have been saved");
  EXPECT_EQ(alertMessage(), inDoubtMessage);
  // Closing this alert starts the reading that fails, and that failure brings the second alert.
  // With the list unread the doubt stays, where an empty list would have turned the row back to
  // "Not sent".
  tapAlertButton("OK");
  EXPECT_EQ(alertTitle(), "Please check network connection") << "the list read again did not come";
  dismissAlert();
  awaitReply(*hub);
  ASSERT_TRUE(keptRow(*hub, 0));
  EXPECT_EQ(keptRow(*hub, 0)->desLbl->text(), "May have been saved");
  EXPECT_EQ(requestsTo(voiceDiaryUploadPath).size(), 1u) << "nothing is sent by itself";
  // The same recording has moved from the first count to the second, so leaving the session now
  // tells a different text from the one seen offline.
  EXPECT_THAT(SignOutNotices::pending(), ElementsAre(*recordingsKeptNotice(0, 1)));

  keptRow(*hub, 0)->deleteBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Delete this recording?");
  EXPECT_EQ(alertMessage(),
            "\"Walk\" was sent, and the study may already have it. Deleting removes only the copy on this phone.");
  tapAlertButton("Delete");
  awaitReply(*hub);
  EXPECT_FALSE(std::filesystem::exists(walk));
  EXPECT_TRUE(std::filesystem::is_empty(place())) << "its note went with it";
  // Still the one upload: deleting sends nothing to the back end, whose copy, if it has one,
  // stays.
  EXPECT_EQ(requestsTo(voiceDiaryUploadPath).size(), 1u);
  EXPECT_TRUE(SignOutNotices::pending().empty());
}

// The back end's list unread, or a send refused: the recordings on the phone stay listed, and the
// refused one stays on the phone.
TEST_F(MyDiaryViewControllerTest, TheRecordingsOnThePhoneStayListedWhateverTheBackEndAnswers) {
  const auto walk = keepOnThePhone("Walk.m4a", "a walk", 1);
  // The connection drops before any of the three entries arrives, so the one row counted below can
  // only be the recording on the phone.
  backEnd.reply("GET", voicePath, ScriptedReply(200, threeVoiceNotes).droppedAfter(0));
  backEnd.reply("POST", voiceDiaryUploadPath,
                ScriptedReply(400, R"({"error":{"code":400,"message":"You have stored as much as the study keeps."}})"));
  auto hub = pushScreen<MyDiaryViewController>("MyDiaryViewController");
  EXPECT_EQ(alertTitle(), "Please check network connection");
  dismissAlert();
  // A failed list would otherwise hide the table and show the empty label; a single recording on
  // the phone is enough to prevent both.
  EXPECT_FALSE(hub->diaryTableView->isHidden());
  EXPECT_TRUE(hub->noDataFoundLbl->isHidden());
  ASSERT_EQ(hub->diaryTableView->numberOfRows(0), 1);
  ASSERT_TRUE(keptRow(*hub, 0));

  keptRow(*hub, 0)->sendBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Failed");
  // The back end's own words are shown under the title "Failed". A refusal is a clear answer, so
  // the recording is not put in doubt.
  EXPECT_EQ(alertMessage(), "You have stored as much as the study keeps.");
  dismissAlert();
  EXPECT_TRUE(std::filesystem::exists(walk));
  EXPECT_EQ(partNamed(requestsTo(voiceDiaryUploadPath).at(0), "title"), "Walk") << "titled by its file";
  EXPECT_EQ(hub->diaryTableView->numberOfRows(0), 1);
}

// Recorded, its reply lost on Submit and on leaving (each time after a read showed the study lacks
// it), and kept: the hub lists it, and its Send is the Submit again, byte for byte under the same
// key, once a read shows the study still lacks it.
TEST_F(MyDiaryViewControllerTest, ARecordingKeptOnLeavingIsSentFromTheListAsItWasFirstSent) {
  useTestClock(platform::Date::now());
  backEnd.reply("GET", voicePath, ScriptedReply(200, R"({"data":[]})"));
  // The first reply is for Submit, the second for the attempt made on leaving, the third for Send
  // from the list. The first two break off, so each of them leaves the recording in doubt.
  backEnd.replyInTurn("POST", voiceDiaryUploadPath,
                      {ScriptedReply(200, saved).droppedAfter(0), ScriptedReply(200, saved).droppedAfter(0),
                       ScriptedReply(200, saved)});
  auto hub = openHub();
  EXPECT_FALSE(hub->noDataFoundLbl->isHidden());
  hub->addVoiceNoteBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  auto recorder = std::dynamic_pointer_cast<VoiceRecordingViewController>(navigation->topViewController());
  ASSERT_TRUE(recorder);
  recorder->mTitleTextField->setText("Evening");
  recorder->recordButton->sendActions(platform::UIControlEventTouchUpInside);
  // Eleven seconds, because the record button ignores a tap that would stop the recording after
  // ten or fewer.
  platform::RunLoop::main().runFor(11);
  recorder->recordButton->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  recorder->submitBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Your voice note 'Evening' may have been saved");
  dismissAlert();
  // Back sends the recording once more before it asks what to do with it; this is the second of
  // the three uploads counted below.
  recorder->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Recording may have been saved");
  tapAlertButton("Keep");
  awaitReply(*hub);
  EXPECT_EQ(navigation->topViewController(), hub);
  ASSERT_TRUE(keptRow(*hub, 0));
  EXPECT_EQ(keptRow(*hub, 0)->cellTitleLbl->text(), "Evening");
  EXPECT_EQ(keptRow(*hub, 0)->desLbl->text(), "Not sent") << "the diary's whole list shows the study lacks it";

  // Taken before Send, so the one extra read must come from Send itself. A recording given before
  // is looked for in the study's list first, and goes out only when it is not there.
  const auto reads = requestsTo(voicePath).size();
  keptRow(*hub, 0)->sendBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Recording saved successfully");
  EXPECT_EQ(requestsTo(voicePath).size(), reads + 1) << "read for before it went";
  const auto sent = requestsTo(voiceDiaryUploadPath);
  ASSERT_EQ(sent.size(), 3u);
  // The same key and the same bytes let the back end recognise a repeat, in case one of the lost
  // attempts did arrive.
  EXPECT_EQ(sent[2].headers.value("Idempotency-Key"), sent[0].headers.value("Idempotency-Key"));
  EXPECT_TRUE(sent[2].body == sent[0].body);
  tapAlertButton("OK");
  awaitReply(*hub);
  // With the upload confirmed the phone's copy is gone, and as the back end's list is empty in
  // this test, the hub is back to its empty state.
  EXPECT_TRUE(keptRecordings().empty());
  EXPECT_FALSE(hub->noDataFoundLbl->isHidden());
}

}  // namespace
}  // namespace app
