// The screening photographs: the list fetched one photograph after the other, and the retake.
#include <gmock/gmock.h>

#include "platform/media/image_picker_controller.h"
#include "src/base/jpeg_base64.h"
#include "src/gallery/profile_photos_table_view_cell.h"
#include "src/gallery/profile_photos_view_controller.h"
#include "tests/src/gallery/gallery_screen_test.h"

namespace app {
namespace {

using testing::ElementsAre;
using testing_support::ScriptedReply;

constexpr const char* reviewPath = "study/reviewStudy";
constexpr const char* studyImagePath = "study/getImage";
constexpr const char* partImagePath = "images/save-part-image";

// A review whose last entry holds `files` photographs of record 21 under "screening".
std::string reviewReply(int files) {
  // Names and captions are numbered together, so file2.jpg belongs to "Photo 2" and a test can
  // tell the photograph from either its path or its caption.
  nlohmann::json names = nlohmann::json::array(), captions = nlohmann::json::array();
  for (int k = 1; k <= files; ++k) {
    names.push_back("file" + std::to_string(k) + ".jpg");
    captions.push_back("Photo " + std::to_string(k));
  }
  nlohmann::json record = nlohmann::json::parse(R"({"id": 21, "imageUrl": "screening", "lastModifiedDate": "2024-01-02",
      "lastModifiedBy": "7", "description": "Screening", "userId": 7, "studyId": 3, "imageType": "SCREENING"})");
  record["filename"] = names;
  record["fileDescription"] = captions;
  record["count"] = files;
  nlohmann::json reply = nlohmann::json::parse(R"({"data": [{"question": "Age", "answer": "30"}, {}]})");
  // The first entry is a plain answer without studyImages, so the screen has to find the
  // photographs in a later entry.
  reply["data"][1]["studyImages"] = nlohmann::json::array({record});
  return reply.dump();
}

// Fixture for the photographs screen. Opening the screen is what sends the review request and then
// the first photograph's, so a test scripts its replies on backEnd before it calls
// openFromScreening or openForRetake.
class ProfilePhotosTest : public GalleryScreenTest {
 protected:
  void SetUp() override {
    GalleryScreenTest::SetUp();
    // The picker's sources are static and outlive a test, so they are put back before each one.
    platform::UIImagePickerController::resetSources();
  }
  // Passing true makes the screen ask the server for the review, so the list of entries handed in
  // stays empty.
  std::shared_ptr<ProfilePhotosViewController> openFromScreening() {
    return pushScreen<ProfilePhotosViewController>(
        "Settings", "ProfilePhotosViewController",
        std::function<void(ProfilePhotosViewController&)>(
            [](ProfilePhotosViewController& screen) { screen.prepareProfilePhotos(true, {}); }));
  }
  // Gives the imagePath of the photograph requests in the order requestsTo lists them, so one
  // comparison checks which files were asked for, in what order and how many.
  std::vector<std::string> fetchedPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : requestsTo(studyImagePath)) paths.push_back(request.query.find("imagePath")->second);
    return paths;
  }
  // Waits until at least this many pictures are held, then lets pending work finish. More may have
  // come by then, so a test that needs an exact number has to check it itself.
  void awaitRows(const ProfilePhotosViewController& screen, std::size_t rows) {
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return screen.imgDataArr.size() >= rows; }));
    settle();
  }
  // One screening photograph shown, its review opened and closed: the retake's photograph is
  // next.
  std::shared_ptr<ProfilePhotosViewController> openForRetake() {
    backEnd.reply("POST", reviewPath, ScriptedReply(200, reviewReply(1)));
    backEnd.reply("GET", studyImagePath, ScriptedReply(200, pictureBytes(4, 4)));
    auto screen = openFromScreening();
    awaitRows(*screen, 1);
    // Opening the review of row 0 chooses the file to be replaced. The tests that use this helper
    // hand a picture straight to didFinishPickingImage without calling retakePhoto, so the upload
    // relies on the choice made here.
    screen->openReview(0);
    settle();
    navigation->dismiss(false);
    settle();
    return screen;
  }
};

