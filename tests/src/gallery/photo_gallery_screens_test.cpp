// The gallery's month list, a month's strips and a section's tiles, against the test back end.
#include <gmock/gmock.h>

#include <algorithm>

#include "platform/net/http_client.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "platform/ui/rendering/text_drawing.h"
#include "src/components/stored_picture_request.h"
#include "src/gallery/custom_week_view.h"
#include "src/gallery/photo_collection_view_cell.h"
#include "src/gallery/photo_details_view_controller.h"
#include "src/gallery/photo_gallery_view_controller.h"
#include "src/gallery/week_list_table_view_cell.h"
#include "src/gallery/week_wise_photos_view_controller.h"
#include "tests/src/gallery/gallery_screen_test.h"

namespace app {
namespace {

using testing::ElementsAre;
using testing_support::ScriptedReply;

// Puts the gallery's screens and cells on a live navigation controller, scripts the back end's
// replies and compares the labels, frames and recorded requests with them. A reply is scripted
// before the push, tap or configure call that asks for it, and the test then runs the main loop
// until the reply has been handled. Most tests push a storyboard screen and read its views
// directly, while the last two fill a single tile or thumbnail to control the timing and failure
// of its picture. The path constants serve both to script a reply and to find the requests it
// answered.
constexpr const char* monthsPath = "affectedAreaImage/getImageMonthsAndStatusForQir";
constexpr const char* monthPhotosPath = "affectedAreaImage/getImagesByMonthForQirStudy";
// The strips' thumbnails load from here, those of the close-ups included.
constexpr const char* surveyImagePath = "kestrin/surveyImages/getImage";
// The close-up section's tiles load from here, so a test that opens that section scripts both
// picture paths.
constexpr const char* affectedImagePath = "affectedAreaImage/getAffectedAreaImage";

class PhotoGalleryScreensTest : public GalleryScreenTest {
 protected:
  // Asks the view model for each cell instead of reading the visible ones, so months below the
  // screen's edge count too. Each month is a section of its own with its row at index 0. A row
  // reads like "Month 2 PENDING checkbox": label, status, then the name of the box's image.
  std::vector<std::string> rowTitles(const PhotoGalleryViewController& screen) {
    std::vector<std::string> titles;
    auto& table = *screen.mPhotogalleryTableView;
    for (int section = 0; section < table.numberOfSections(); ++section) {
      auto cell = std::dynamic_pointer_cast<WeekListTableViewCell>(
          screen.viewModel->cellForRowAt(table, platform::IndexPath{section, 0}));
      titles.push_back(cell->mWeekNo->text().value_or("") + " " + cell->mStatus->text().value_or("") + " " +
                       cell->mCheckBox->image()->name().value_or(""));
    }
    return titles;
  }
};

// The keys arrive as 10, 2, 1; sorting them as text would give 1, 10, 2, so only number order
// passes. The status is shown in the reply's own capitals.
TEST_F(PhotoGalleryScreensTest, MonthsAreListedInNumberOrderAndOnlyOpenOnesOpen) {
  backEnd.reply("GET", monthsPath, ScriptedReply(200, R"({"data":{"10":"Completed","2":"PENDING","1":"Completed"}})"));
  auto screen = pushScreen<PhotoGalleryViewController>("PhotoGallery", "PhotoGalleryViewController");
  awaitReply(*screen);
  // The study comes from the user defaults that the fixture fills with "3".
  EXPECT_EQ(requestsTo(monthsPath).at(0).query.find("studyId")->second, "3");
  EXPECT_THAT(rowTitles(*screen), ElementsAre("Month 1 Completed checkbox-filled", "Month 2 PENDING checkbox",
                                              "Month 10 Completed checkbox-filled"));

  // Nothing new appears after this tap, so the test lets the screen settle and then looks at which
  // one is on top.
  ASSERT_TRUE(driver.tap("Month 2"));
  settle();
  EXPECT_EQ(topScreen(), "PhotoGalleryViewController") << "a pending month does not open";

  // An empty month will do, since only the opening and the month handed over are checked.
  backEnd.reply("GET", monthPhotosPath, ScriptedReply(200, R"({"data":{}})"));
  ASSERT_TRUE(driver.tap("Month 10"));
  settle();
  auto month = std::dynamic_pointer_cast<WeekWisePhotosViewController>(navigation->topViewController());
  ASSERT_TRUE(month);
  // The screen is given the number on the label; the shift by one happens later, when it builds
  // its request.
  EXPECT_EQ(month->selectedWeek, "10");
}

// The three bodies go wrong at different depths: a status that is a number, a list where an object
// is expected, and text that is not JSON. Each one gets a newly pushed screen, so no rows can
// carry over.
TEST_F(PhotoGalleryScreensTest, AFailedOrOddReplyLeavesTheListSilently) {
  for (const char* body : {R"({"data":{"1":1}})", "[1,2]", "garbage"}) {
    backEnd.reply("GET", monthsPath, ScriptedReply(200, body));
    auto screen = pushScreen<PhotoGalleryViewController>("PhotoGallery", "PhotoGalleryViewController");
    awaitReply(*screen);
    EXPECT_EQ(screen->mPhotogalleryTableView->numberOfSections(), 0) << body;
    EXPECT_FALSE(driver.alert()) << body;
  }
  platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
  // The loop above has already sent requests, so the test compares counts instead of expecting
  // none.
  const auto before = backEnd.requests().size();
  auto screen = pushScreen<PhotoGalleryViewController>("PhotoGallery", "PhotoGalleryViewController");
  // A request on its way may not have reached the server's record yet, so both the client's list
  // and the server's count are checked.
  EXPECT_TRUE(platform::HTTPClient::requestsInFlight().empty()) << "no study, no request";
  EXPECT_EQ(backEnd.requests().size(), before);
  // A progress display put up here would have no reply to take it down again.
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
}

// Holds five pictures: one full body, two close-ups and two additional. Part 2 stands before part
// 1 to test the order, the head and neck lists are present but empty, and the additional entry has
// two file names in one item, which must give two thumbnails.
constexpr const char* monthReply = R"({"data":{
  "FullBody": {"backOfYourBody": [{"imageUrl": "full", "filename": ["back.jpg"], "name": "Back of body",
                                   "lastModifiedDate": "2024-03-07 10:22:01"}]},
  "Head And Neck": {"backOfHeadAndNeck": [], "frontOfHeadAndNeck": []},
  "Standardized CloseUp": {"part2": [{"imageUrl": "close", "filename": ["p2.jpg"], "name": "Worst 2"}],
                           "part1": [{"imageUrl": "close", "filename": ["p1.jpg"], "name": "Worst 1"}]},
  "additionalImages": {"additionalImages": [{"imageUrl": "ae", "filename": ["a.jpg", "b.jpg"]}]}}})";

