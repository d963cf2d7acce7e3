// The photo review and the two review screens: a stored photograph opened full screen, retaken
// with the camera or the library, uploaded under the stored file's name, and the ways out.
#include <gmock/gmock.h>

#include "src/photographs/close_up_photographs_view_controller.h"
#include "src/photographs/close_up_review_view_controller.h"
#include "src/photographs/full_body_review_view_controller.h"
#include "src/photographs/full_body_view_controller.h"
#include "src/photographs/photo_review_view_controller.h"
#include "tests/src/photographs/photographs_screen_test.h"

namespace app {
namespace photographs_test {
namespace {

using testing_support::ScriptedReply;

constexpr const char* kSavePath = "qir/surveyImage/save-survey-image";

class RetakeRecorder : public SceneDouble, public PhotoReviewDelegate {
 public:
  RetakeRecorder() : SceneDouble("Opener") {}
  void retakePhoto(int index) override { retakes.push_back(index); }
  std::vector<int> retakes;
};

class PhotographReviewTest : public PhotographsScreenTest {
 protected:
  void SetUp() override {
    PhotographsScreenTest::SetUp();
    answerPhotographs(R"({"fullBody": {"frontOfYourBody": [{"filename": ["front.jpg"]}]}})");
  }
  std::shared_ptr<FullBodyReviewViewController> openSectionReview(int bodyType, bool fromUploading = false) {
    auto screen = pushScreen<FullBodyReviewViewController>("Photograph", "FullBodyReviewViewController",
                                                           [&](FullBodyReviewViewController& review) {
                                                             review.bodyType = bodyType;
                                                             review.isFromUploading = fromUploading;
                                                             review.fullBodyFrontImg = {storedPhoto("front.jpg")};
                                                           });
    awaitReply(*screen);
    return screen;
  }
  std::shared_ptr<PhotoReviewViewController> presentedReview() const {
    return std::dynamic_pointer_cast<PhotoReviewViewController>(navigation->presentedViewController());
  }
  // Retake on the open review, then the sheet's source.
  void retakeWith(const std::string& source) {
    tap("Retake");
    EXPECT_FALSE(driver.alert()) << "the sheet comes half a second later";
    waitFor(0.5);
    ASSERT_TRUE(driver.alert() && driver.alert()->isActionSheet);
    tapAlertButton(source);
  }
};

// The tiles show the participant's own photographs of the section, downloaded from the folder and
// file the reply names; an untaken view keeps its placeholder, and a retake replaces the file the
// reply named.
TEST_F(PhotographReviewTest, TheTilesShowTheParticipantsOwnPhotographs) {
  const auto served = platform::UIImage::named("instruction_full_body");
  const auto placeholder = platform::UIImage::named("placeholderImg");
  // Pictures told apart by their pixel size: the served one decodes at scale 1.
  const auto pixels = [](const std::shared_ptr<platform::UIImage>& image) {
    return image ? platform::CGSize{image->size().width * image->scale(), image->size().height * image->scale()}
                 : platform::CGSize{};
  };
  ASSERT_NE(pixels(served), pixels(placeholder));
  backEnd.reply("GET", "kestrin/surveyImages/getImage",
                ScriptedReply(200, platform::stringFromData(served->pngData())).typed("image/png"));
  answerPhotographs(R"({"fullBody": {"frontOfYourBody": [{"filename": ["front.jpg"], "imageUrl": "study/3"}],
      "leftSideOfYourBody": [{"filename": ["left.jpg"], "imageUrl": "study/3"}], "backOfYourBody": [],
      "rightSideOfYourBody": [{"filename": [""]}]},
      "standardizedCloseUp": {"part2": [{"filename": ["trunk.jpg"], "imageUrl": "study/3"}]}})");
  answerSave(true);
  auto screen = pushScreen<FullBodyReviewViewController>("Photograph", "FullBodyReviewViewController",
                                                         [](FullBodyReviewViewController& review) { review.bodyType = 0; });
  const auto downloads = [&] { return requestsTo("kestrin/surveyImages/getImage"); };
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] {
    return pixels(screen->leftImgView->image()) == pixels(served) &&
           pixels(screen->frontImgView->image()) == pixels(served);
  }));
  std::vector<std::string> paths;
  for (const auto& request : downloads()) {
    const auto path = request.query.find("imagePath");
    paths.push_back(path == request.query.end() ? "(none)" : path->second);
  }
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"study/3/front.jpg", "study/3/left.jpg"}));
  EXPECT_EQ(pixels(screen->rightImgView->image()), pixels(placeholder)) << "a view not taken";
  EXPECT_EQ(pixels(screen->backImgView->image()), pixels(placeholder));

  tap("#fullLeftSideBtn");
  ASSERT_TRUE(presentedReview());
  EXPECT_EQ(pixels(presentedReview()->showingImage), pixels(served)) << "the review opens the participant's photograph";
  retakeWith("Camera");
  useCameraPhoto(*screen);
  awaitReply(*screen);
  ASSERT_EQ(requestsTo(kSavePath).size(), 1u);
  EXPECT_EQ(requestsTo(kSavePath)[0].json->at("prevFileName"), "left.jpg");
  // The review stays and asks again, so it shows the replacement in the photograph's place.
  const auto loads = requestsTo("qir/surveyImage/getAllImages").size();
  tapAlertButton("OK");
  awaitReply(*screen);
  EXPECT_EQ(topScreen(), "FullBodyReviewViewController");
  EXPECT_EQ(requestsTo("qir/surveyImage/getAllImages").size(), loads + 1);

  auto closeUps = pushScreen<CloseUpReviewViewController>("Photograph", "CloseUpReviewViewController");
  ASSERT_TRUE(testing_support::waitOnMainLoop(
      [&] { return pixels(closeUps->trunkImgView->image()) == pixels(served); }));
  EXPECT_TRUE(closeUps->isTrunkAvailable);
  EXPECT_FALSE(closeUps->isHeadAvailable);
  EXPECT_EQ(pixels(closeUps->headImgView->image()), pixels(placeholder));
}

