// A participant walks the affected-area road and the gallery through the program's script host,
// with the test back end answering: the intro, the body map with one camera photograph kept in
// the gallery, then the months, a month's strips, a section's tiles and one photograph. Each step
// keeps a snapshot.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/media/camera_feed.h"
#include "platform/ui/hosts/application_main.h"
#include "src/base/app_config.h"
#include "src/camera/mute.h"
#include "src/gallery/camera_view_controller.h"
#include "src/components/profile_photos_handover.h"
#include "tests/src/gallery/gallery_screen_test.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::ScriptedReply;

// Runs whole sessions by writing script commands to a file, starting the application main function
// on it and checking what is left once that call returns. Each test first scripts the replies its
// screens will ask for, since the run leaves no point at which to add them. The checks then draw
// on three records: the text shown after a given command, the requests the back end received, and
// the snapshot files. The setup also changes the process-wide camera feed, configuration and
// silent-switch detector, which the teardown puts back for the next test.
class GallerySessionTest : public GalleryScreenTest {
 protected:
  void SetUp() override {
    GalleryScreenTest::SetUp();
    // The feed is shared by the whole process, so it is reset before this test picks its frame;
    // resetting afterwards could undo the choice.
    platform::CameraFeed::shared().reset();
    platform::CameraFeed::shared().useGeneratedFrame(640, 480);
    // A copy by value, taken before the next line changes the shared configuration, so that the
    // teardown can put the old service URL back.
    saved_ = AppConfig::shared();
    AppConfig::shared().imageQualityServiceURL = backEnd.server.baseURL() + "quality/";
    // The path continues the URL set above: "quality/" there, then "1.0/check.json" here. It is
    // scripted on the server itself with its whole path, because it does not belong to the calls
    // that the tests script through backEnd.reply.
    backEnd.server.reply(
        "POST", "/quality/1.0/check.json",
        ScriptedReply(200, R"({"status":"success","quality":{"score":0.9},"sharpness":0.9,"brightness":0.9})"));
    // Both body-map sessions begin by waiting for this name, which tells them that the intro is on
    // screen. Changing it here means changing those scripts and the check on the first snapshot.
    platform::UserDefaults::standard().set(std::string("Alex Morgan"), SessionKey::userName);
    platform::UserDefaults::standard().set(std::string(""), SessionKey::imageURL);
    platform::UserDefaults::standard().set(std::int64_t{2}, SessionKey::currentWeek);
  }
  // The shared objects are put back while the base fixture still stands, and the base teardown
  // comes last.
  void TearDown() override {
    // The next test starts with a fresh silent-switch detector.
    Mute::resetShared();
    platform::CameraFeed::shared().reset();
    AppConfig::shared() = saved_;
    GalleryScreenTest::TearDown();
  }
  // The script and the later checks both build their paths here. A check finds a step by repeating
  // its command, path included, so the step name must be the same in both places.
  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "gallery-" + step).string();
  }
  // Where the body map draws the body, in points.
  static constexpr platform::CGRect kBodyDrawing{95, 232, 200, 400};
  // Reads the file in binary mode so that the picture's bytes arrive unchanged. The result can be
  // null when the bytes make no picture, so callers assert on it before they use it.
  static std::shared_ptr<platform::UIImage> snapshotImage(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return platform::UIImage::fromData(
        platform::Data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }
  // How many pixels of `points` differ between two snapshots of one screen.
  static int differingPixels(const platform::UIImage& a, const platform::UIImage& b, const platform::CGRect& points) {
    // Turns points into pixels for a screen 390 points wide. A snapshot 780 pixels wide gives a
    // scale of 2, and that one scale serves both pictures, so they must have the same size.
    const double scale = a.pixelSize().width / 390;
    int differing = 0;
    // The lower edge is included and the upper one is not. At a scale of 2 the body drawing covers
    // rows 464 to 1263 and, in the loop below, columns 190 to 589.
    for (auto y = static_cast<std::size_t>(points.minY() * scale); y < points.maxY() * scale; ++y) {
      for (auto x = static_cast<std::size_t>(points.minX() * scale); x < points.maxX() * scale; ++x) {
        if (!(testing_support::pixelAt(a, x, y) == testing_support::pixelAt(b, x, y))) ++differing;
      }
    }
    return differing;
  }
  // Starts the program on a navigation stack whose root `makeRoot` gives, its bar hidden as the
  // app keeps it, and runs the commands.
  int runSession(
      const std::string& commands, std::function<std::shared_ptr<platform::UIViewController>()> makeRoot = [] {
        // Builds a new screen on each call, so a session started without a root of its own begins
        // at the intro with no state from an earlier run.
        return std::make_shared<CameraViewController>();
      }) {
    // The root maker is captured by value because the registered scene outlives this call. A test
    // may call runSession twice, and the second registration under the same name is the one its
    // run has to start from.
    platform::UIStoryboard::registerScene("Main", "GallerySession", [makeRoot] {
      auto navigation = platform::UINavigationController::withRoot(makeRoot());
      navigation->setNavigationBarHidden(true, false);
      return navigation;
    });
    platform::UIStoryboard::setInitialScene("Main", "GallerySession");
    const auto script = (dataFolder() / "session.txt").string();
    // The unnamed stream closes at the end of this statement, so the commands are on disk before
    // the host opens the file. A second run overwrites the first one's script.
    std::ofstream(script) << commands;
    return platform::UIApplicationMain({"velm-qir", "--script", script}, nullptr,
                                       platform::HostStreams{input, output, errors});
  }

 private:
  AppConfig saved_;
};