TEST_F(PhotoGalleryScreensTest, AMonthsStripsShowTheirThumbnailsAndCollapseWhenEmpty) {
  backEnd.reply("GET", monthPhotosPath, ScriptedReply(200, monthReply));
  backEnd.reply("GET", surveyImagePath, ScriptedReply(200, pictureBytes(4, 4)));
  // The month is set in the preparation step because the title and the request are both built from
  // it.
  auto screen = pushScreen<WeekWisePhotosViewController>(
      "PhotoGallery", "WeekWisePhotosViewController",
      std::function<void(WeekWisePhotosViewController&)>([](auto& month) { month.selectedWeek = "3"; }));
  awaitReply(*screen);
  // The label's month 3 is asked for as month 4.
  const auto month = requestsTo(monthPhotosPath).at(0);
  EXPECT_EQ(month.query.find("month")->second, "4");
  EXPECT_EQ(month.query.find("studyId")->second, "3");
  EXPECT_EQ(screen->viewTitle->text(), "Photo Gallery Month 3");

  const MonthStrip& full = screen->strip(GallerySection::fullBody);
  EXPECT_EQ(full.monthLabel->text(), "Month 3 Full Body Photographs");
  EXPECT_EQ(full.dateLabel->text(), "Dated: 03/07/2024");
  ASSERT_EQ(full.scrollView->subviews().size(), 1u);
  EXPECT_EQ(full.scrollView->subviews()[0]->frame().origin.x, 0);
  // Each thumbnail takes 136 points of the strip's width, so one gives 136 here and the two
  // additional pictures give 272 below.
  EXPECT_EQ(full.scrollView->contentSize().width, 136);
  EXPECT_FALSE(full.outerView->isHidden());

  // Empty lists hide the strip, yet its title is still set. The space at the end of that title is
  // part of the expected text.
  const MonthStrip& head = screen->strip(GallerySection::headAndNeck);
  EXPECT_TRUE(head.outerView->isHidden());
  EXPECT_EQ(head.monthLabel->text(), "Month 3 Head And Neck Photographs ");
  EXPECT_EQ(screen->strip(GallerySection::additional).scrollView->contentSize().width, 272);

  // Every thumbnail asked for its own picture.
  awaitRequests(2 + 4);
  // Six requests have arrived by now, one for the month and five for pictures. Each path joins the
  // folder and a file name, as "ae" and "a.jpg" become "ae/a.jpg". They are sorted because several
  // are sent together and may arrive in any order.
  std::vector<std::string> paths;
  for (const auto& request : requestsTo(surveyImagePath)) paths.push_back(request.query.find("imagePath")->second);
  std::sort(paths.begin(), paths.end());
  EXPECT_THAT(paths, ElementsAre("ae/a.jpg", "ae/b.jpg", "close/p1.jpg", "close/p2.jpg", "full/back.jpg"));
}