// The review offers five files and the screen stops at three. Each photograph is asked for after
// the one before it has come, so the order of the requests is fixed as well.
TEST_F(ProfilePhotosTest, AtMostThreePhotographsAreFetchedInOrder) {
  backEnd.reply("POST", reviewPath, ScriptedReply(200, reviewReply(5)));
  backEnd.reply("GET", studyImagePath, ScriptedReply(200, pictureBytes(4, 4)));
  auto screen = openFromScreening();
  awaitRows(*screen, 3);
  // A further request would follow the third reply, so that reply has to be dealt with before the
  // requests are counted.
  EXPECT_TRUE(testing_support::awaitRepliesHandled()) << "a fourth would be on its way";
  EXPECT_EQ(requestsTo(reviewPath).at(0).json,
            (nlohmann::json{{"studyId", "3"}, {"type", "screening"}, {"userId", "7"}}));
  // A path is the record's imageUrl, a slash and the file name: "screening" and "file1.jpg" give
  // "screening/file1.jpg".
  EXPECT_THAT(fetchedPaths(), ElementsAre("screening/file1.jpg", "screening/file2.jpg", "screening/file3.jpg"));
  EXPECT_EQ(screen->photosTableView->numberOfRows(0), 3);
  EXPECT_TRUE(showsText("Photo 3"));
  EXPECT_FALSE(showsText("Photo 4"));
}

// The second reply has status 200 but is cut off partway, so the failure comes from the connection
// and not from a status code.
TEST_F(ProfilePhotosTest, ADownloadErrorStopsTheChainWithAnAlert) {
  backEnd.reply("POST", reviewPath, ScriptedReply(200, reviewReply(3)));
  // The first photograph comes; then the connection fails.
  backEnd.replyInTurn("GET", studyImagePath,
                      {ScriptedReply(200, pictureBytes(4, 4)), ScriptedReply(200, std::string(4000, ' ')).droppedAfter(10)});
  auto screen = openFromScreening();
  EXPECT_EQ(alertTitle(), "The network connection was lost.");
  EXPECT_EQ(alertButton(), "OK");
  EXPECT_TRUE(testing_support::awaitRepliesHandled());
  // Of three files, the first is kept, the second was asked for and lost, and the third is not
  // requested. That makes one picture and two requests.
  EXPECT_EQ(screen->imgDataArr.size(), 1u);
  EXPECT_EQ(fetchedPaths().size(), 2u);
}

TEST_F(ProfilePhotosTest, OpenedFromTheAccountTheRowsDoNotOpen) {
  backEnd.reply("GET", studyImagePath, ScriptedReply(200, pictureBytes(4, 4)));
  // The first entry keeps no studyImages, so the photographs have to be taken from the second.
  std::vector<ScreeningAccountModel> entries(2);
  entries[1].studyImages = std::vector<StudyImage>(1);
  (*entries[1].studyImages)[0].id = 4;
  (*entries[1].studyImages)[0].filename = std::vector<std::string>{"only.jpg"};
  // With false the photographs come from the entries handed over, and no review is requested. The
  // lambda may hold entries by reference because the vector lives until the test ends.
  auto screen = pushScreen<ProfilePhotosViewController>(
      "Settings", "ProfilePhotosViewController",
      std::function<void(ProfilePhotosViewController&)>(
          [&entries](ProfilePhotosViewController& photos) { photos.prepareProfilePhotos(false, entries); }));
  awaitRows(*screen, 1);
  EXPECT_TRUE(requestsTo(reviewPath).empty());
  // The record was given no imageUrl, so nothing stands before the slash in the path.
  EXPECT_THAT(fetchedPaths(), ElementsAre("/only.jpg"));
  screen->photosTableView->simulateTapRow(platform::IndexPath{0, 0});
  settle();
  EXPECT_FALSE(review) << "no review from the account";
  EXPECT_FALSE(screen->photosTableView->indexPathForSelectedRow()) << "the tapped row does not stay grey";
}