// One long session covers the whole road, so each step depends on the screen the step before it
// left. Most commands are followed by a wait for something the next screen shows, and a nonzero
// result stops the test before the checks, with both output streams printed.
TEST_F(GallerySessionTest, TheBodyMapThenTheGalleryMonthByMonth) {
  backEnd.reply("POST", "images/save-affected-image",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  backEnd.reply("POST", "affectedAreaImage/saveAffectedAreaImage",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Photo kept in your gallery"}})"));
  // Month 2 is pending so that the script can tap a month that must stay closed. Month 10 makes
  // number order differ from text order, which would put it before 2.
  backEnd.reply("GET", "affectedAreaImage/getImageMonthsAndStatusForQir",
                ScriptedReply(200, R"({"data":{"1":"Completed","2":"Pending","10":"Completed"}})"));
  // The reply has no lower body section, which the strips are later checked for. The additional
  // images carry descriptions in place of names, one in plain words and one with underscores, to
  // cover both kinds of caption.
  backEnd.reply("GET", "affectedAreaImage/getImagesByMonthForQirStudy", ScriptedReply(200, R"({"data":{
      "FullBody": {"frontOfYourBody": [{"imageUrl": "fb", "filename": ["front.jpg"], "name": "Front",
                                        "lastModifiedDate": "2024-03-07 10:22:01"}],
                   "backOfYourBody": [{"imageUrl": "fb", "filename": ["back.jpg"], "name": "Back",
                                       "lastModifiedDate": "2024-03-07 10:25:40"}]},
      "Upper Body": {"frontOfYourUpperBody": [{"imageUrl": "ub", "filename": ["f.jpg"], "name": "Upper front",
                                               "lastModifiedDate": "2024-03-08 09:00:00"}]},
      "additionalImages": {"additionalImages": [{"imageUrl": "ae", "filename": ["rash.jpg"],
                                                 "description": "Rash on arm"},
                                                {"imageUrl": "ae", "filename": ["thigh.jpg"],
                                                 "description": "front_right_lower_leg"}]}}})"));
  backEnd.reply("GET", "kestrin/surveyImages/getImage", ScriptedReply(200, pictureBytes(120, 160)));

  // The photographs of the details arrive with nothing on the screen's text to wait for: their
  // picture settles first, as every snapshot does; so does the pending month, whose tap shows nothing.
  ASSERT_EQ(runSession("wait-for Alex Morgan\n"
                       "snapshot " +
                       picture("1-intro") +
                       "\n"
                       "tap NEXT\nwait-for #rightthighBtn\n"
                       "tap #rightthighBtn\nwait-for Select Option\n"
                       "snapshot " +
                       picture("2-area-chosen") +
                       "\n"
                       "alert Camera\nwait-for Take Picture\n"
                       "tap #timerSelectionBtn\ntap Off\n"
                       "tap Take Picture\nwait-for Use Photo\n"
                       "tap Use Photo\nwait-for Keep (Save to Gallery)\n"
                       "alert Keep (Save to Gallery)\nwait-for Photo kept in your gallery\n"
                       "snapshot " +
                       picture("3-kept") +
                       "\n"
                       "alert OK\nwait-for #thumbnailBtn\n"
                       "tap #thumbnailBtn\nwait-for \"Month 10\"\n"
                       "snapshot " +
                       picture("4-months") +
                       "\n"
                       "tap Month 2\nsettle\n"
                       "tap Month 1\nwait-for Rash on arm\n"
                       "snapshot " +
                       picture("5-month-strips") +
                       "\n"
                       "tap #fullBodyOuterView\nwait-for PhotoDetailsViewController\n"
                       "snapshot " +
                       picture("6-photo-details") +
                       "\n"
                       "tap #backBtn\nwait-for #section5OuterView\n"
                       "tap #section5OuterView\nwait-for Upper front\n"
                       "tap Upper front\nwait-for PhotoReviewViewController\n"),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("1-intro")), HasSubstr("Alex Morgan"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-area-chosen")), HasSubstr("Select Option"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-kept")), HasSubstr("Photo kept in your gallery"));
  // "Month 1" is also the beginning of "Month 10", so the first comparison alone could match the
  // wrong row. The second one places Month 10 after Month 2, which leaves only the real Month 1 to
  // come before it.
  const auto months = screenAfter("snapshot " + picture("4-months"));
  EXPECT_LT(months.find("Month 1"), months.find("Month 2"));
  EXPECT_LT(months.find("Month 2"), months.find("Month 10"));
  // The list itself contains "Month 2", so the check looks for the title that the opened month
  // would carry.
  EXPECT_THAT(screenAfter("tap Month 2"), Not(HasSubstr("Photo Gallery Month 2")));
  // These texts are derived from the reply: "2024-03-07 10:22:01" becomes "03/07/2024", and
  // "front_right_lower_leg" becomes "Front right lower leg", while the plain description is shown
  // as it came.
  const auto strips = screenAfter("snapshot " + picture("5-month-strips"));
  EXPECT_THAT(strips, HasSubstr("Photo Gallery Month 1"));
  EXPECT_THAT(strips, HasSubstr("Month 1 Full Body Photographs"));
  EXPECT_THAT(strips, HasSubstr("Dated: 03/07/2024"));
  EXPECT_THAT(strips, HasSubstr("Rash on arm"));
  EXPECT_THAT(strips, HasSubstr("Front right lower leg"));
  EXPECT_THAT(strips, Not(HasSubstr("Lower Body Photographs")));
  const auto details = screenAfter("snapshot " + picture("6-photo-details"));
  // The reply gives the front before the back, so the screen's order is not that of the reply's
  // text.
  EXPECT_LT(details.find("Back"), details.find("Front")) << "the details list the back first";
  EXPECT_THAT(screenAfter("tap Upper front"), HasSubstr("PhotoReviewViewController"));

  // The tapped button reaches the back end as an area description, so #rightthighBtn has to arrive
  // as "front_right_thigh". Exactly one save also shows that keeping the photograph did not send
  // it twice.
  const auto saves = requestsTo("images/save-affected-image");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].json->at("description"), "front_right_thigh");
  EXPECT_EQ(requestsTo("affectedAreaImage/saveAffectedAreaImage").size(), 1u);
  // The query counts one higher than the label: opening Month 1 asks for month 2. As this is the
  // first such request, it also shows that the earlier tap on the pending Month 2 asked for
  // nothing, since that would have sent 3.
  EXPECT_EQ(requestsTo("affectedAreaImage/getImagesByMonthForQirStudy").at(0).query.find("month")->second, "2");
  for (const char* step : {"1-intro", "2-area-chosen", "3-kept", "4-months", "5-month-strips", "6-photo-details"}) {
    EXPECT_TRUE(std::filesystem::exists(picture(step))) << step;
  }
}