TEST_F(PhotographReviewTest, ThePhotoReviewHandsBackItsIndexOnlyOnRetake) {
  auto opener = std::make_shared<RetakeRecorder>();
  show(opener);
  settle();
  auto open = [&](PhotoReviewValues values) {
    auto review = platform::UIStoryboard::named("PhotosView")->instantiateViewController("PhotoReviewViewController");
    dynamic_cast<PhotoReviewTarget&>(*review).preparePhotoReview(values);
    opener->present(review, false);
    settle();
    return std::dynamic_pointer_cast<PhotoReviewViewController>(review);
  };
  const auto picture = photo();
  PhotoReviewValues values;
  values.showingImage = picture;
  values.photoName = "Left side";
  values.photoIndex = 1;
  values.delegate = opener;
  auto plain = open(values);
  EXPECT_TRUE(plain->mRetakeButton->isHidden());
  EXPECT_TRUE(showsText("Left side"));
  EXPECT_EQ(plain->descriptionLbl->text(), "");
  EXPECT_EQ(plain->zoomView->image(), picture);
  tap("OK");
  EXPECT_FALSE(opener->presentedViewController());

  values.showingImage = nullptr;
  values.showRetakeButton = true;
  values.photoName = "Back";
  values.photoIndex = 3;
  auto retake = open(values);
  EXPECT_FALSE(retake->zoomView->image()) << "nothing to show";
  tap("Retake");
  EXPECT_EQ(opener->retakes, std::vector<int>{3});
  EXPECT_FALSE(opener->presentedViewController());
}

// The replacement goes up under the view's own title, which the back end files it by.
TEST_F(PhotographReviewTest, ARetakenSectionPhotographReplacesTheStoredFile) {
  answerSave(true);
  auto screen = openSectionReview(0);
  EXPECT_TRUE(showsText("Section 1 Review"));
  tap("#fullFrontBtn");
  ASSERT_TRUE(presentedReview());
  EXPECT_EQ(presentedReview()->photoName, "Front");
  retakeWith("Camera");
  useCameraPhoto(*screen);
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Photo successfully saved.");
  const auto saves = requestsTo(kSavePath);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].json->at("prevFileName"), "front.jpg");
  EXPECT_EQ(saves[0].json->at("title"), "Front of your body");
  EXPECT_EQ(saves[0].json->at("description"), "Front of your body");
  EXPECT_EQ(saves[0].json->at("id"), "");
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "FullBodyReviewViewController");
}