// A strip's title longer than a line wraps: the close-up strip's is drawn whole, its date, its
// photographs and the next strip moved down as far.
TEST_F(PhotoGalleryScreensTest, TheCloseUpStripsLongTitleIsDrawnWhole) {
  backEnd.reply("GET", monthPhotosPath, ScriptedReply(200, monthReply));
  backEnd.reply("GET", surveyImagePath, ScriptedReply(200, pictureBytes(4, 4)));
  auto screen = pushScreen<WeekWisePhotosViewController>(
      "PhotoGallery", "WeekWisePhotosViewController",
      std::function<void(WeekWisePhotosViewController&)>([](auto& month) { month.selectedWeek = "10"; }));
  awaitReply(*screen);
  const MonthStrip& closeUp = screen->strip(GallerySection::closeUp);
  // Lays the title out in the label's real bounds, because the text property holds the full title
  // even when the drawing cuts it short. A cut would show up as an ellipsis among the drawn
  // pieces.
  const auto layout = platform::labelLayout(*closeUp.monthLabel, closeUp.monthLabel->bounds());
  std::string drawn;
  for (const auto& line : layout.lines) {
    for (const auto& piece : line.fragments) drawn += piece.text;
  }
  EXPECT_GE(layout.lines.size(), 2u);
  EXPECT_THAT(drawn, testing::HasSubstr("worst Photographs"));
  EXPECT_THAT(drawn, testing::Not(testing::HasSubstr("\u2026")));
  // The three checks go down the strip: the date starts below the title, the photographs start
  // below the date, and the strip is tall enough to contain them. A title that grew without moving
  // the rest would overlap the date.
  EXPECT_GE(closeUp.dateLabel->frame().minY(), closeUp.monthLabel->frame().maxY());
  EXPECT_GE(closeUp.scrollView->frame().minY(), closeUp.dateLabel->frame().maxY());
  EXPECT_GE(closeUp.outerView->frame().height(), closeUp.scrollView->frame().maxY());
  const MonthStrip& additional = screen->strip(GallerySection::additional);
  // The next strip has to move down as well and keep at least 12 points of distance.
  EXPECT_GE(additional.outerView->frame().minY(), closeUp.outerView->frame().maxY() + 12);
  const MonthStrip& full = screen->strip(GallerySection::fullBody);
  EXPECT_EQ(full.outerView->frame().height(), 243) << "a title on one line keeps the strip as it was";
}

// Each picture's reply holds a whole photograph until its thumbnail shows it, so a month's
// thumbnails ask a few at a time instead of holding the month at once.
TEST_F(PhotoGalleryScreensTest, AMonthsThumbnailsAskForAFewPicturesAtATime) {
  backEnd.reply("GET", monthPhotosPath, ScriptedReply(200, monthReply));
  // The half-second delay keeps the first pictures in flight long enough to be counted.
  backEnd.reply("GET", surveyImagePath, ScriptedReply(200, pictureBytes(4, 4)).delayedBy(0.5));
  auto screen = pushScreen<WeekWisePhotosViewController>(
      "PhotoGallery", "WeekWisePhotosViewController",
      std::function<void(WeekWisePhotosViewController&)>([](auto& month) { month.selectedWeek = "3"; }));
  // Compares only the end of each entry, so whatever stands before the path does not matter and
  // the month's own request is not counted.
  const auto picturesAsked = [] {
    const auto flying = platform::HTTPClient::requestsInFlight();
    return std::count_if(flying.begin(), flying.end(),
                         [](const std::string& request) { return request.ends_with(surveyImagePath); });
  };
  // Once the additional strip holds its two thumbnails, the month's reply has been laid out and
  // the picture requests can be counted.
  ASSERT_TRUE(testing_support::waitOnMainLoop(
      [&] { return screen->strip(GallerySection::additional).scrollView->subviews().size() == 2; }));
  EXPECT_EQ(picturesAsked(), PictureRequestQueue::sentAtOnce) << "five thumbnails, four asked for";
  // Each answer lets the next request go, and every thumbnail gets its picture.
  awaitRequests(1 + 5);
  // The server has now received all six requests, but the last replies may still be on their way;
  // the images can be checked once none is in flight.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return picturesAsked() == 0; }));
  for (const auto& view : screen->strip(GallerySection::additional).scrollView->subviews()) {
    EXPECT_TRUE(std::dynamic_pointer_cast<CustomWeekView>(view)->imageView->image());
  }
}