// The month whose close-up strip's title takes two lines, drawn whole.
TEST_F(GallerySessionTest, TheCloseUpStripOfMonthTen) {
  // A single completed month is enough here, and its number has two digits, which makes the
  // strip's title longer still.
  backEnd.reply("GET", "affectedAreaImage/getImageMonthsAndStatusForQir",
                ScriptedReply(200, R"({"data":{"10":"Completed"}})"));
  backEnd.reply("GET", "affectedAreaImage/getImagesByMonthForQirStudy", ScriptedReply(200, R"({"data":{
      "FullBody": {"frontOfYourBody": [{"imageUrl": "fb", "filename": ["front.jpg"], "name": "Front",
                                        "lastModifiedDate": "2024-12-07 10:22:01"}]},
      "Standardized CloseUp": {"part1": [{"imageUrl": "close", "filename": ["p1.jpg"], "name": "Worst 1",
                                          "lastModifiedDate": "2024-12-08 09:00:00"}],
                               "part2": [{"imageUrl": "close", "filename": ["p2.jpg"], "name": "Worst 2"}]}}})"));
  backEnd.reply("GET", "kestrin/surveyImages/getImage", ScriptedReply(200, pictureBytes(120, 160)));
  // The session starts at the month list instead of the intro, so no camera or save replies are
  // needed. "Worst 2" belongs to the second close-up part, so waiting for it means the strip has
  // been filled before the snapshot.
  ASSERT_EQ(runSession("wait-for \"Month 10\"\ntap Month 10\nwait-for Worst 2\nsnapshot " +
                           picture("9-close-up-strip") + "\n",
                       [] {
                         return platform::UIStoryboard::named("PhotoGallery")->instantiateViewController(
                             "PhotoGalleryViewController");
                       }),
            0)
      << errors.str() << output.str();
  // This compares the title's text; how it breaks into lines is measured in the gallery screens'
  // own tests.
  EXPECT_THAT(screenAfter("snapshot " + picture("9-close-up-strip")),
              HasSubstr("Month 10 where YOUR disease is the worst Photographs"));
  EXPECT_TRUE(std::filesystem::exists(picture("9-close-up-strip")));
}