TEST_F(PhotographReviewTest, ABlurryLibraryPhotographIsRefusedAndARefusedSaveSaysWhy) {
  platform::UIImagePickerController::setLibraryImage(platform::UIImage::named("placeholderImg"));
  auto screen = openSectionReview(2);
  tap("#fullBackBtn");
  retakeWith("Gallery");
  std::dynamic_pointer_cast<platform::UIImagePickerController>(screen->presentedViewController())
      ->simulatePickFromLibrary();
  EXPECT_EQ(alertTitle(), "Image is blurry, please retake or choose another one.");
  EXPECT_TRUE(requestsTo(kSavePath).empty());
  dismissAlert();

  answerSave(false, "Upload limit reached");
  tap("#fullLeftSideBtn");
  retakeWith("Camera");
  useCameraPhoto(*screen);
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Upload limit reached");
  EXPECT_EQ(requestsTo(kSavePath).front().json->at("title"), "Left side of your lower body");
}

// A retake whose outcome is unknown is read back: not in the section, it was not saved, and the
// review stays for its Retry; the read failing too, it may have been saved, and the review is
// left, to be read anew. One refused in the back end's words changed nothing, and the review stays.
TEST_F(PhotographReviewTest, AnUnknownRetakeIsToldAsTheSectionShowsItAndARefusalStays) {
  struct Case {
    const char* why;
    ScriptedReply reply;
    std::optional<ScriptedReply> readAfter;
    const char* title;
    const char* button;
    const char* screenAfter;
  };
  const Case cases[] = {
      {"no reply, the section without it", ScriptedReply(500, ""), std::nullopt, "The photograph was not saved.",
       "Retry", "FullBodyReviewViewController"},
      {"no reply, nor a read", ScriptedReply(500, ""), ScriptedReply(500, ""),
       "Your photograph of 'Right side of your upper body' may have been saved", "OK", "HomeViewController"},
      {"refused", ScriptedReply(400, R"({"error": {"code": 400, "message": "You have stored as much as the study keeps"}})"),
       std::nullopt, "You have stored as much as the study keeps", "OK", "FullBodyReviewViewController"},
  };
  std::uint8_t shade = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    backEnd.reply("POST", kSavePath, c.reply);
    answerPhotographs(R"({"fullBody": {"frontOfYourBody": [{"filename": ["front.jpg"]}]}})");
    auto screen = openSectionReview(1, true);
    if (c.readAfter) backEnd.reply("POST", "qir/surveyImage/getAllImages", *c.readAfter);
    tap("#fullRightSideBtn");
    retakeWith("Camera");
    // A shot of its own each time: the same one still in doubt would be looked for first.
    useCameraPhoto(*screen, shadedPhoto(shade += 60));
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title);
    EXPECT_EQ(driver.alert()->buttons, std::vector<std::string>{c.button});
    if (std::string(c.button) == "Retry") {
      answerSave(true);
      tapAlertButton("Retry");
      awaitReply(*screen);
      EXPECT_EQ(alertTitle(), "Photo successfully saved.");
    }
    dismissAlert();
    EXPECT_EQ(topScreen(), c.screenAfter);
  }
}

// A retake whose save got no answer is read back: the view still holding the picture it was to
// replace is told not saved, and Retry sends the same shot under the same key; told saved, the
// review stays.
TEST_F(PhotographReviewTest, ARetakeWhoseSaveGotNoAnswerIsReadBackAndRetriedUnderItsKey) {
  backEnd.reply("GET", "kestrin/surveyImages/getImage", ScriptedReply(200, "the picture it was to replace"));
  backEnd.reply("POST", kSavePath, ScriptedReply().closedWithoutReply());
  auto screen = openSectionReview(0);
  tap("#fullFrontBtn");
  retakeWith("Camera");
  useCameraPhoto(*screen);
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "The photograph was not saved.");

  answerSave(true);
  tapAlertButton("Retry");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Photo successfully saved.");
  const auto saves = requestsTo(kSavePath);
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(*saves[1].json, *saves[0].json) << "the same shot, in the place of the same file";
  EXPECT_EQ(saves[1].headers.value("Idempotency-Key"), saves[0].headers.value("Idempotency-Key"));
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "FullBodyReviewViewController");
}