TEST_F(PhotoGalleryScreensTest, AMonthWithoutPhotographsSaysSo) {
  // The reply is held back so that the label can be checked while the screen is still waiting.
  // Without that, the reply might already have arrived.
  backEnd.reply("GET", monthPhotosPath, ScriptedReply(200, R"({"data":{}})").heldUntilReleased());
  auto screen = pushScreen<WeekWisePhotosViewController>("PhotoGallery", "WeekWisePhotosViewController");
  EXPECT_TRUE(screen->noPhotosLbl->isHidden()) << "not before the reply";
  backEnd.server.releaseHeldReplies();
  awaitReply(*screen);
  EXPECT_FALSE(screen->noPhotosLbl->isHidden());
  EXPECT_TRUE(showsText(WeekWisePhotosViewController::noPhotosText));

  // The same path now answers with photographs, and a second screen shows that the label depends
  // on the reply.
  backEnd.reply("GET", monthPhotosPath, ScriptedReply(200, monthReply));
  auto filled = pushScreen<WeekWisePhotosViewController>("PhotoGallery", "WeekWisePhotosViewController");
  awaitReply(*filled);
  EXPECT_TRUE(filled->noPhotosLbl->isHidden());
}

TEST_F(PhotoGalleryScreensTest, AStripOpensItsSectionAndATileOpensTheReviewWithoutRetake) {
  backEnd.reply("GET", monthPhotosPath, ScriptedReply(200, monthReply));
  backEnd.reply("GET", surveyImagePath, ScriptedReply(200, pictureBytes(4, 4)));
  // A camera-size JPEG: the tile decodes it at about its own size, the review at full size.
  backEnd.reply("GET", affectedImagePath,
                ScriptedReply(200, platform::stringFromData(photo(1600, 1200)->jpegData(0.8))));
  auto screen = pushScreen<WeekWisePhotosViewController>("PhotoGallery", "WeekWisePhotosViewController");
  awaitReply(*screen);
  ASSERT_TRUE(driver.tap("#affectedAreaOuterView"));
  settle();
  auto details = std::dynamic_pointer_cast<PhotoDetailsViewController>(navigation->topViewController());
  ASSERT_TRUE(details);
  // The details screen learns its section from a set of flags, so the test needs this one to be
  // set and the other six to be clear.
  EXPECT_TRUE(details->isAffectedArea);
  EXPECT_FALSE(details->isFullBody || details->isCloseUp || details->isOptional || details->isSection5 ||
               details->isAdditional);
  // Part 1 comes first although the reply names part 2 first, and the tile at index 0 below relies
  // on that.
  ASSERT_EQ(details->viewModel->arr.size(), 2u);
  EXPECT_EQ(details->viewModel->arr[0]["name"], "Worst 1");

  // The close-ups come from their own call.
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return requestsTo(affectedImagePath).size() == 2; }));
  auto tile = std::dynamic_pointer_cast<PhotoCollectionViewCell>(
      details->photosCollectionView->cellForItem(platform::IndexPath{0, 0}));
  ASSERT_TRUE(tile);
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return tile->imageView->image() != nullptr; }));
  EXPECT_EQ(tile->nameLabel->text(), "Worst 1");

  ASSERT_TRUE(driver.tap("Worst 1"));
  settle();
  // The double is created when the review's scene is opened, so a null pointer here means that the
  // tap opened nothing.
  ASSERT_TRUE(review && review->values);
  EXPECT_FALSE(review->values->showRetakeButton);
  EXPECT_EQ(review->values->photoName, "");
  ASSERT_TRUE(review->values->showingImage);
  // The review must get the full 1600 by 1200 picture, not the smaller one the tile shows. The
  // tile's copy has to be narrower than 1600 pixels but at least as wide as the pixels it covers,
  // or it would look blurred.
  EXPECT_EQ(review->values->showingImage->pixelSize(), (platform::CGSize{1600, 1200}));
  const platform::CGSize tilePixels = tile->imageView->image()->pixelSize();
  EXPECT_LT(tilePixels.width, 1600);
  EXPECT_GE(tilePixels.width, platform::shownPixelSize(*tile->imageView)->width);
  EXPECT_EQ(navigation->presentedViewController(), review);
}