// A cancelled library and a closed camera leave the body map as it was before the area was
// chosen: the drawing shows no highlighted area, also after the screen has appeared again.
TEST_F(GallerySessionTest, ABodyMapPhotographFromTheLibraryAfterACancelledPickAndAClosedCamera) {
  backEnd.reply("POST", "images/save-affected-image",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  backEnd.reply("POST", "affectedAreaImage/saveAffectedAreaImage",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Photo kept in your gallery"}})"));
  ASSERT_EQ(runSession("wait-for Alex Morgan\n"
                       "tap NEXT\nwait-for #rightthighBtn\n"
                       "snapshot " + picture("2a-body-map") + "\n"
                       "tap #rightthighBtn\nwait-for Select Option\n"
                       "alert Gallery\nwait-for #photoLibraryGrid\n"
                       "back\nwait-for #rightthighBtn\n"
                       "snapshot " + picture("2b-library-cancelled") + "\n"
                       "tap #rightthighBtn\nwait-for Select Option\n"
                       "alert Camera\nwait-for Take Picture\n"
                       "tap #closeBtn\nwait-for #rightthighBtn\n"
                       "snapshot " + picture("2c-camera-closed") + "\n"
                       "tap #rightthighBtn\nwait-for Select Option\n"
                       "alert Gallery\nwait-for #photoLibraryGrid\n"
                       "snapshot " + picture("2d-library") + "\n"
                       "tap #libraryPhoto4\nwait-for Keep (Save to Gallery)\n"
                       "alert Keep (Save to Gallery)\nwait-for Photo kept in your gallery\n"
                       "snapshot " + picture("3b-kept-from-library") + "\n"),
            0)
      << errors.str() << output.str();
  // The area is chosen three times but only the last choice ends in a photograph, so a single save
  // proves that neither abandoned attempt was sent later along with it.
  const auto saves = requestsTo("images/save-affected-image");
  ASSERT_EQ(saves.size(), 1u) << "the cancelled pick and the closed camera sent nothing";
  EXPECT_EQ(saves[0].json->at("description"), "front_right_thigh");
  EXPECT_EQ(requestsTo("affectedAreaImage/saveAffectedAreaImage").size(), 1u);
  EXPECT_THAT(screenAfter("snapshot " + picture("2d-library")), HasSubstr("libraryPhoto4"));
  // Taken before any area was tapped, this snapshot is the reference for the two that follow an
  // abandoned choice.
  const auto before = snapshotImage(picture("2a-body-map"));
  ASSERT_TRUE(before);
  // Only the body's rectangle is compared, so a change elsewhere on the screen does not matter.
  // Inside it not one pixel may differ, because a highlight left behind would show there.
  for (const char* step : {"2b-library-cancelled", "2c-camera-closed"}) {
    const auto after = snapshotImage(picture(step));
    ASSERT_TRUE(after) << step;
    EXPECT_EQ(differingPixels(*before, *after, kBodyDrawing), 0) << step << ": the drawing is its default again";
  }
}