// Follows a retake from the tapped row to the upload while a second download is under way. The
// late arrival must not shift the choice away from the first file.
TEST_F(ProfilePhotosTest, ARetakeReplacesTheChosenFileEvenWhileOthersStillLoad) {
  backEnd.reply("POST", reviewPath, ScriptedReply(200, reviewReply(2)));
  // Each photograph takes a while; the participant picks the first while the second loads.
  backEnd.reply("GET", studyImagePath, ScriptedReply(200, pictureBytes(4, 4)).delayedBy(0.4));
  backEnd.reply("POST", partImagePath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"ok"}})"));
  auto screen = openFromScreening();
  // One row means the first picture has landed and the second request is in its 0.4 second delay,
  // which is the moment this test needs.
  awaitRows(*screen, 1);
  // The loader takes a finger's touch while the second loads; the row's selection stands for a
  // choice whose retake comes in after the loader went, with a download still late.
  screen->photosTableView->simulateTapRow(platform::IndexPath{0, 0});
  settle();
  ASSERT_EQ(screen->imgDataArr.size(), 1u) << "the second photograph is still on its way";
  ASSERT_TRUE(review && review->values);
  EXPECT_TRUE(review->values->showRetakeButton);
  EXPECT_EQ(review->values->photoName, "Photo 1");
  EXPECT_EQ(review->values->photoIndex, 0);
  // The review holds its delegate weakly, so it has to be locked first. The screen is cast to the
  // same interface so that the two pointers can be compared.
  EXPECT_EQ(review->values->delegate.lock(), std::static_pointer_cast<PhotoReviewDelegate>(screen));
  // The review is taken off before the retake begins, because the screen itself has to present the
  // choice of sources and then the picker.
  navigation->dismiss(false);
  screen->retakePhoto(0);
  awaitRows(*screen, 2);  // the slow download lands before the new photograph is chosen
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  ASSERT_EQ(driver.alert()->title, "Select Option");
  ASSERT_TRUE(driver.tapAlertButton("Gallery"));
  settle();
  auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(screen->presentedViewController());
  ASSERT_TRUE(picker);
  picker->simulatePickFromLibrary();
  // One review request, two photographs and one upload make four.
  awaitRequests(1 + 2 + 1);
  const auto upload = requestsTo(partImagePath).at(0);
  // The upload names the file it replaces. It is still file1.jpg although file2.jpg arrived after
  // the choice was made. The record's numeric id 21 travels as text.
  EXPECT_EQ(upload.json->at("prevFileName"), "file1.jpg");
  EXPECT_EQ(upload.json->at("description"), "Photo 1");
  EXPECT_EQ(upload.json->at("id"), "21");
  EXPECT_FALSE(upload.json->at("partImage").get<std::string>().empty());
  EXPECT_EQ(alertTitle(), "Image updated successfully");
  ASSERT_TRUE(driver.tapAlertButton("OK"));
  settle();
  // Confirming the success message also closes the photographs screen, which leaves the root on
  // top.
  EXPECT_EQ(topScreen(), "Root");
}

TEST_F(ProfilePhotosTest, ARetakeWithoutAJpegIsNotSent) {
  auto screen = openForRetake();
  // JPEG stores each side in 16 bits, so 65535 is the longest it can describe. A side of 65536
  // cannot be encoded, and the retake has no data to send.
  screen->didFinishPickingImage(photo(65536, 1));
  EXPECT_EQ(alertTitle(), unreadablePhotoTitle);
  // Waiting first gives an upload sent by mistake the time to show up, so the empty list below
  // means something.
  EXPECT_TRUE(testing_support::awaitRepliesHandled());
  EXPECT_TRUE(requestsTo(partImagePath).empty());
}

TEST_F(ProfilePhotosTest, ARefusedRetakeIsToldInTheServersWords) {
  const std::string refusal = "A screening photograph can only replace a photograph of the same body part.";
  backEnd.reply("POST", partImagePath, ScriptedReply(400, R"({"error":{"code":400,"message":")" + refusal + R"("}})"));
  auto screen = openForRetake();
  screen->didFinishPickingImage(photo(4, 4));
  EXPECT_EQ(alertTitle(), refusal);
  // A refusal is final: the same picture is not sent a second time.
  EXPECT_EQ(requestsTo(partImagePath).size(), 1u);
}

TEST_F(ProfilePhotosTest, OnlyIndexZeroStartsARetake) {
  backEnd.reply("POST", reviewPath, ScriptedReply(200, reviewReply(1)));
  backEnd.reply("GET", studyImagePath, ScriptedReply(200, pictureBytes(4, 4)));
  auto screen = openFromScreening();
  awaitRows(*screen, 1);
  // Index 2 is asked for first, so if it did start a retake, its sheet would be ahead of index 0's
  // and could not be missed.
  screen->retakePhoto(2);
  screen->retakePhoto(0);
  // The sheets come in the order asked for: once index 0's is up, any other's would be too, each
  // with its loader.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  settle();
  EXPECT_EQ(platform::ProgressHUD::allHUDs(*screen->view()).size(), 1u) << "only index 0 offers the sources";
}

}  // namespace
}  // namespace app