TEST_F(PhotoGalleryScreensTest, AReusedTileShowsOnlyItsOwnPicture) {
  navigation = platform::UINavigationController::withRoot(std::make_shared<SceneDouble>("Root"));
  show(navigation);
  // The tile is filled directly, without a collection view, so the test decides exactly when it is
  // used again.
  auto tile = std::make_shared<PhotoCollectionViewCell>();
  // The first item's picture answers once the second's has been asked for, well before it.
  backEnd.replyInTurn("GET", surveyImagePath,
                      {ScriptedReply(200, pictureBytes(4, 4)).delayedBy(0.5),
                       ScriptedReply(200, pictureBytes(8, 8)).delayedBy(3)});
  tile->configure("first/a.jpg", "First", false);
  // The first request must reach the server before the second is made, because the replies are
  // handed out in order of arrival.
  awaitRequests(1);
  tile->imageView->setImage(photo(2, 2));  // what the tile showed for its earlier item
  tile->configure("second/b.jpg", "Second", false);
  EXPECT_FALSE(tile->imageView->image()) << "the earlier picture is gone as soon as the tile is filled again";
  // The first item's reply has been handled; the second's is still on its way.
  ASSERT_TRUE(testing_support::waitOnMainLoop([] { return platform::HTTPClient::requestsInFlight().size() <= 1; }));
  // The wait above also ends when both requests are finished. Exactly one must remain, or the
  // checks below would no longer look at the time between the two replies.
  ASSERT_EQ(platform::HTTPClient::requestsInFlight().size(), 1u);
  EXPECT_FALSE(tile->imageView->image()) << "a reply for the path the tile no longer shows is dropped";
  EXPECT_TRUE(tile->activityIndicator->isAnimating());
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return tile->imageView->image() != nullptr; }));
  // The two pictures differ in size so that the width tells them apart: 4 for the first item, 8
  // for the second.
  EXPECT_EQ(tile->imageView->image()->size().width, 8);
  EXPECT_EQ(tile->nameLabel->text(), "Second");
}

TEST_F(PhotoGalleryScreensTest, AFailingThumbnailSaysWhyAndKeepsItsCaption) {
  navigation = platform::UINavigationController::withRoot(std::make_shared<SceneDouble>("Root"));
  show(navigation);
  // The thumbnail is placed in the view of the screen on show, where the alert checked at the end
  // can appear.
  auto thumbnail = CustomWeekView::make(platform::CGRect{0, 0, 126, 179});
  navigation->topViewController()->view()->addSubview(thumbnail);
  backEnd.reply("GET", surveyImagePath, ScriptedReply(200, "not a picture"));
  thumbnail->configure("", "Front");
  awaitRequests(1);
  EXPECT_EQ(requestsTo(surveyImagePath).at(0).query.find("imagePath")->second, "");
  // The indicator stops once the reply has been handled, so the missing image is a result and not
  // just a picture still loading.
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !thumbnail->activityIndicator->isAnimating(); }));
  EXPECT_FALSE(thumbnail->imageView->image());
  EXPECT_FALSE(driver.alert()) << "a reply that is no picture is not an error";

  // Replaces the earlier reply, this time scripted on the server with the "/api/" prefix written
  // out. The connection drops after 10 of 4000 bytes, so the transfer itself fails, unlike the
  // complete but unreadable body before it.
  backEnd.server.reply("GET", "/api/" + std::string(surveyImagePath),
                       ScriptedReply(200, std::string(4000, ' ')).droppedAfter(10));
  // Loads again without a new configure call, so the caption checked below is the one set before
  // the failure.
  thumbnail->loadImage();
  EXPECT_NE(alertTitle(), "(no alert)");
  EXPECT_EQ(alertButton(), "OK");
  EXPECT_EQ(thumbnail->imageName->text(), "Front");
}

}  // namespace
}  // namespace app