// File names and descriptions are parallel lists in the reply, so "knee.jpg" goes with "Right
// knee" by position. The first element of the data holds a question and no images, and the screen
// has to get past it.
TEST_F(GallerySessionTest, TheScreeningPhotographsAndTheAffectedAreaCard) {
  backEnd.reply("POST", "study/reviewStudy", ScriptedReply(200, R"({"data": [{"question": "Age", "answer": "30"},
      {"studyImages": [{"id": 21, "imageUrl": "screening", "filename": ["arm.jpg", "knee.jpg"],
                        "fileDescription": ["Left arm", "Right knee"], "lastModifiedDate": "2024-01-02",
                        "lastModifiedBy": "7", "count": 2, "description": "Screening", "userId": 7, "studyId": 3,
                        "imageType": "SCREENING"}]}]})"));
  backEnd.reply("GET", "study/getImage", ScriptedReply(200, pictureBytes(160, 120)));
  // The screen gets its values before it is returned, and so before it is shown. The cast to a
  // reference throws if the storyboard ever gives a screen that does not take them, instead of
  // going on with an unprepared one.
  const auto screening = [] {
    auto screen = platform::UIStoryboard::named("Settings")->instantiateViewController("ProfilePhotosViewController");
    dynamic_cast<ProfilePhotosTarget&>(*screen).prepareProfilePhotos(true, {});
    return screen;
  };
  ASSERT_EQ(runSession("wait-for Right knee\n"
                       "snapshot " +
                           picture("7-screening-photos") +
                           "\n"
                           "tap Right knee\nwait-for PhotoReviewViewController\n",
                       screening),
            0)
      << errors.str() << output.str();
  const auto photos = screenAfter("snapshot " + picture("7-screening-photos"));
  EXPECT_THAT(photos, HasSubstr("Left arm"));
  EXPECT_THAT(photos, HasSubstr("Right knee"));
  EXPECT_THAT(screenAfter("tap Right knee"), HasSubstr("PhotoReviewViewController"));

  // Empties the collected output once the first run's checks are done, so that the checks below
  // read the second run alone.
  output.str("");
  ASSERT_EQ(runSession("wait-for SUBMIT\nsnapshot " + picture("8-affected-area-card") + "\n",
                       [] {
                         return platform::UIStoryboard::named("Main")->instantiateViewController(
                             "DetailAffectedAreaViewController");
                       }),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter("snapshot " + picture("8-affected-area-card")), HasSubstr("SUBMIT"));
}

}  // namespace
}  // namespace app