TEST_F(PhotographReviewTest, NextOpensTheFollowingSectionByItsName) {
  auto screen = openSectionReview(0);
  tap("#nextBtn");
  auto capture = std::dynamic_pointer_cast<FullBodyViewController>(navigation->topViewController());
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->selectedPhotoGraph, "Upper Body");
  EXPECT_TRUE(showsText("Front of your upper body"));
  ASSERT_TRUE(capture->res && capture->res->fullBody);

  auto last = openSectionReview(4, true);
  EXPECT_TRUE(showsText("Section 5 Review"));
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), "You have successfully completed photograph task.");
  EXPECT_EQ(topScreen(), "HomeViewController");
  EXPECT_FALSE(last->isFromUploading);
}

// A region opens only once the reply has named its stored file, so a retake right after the
// fourth close-up's save names the file it replaces.
TEST_F(PhotographReviewTest, CloseUpsAreRetakenByRegionAndContinueFollowsTheOptionalAnswer) {
  answerSave(true);
  backEnd.reply("POST", "qir/surveyImage/getAllImages",
                photographsReply(R"({"standardizedCloseUp": {"part2": [{"filename": ["t.jpg"]}]}})").delayedBy(1.0));
  auto screen = pushScreen<CloseUpReviewViewController>("Photograph", "CloseUpReviewViewController");
  // The loader takes a finger's touch until the reply is in; the screen's own action, called
  // early, still opens nothing.
  screen->img2ClickedAction();
  settle();
  EXPECT_FALSE(presentedReview()) << "the stored file is not known yet";
  awaitReply(*screen);
  tap("#img1");
  EXPECT_FALSE(presentedReview()) << "the head is not available";
  tap("#img2");
  ASSERT_TRUE(presentedReview());
  retakeWith("Gallery");
  std::dynamic_pointer_cast<platform::UIImagePickerController>(screen->presentedViewController())
      ->simulatePickFromLibrary();
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Close-up photograph saved successfully");
  EXPECT_EQ(screen->selectedBodyPart, std::vector<std::string>{"Trunk"});
  const auto body = *requestsTo(kSavePath).front().json;
  EXPECT_EQ(body.at("title"), "Standardized close-up part 2");
  EXPECT_EQ(body.at("description"), "Standardized close-up part 2");
  EXPECT_EQ(body.at("prevFileName"), "t.jpg");
  dismissAlert();

  screen->retakePhoto(4);
  waitFor(0.5);
  EXPECT_FALSE(driver.alert()) << "no region has index 4";

  struct Case {
    std::optional<std::string> status;
    const char* opens;
  };
  platform::UserDefaults::standard().set(std::string("41"), SessionKey::photogrpahTaskId);
  const Case cases[] = {{"41_false", "PhotographViewController"},
                        {"41_true", "PhotographViewController"},
                        {"40_true", "CloseUpPhotographsViewController"},
                        {std::nullopt, "CloseUpPhotographsViewController"}};
  for (const Case& c : cases) {
    if (c.status) {
      platform::UserDefaults::standard().set(*c.status, SessionKey::optionalStatus);
    } else {
      platform::UserDefaults::standard().removeObject(SessionKey::optionalStatus);
    }
    auto review = pushScreen<CloseUpReviewViewController>("Photograph", "CloseUpReviewViewController");
    awaitReply(*review);
    tap("Continue");
    EXPECT_EQ(topScreen(), c.opens) << c.status.value_or("none");
    if (auto closeUps = std::dynamic_pointer_cast<CloseUpPhotographsViewController>(navigation->topViewController())) {
      EXPECT_EQ(closeUps->isOptPhotoScreen, true);
      EXPECT_EQ(closeUps->quesCount, 0);
    }
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(SessionKey::closeUpReview));
  }
}

// The camera closes while its retake is still uploading, and the review appears again: the load
// that appearance sends names the photograph replaced, and here its reply comes last. Only the
// newest load lands, so the review shows the replacement, and a next retake names its file.
TEST_F(PhotographReviewTest, AfterACameraRetakeTheCloseUpReviewShowsTheReplacementWhicheverLoadAnswersLast) {
  const auto closeUps = [](const char* file) {
    return photographsReply(std::string(R"({"standardizedCloseUp": {"part2": [{"filename": [")") + file +
                            R"("], "imageUrl": "s"}]}})");
  };
  answerSave(true);
  const auto png = photo()->pngData();
  backEnd.reply("GET", "kestrin/surveyImages/getImage",
                ScriptedReply(200, std::string(png.begin(), png.end())).typed("image/png"));
  // Opened, the photograph review closed, the camera closed (the late one), then the saved alert's OK.
  backEnd.replyInTurn("POST", "qir/surveyImage/getAllImages",
                      {closeUps("old.jpg"), closeUps("old.jpg"), closeUps("old.jpg").delayedBy(2), closeUps("new.jpg")});
  auto screen = pushScreen<CloseUpReviewViewController>("Photograph", "CloseUpReviewViewController");
  awaitReply(*screen);
  tap("#img2");
  ASSERT_TRUE(presentedReview());
  retakeWith("Camera");
  // Each load is in before the next is sent, so the replies go to them in this order.
  constexpr const char* loads = "qir/surveyImage/getAllImages";
  awaitRequests(loads, 2);
  useCameraPhoto(*screen);
  awaitRequests(loads, 3);
  EXPECT_EQ(alertTitle(), "Close-up photograph saved successfully");
  tapAlertButton("OK");
  ASSERT_TRUE(testing_support::awaitRepliesHandled());
  ASSERT_EQ(requestsTo(loads).size(), 4u);
  EXPECT_EQ(firstFileName(screen->closeUpTrunkImg), "new.jpg");
  const auto downloads = requestsTo("kestrin/surveyImages/getImage");
  ASSERT_FALSE(downloads.empty());
  EXPECT_EQ(downloads.back().query.find("imagePath")->second, "s/new.jpg") << "the tile shows the replacement";
  EXPECT_EQ(screen->trunkImgView->accessibilityIdentifier(), "storedPhoto2");
}

TEST_F(PhotographReviewTest, TilesAreDownloadedOnceAndKeptInMemory) {
  const auto png = photo()->pngData();
  backEnd.reply("GET", "kestrin/surveyImages/getImage",
                ScriptedReply(200, std::string(png.begin(), png.end())).typed("image/png"));
  auto screen = openSectionReview(1);
  EXPECT_TRUE(screen->photosDetailArray.empty()) << "a reply leaves the tile list empty";
  screen->photosDetailArray = {{{"url", "images/7/front.jpg"}, {"bodyPart", "Front"}, {"previousName", "front.jpg"}}};
  screen->imagesCollectionView->reloadData();
  settle();
  awaitRequests("kestrin/surveyImages/getImage", 1);
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return screen->imageCache.count("images/7/front.jpg") == 1; }));
  EXPECT_EQ(requestsTo("kestrin/surveyImages/getImage").front().query.find("imagePath")->second, "images/7/front.jpg");
  screen->imagesCollectionView->reloadData();
  settle();
  EXPECT_EQ(requestsTo("kestrin/surveyImages/getImage").size(), 1u) << "a cached tile needs no request";

  // The tile's picture shows at the top of the list; its name lies below the list's edge.
  screen->imagesCollectionView->simulateSelectItem(platform::IndexPath{0, 0});
  settle();
  ASSERT_TRUE(presentedReview());
  EXPECT_EQ(screen->previousImageName, "front.jpg");
  EXPECT_EQ(presentedReview()->showingImage, screen->imageCache["images/7/front.jpg"]);
}

}  // namespace
}  // namespace photographs_test
}  // namespace app
