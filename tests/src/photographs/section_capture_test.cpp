// The section capture screen: each view photographed and uploaded at once, four distinct views
// moving on to the next section, the library photograph rated first, and the failures.
#include <gmock/gmock.h>

#include "platform/security/base64.h"
#include "platform/ui/rendering/snapshot.h"
#include "platform/ui/rendering/text_drawing.h"
#include "src/photographs/full_body_table_view_cell.h"
#include "src/network/image_quality_service.h"
#include "src/photographs/full_body_view_controller.h"
#include "tests/src/photographs/photographs_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace photographs_test {
namespace {

using testing::HasSubstr;
using testing_support::ScriptedReply;

constexpr const char* kSectionSavePath = "qir/surveyImage/save-survey-image";

class SectionCaptureTest : public PhotographsScreenTest {
 protected:
  std::shared_ptr<FullBodyViewController> openSection(const std::string& section, const std::string& stored = "{}",
                                                      bool healthy = false) {
    return pushScreen<FullBodyViewController>("Photograph", "FullBodyViewController",
                                              [&](FullBodyViewController& screen) {
                                                screen.selectedPhotoGraph = section;
                                                screen.res = photographModel(stored);
                                                screen.ishealthy = healthy;
                                              });
  }
  // Taps the view's row and takes its photograph with the camera, as the camera hands it over.
  void photographView(FullBodyViewController& screen, const std::string& title,
                      std::shared_ptr<platform::UIImage> picture = photo()) {
    tap(title);
    ASSERT_TRUE(driver.alert() && driver.alert()->isActionSheet);
    tapAlertButton("Camera");
    useCameraPhoto(screen, std::move(picture));
    waitFor(0.5);
    awaitReply(screen);
  }
};

TEST_F(SectionCaptureTest, FourSavedViewsMoveOnToTheNextSection) {
  answerSave(true);
  auto screen = openSection("Full Body");
  EXPECT_TRUE(showsText("Full Body"));
  const char* views[] = {"Front of your body", "Left side of your body", "Right side of your body",
                         "Back of your body"};
  for (const char* view : views) {
    photographView(*screen, view);
    ASSERT_EQ(alertTitle(), "Photo successfully saved.") << view;
    tapAlertButton("OK");
  }
  EXPECT_EQ(screen->selectedPhotoGraph, "Upper Body");
  EXPECT_TRUE(showsText("Front of your upper body"));
  const auto saves = requestsTo(kSectionSavePath);
  ASSERT_EQ(saves.size(), 4u);
  const auto& body = *saves.back().json;
  EXPECT_EQ(body.at("description"), "Back of your body");
  EXPECT_EQ(body.at("title"), "Back of your body");
  EXPECT_EQ(body.at("id"), "");
  EXPECT_FALSE(body.contains("prevFileName"));
  const auto jpeg = platform::base64Decode(body.at("partImage").get<std::string>());
  ASSERT_TRUE(jpeg);
  EXPECT_EQ((*jpeg)[0], 0xFF) << "a JPEG";
}

// Every view's title draws whole, and no line of it is a word left alone ("part 1" keeps its
// digit), in the longest titles there are.
TEST_F(SectionCaptureTest, EveryViewTitleKeepsItsLastWordsTogether) {
  for (const char* section : {"Upper Body", "4 photos where YOUR disease is the worst"}) {
    auto screen = openSection(section);
    const auto cells = screen->photographTableView->visibleCells();
    ASSERT_EQ(cells.size(), 4u) << section;
    for (const auto& cell : cells) {
      const auto& label = *std::dynamic_pointer_cast<FullBodyTableViewCell>(cell)->titleLabel;
      std::vector<std::string> lines;
      for (const auto& line : platform::labelLayout(label, label.bounds()).lines) {
        lines.emplace_back();
        for (const auto& fragment : line.fragments) lines.back() += fragment.text;
      }
      const std::string title = label.text().value_or("");
      std::string shown;
      for (const auto& line : lines) shown += (shown.empty() ? "" : " ") + line;
      EXPECT_EQ(shown, title);
      for (const auto& line : lines) EXPECT_NE(line.find(' '), std::string::npos) << title << ": \"" << line << "\"";
    }
    if (std::string(section) != "Upper Body") {
      EXPECT_TRUE(platform::renderSnapshot(
          *screen->view(), testing_support::snapshotPath(dataFolder(), "photographs-close-up-titles").string()));
    }
  }
}

TEST_F(SectionCaptureTest, AViewPhotographedTwiceCountsOnce) {
  answerSave(true);
  // Advanced into a section whose front, left and right views are stored: the list shows nothing
  // ticked, so the front view can be taken again; it must not stand in for the back view.
  auto screen = openSection(
      "Lower Body", R"({"lowerBody": )" +
                        storedSection({"frontOfYourLowerBody", "leftSideOfYourLowerBody", "rightSideOfYourLowerBody"}) +
                        "}");
  EXPECT_EQ(screen->rules().countedParts().size(), 3u);
  screen->viewModel->selectedBodyPart.clear();
  screen->photographTableView->reloadData();
  settle();
  photographView(*screen, "Front of your lower body");
  ASSERT_EQ(alertTitle(), "Photo successfully saved.");
  tapAlertButton("OK");
  EXPECT_EQ(screen->selectedPhotoGraph, "Lower Body");
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), "Please upload all requested images to proceed");
  dismissAlert();
  photographView(*screen, "Back of your lower body");
  tapAlertButton("OK");
  EXPECT_EQ(screen->selectedPhotoGraph, "Head and Neck");
}

TEST_F(SectionCaptureTest, AHealthyControlEndsAfterHeadAndNeckAndReturnsHome) {
  auto screen = openSection("Head and Neck",
                            R"({"headAndNeck": )" +
                                storedSection({"frontOfHeadAndNeck", "leftSideOfHeadAndNeck", "rightSideOfHeadAndNeck",
                                               "backOfHeadAndNeck"}) +
                                "}",
                            true);
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), "You have successfully completed photograph task.");
  tapAlertButton("Ok");
  EXPECT_EQ(topScreen(), "HomeViewController");
}

TEST_F(SectionCaptureTest, ALibraryPhotographIsRatedBeforeItIsUploaded) {
  answerSave(true);
  answerQuality(0.3, 0.9, 0.9);
  auto screen = openSection("Upper Body");
  tap("Left side of your upper body");
  tapAlertButton("Gallery");
  auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(screen->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->allowsEditing);
  picker->simulatePickFromLibrary();
  EXPECT_EQ(alertTitle(), "Image quality is not good, please retake or choose another one.");
  tapAlertButton("Cancel");
  EXPECT_TRUE(requestsTo(kSectionSavePath).empty());

  tap("Left side of your upper body");
  tapAlertButton("Gallery");
  std::dynamic_pointer_cast<platform::UIImagePickerController>(screen->presentedViewController())
      ->simulatePickFromLibrary();
  EXPECT_EQ(alertTitle(), "Image quality is not good, please retake or choose another one.");
  tapAlertButton("Use");
  waitFor(0.5);
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Photo successfully saved.");
  ASSERT_EQ(requestsTo(kSectionSavePath).size(), 1u);
  EXPECT_EQ(requestsTo(kSectionSavePath).front().json->at("title"), "Left side of your upper body");
}

// A library photograph whose check could not run (no account, no reply, a reply it cannot read)
// is not uploaded: the indicator goes, nothing is said, and the participant chooses again.
TEST_F(SectionCaptureTest, ALibraryPhotographTheServiceCannotRateIsNotUploaded) {
  struct Case {
    const char* name;
    bool account;
    std::optional<ScriptedReply> reply;
  };
  const Case cases[] = {
      {"no account", false, std::nullopt},
      {"no reply", true, ScriptedReply(200, std::string(4000, ' ')).droppedAfter(10)},
      {"unreadable reply", true, ScriptedReply(200, "not json")},
      {"a rating without its scores", true, ScriptedReply(200, R"({"status":"success"})")},
  };
  answerSave(true);
  auto screen = openSection("Upper Body");
  for (const Case& c : cases) {
    AppConfig::shared().imageQualitySecret = c.account ? "abcdefghijklmnopqrstuvwxyz012345" : "";
    if (c.reply) backEnd.server.reply("POST", "/quality/1.0/check.json", *c.reply);
    tap("Left side of your upper body");
    tapAlertButton("Gallery");
    auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(screen->presentedViewController());
    ASSERT_TRUE(picker) << c.name;
    picker->simulatePickFromLibrary();
    awaitReply(*screen);
    // An upload would follow half a second after the check.
    waitFor(0.5);
    EXPECT_TRUE(testing_support::awaitRepliesHandled()) << c.name;
    EXPECT_TRUE(requestsTo(kSectionSavePath).empty()) << c.name;
    EXPECT_FALSE(driver.alert().ok()) << c.name;
    EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty()) << c.name;
  }
  EXPECT_TRUE(screen->rules().countedParts().empty());
}

// A check the service refuses (its account, its limit, busy) says why, and its one button only
// closes the alert: nothing is uploaded and the view is chosen again.
TEST_F(SectionCaptureTest, ALibraryPhotographTheServiceRefusesIsNotUploaded) {
  struct Case {
    int status;
    const char* reply;
    const char* alert;
  };
  const Case cases[] = {
      {401, R"({"status":"failure","error":{"type":"credentials_error","message":"Invalid api_user or api_secret"}})",
       "Invalid api_user or api_secret"},
      {503, R"({"status":"failure","error":{"message":"The service is busy. Please try again in a moment."}})",
       "The service is busy. Please try again in a moment."},
      {200, R"({"status":"failure"})", kDailyLimitText},
  };
  answerSave(true);
  auto screen = openSection("Upper Body");
  for (const Case& c : cases) {
    backEnd.server.reply("POST", "/quality/1.0/check.json", ScriptedReply(c.status, c.reply));
    tap("Left side of your upper body");
    tapAlertButton("Gallery");
    auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(screen->presentedViewController());
    ASSERT_TRUE(picker) << c.alert;
    picker->simulatePickFromLibrary();
    EXPECT_EQ(alertTitle(), c.alert);
    EXPECT_EQ(driver.alert()->buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty()) << c.alert;
    tapAlertButton("OK");
    // An upload would follow half a second after the check.
    waitFor(0.5);
    EXPECT_TRUE(testing_support::awaitRepliesHandled()) << c.alert;
    EXPECT_FALSE(driver.alert().ok()) << c.alert;
    EXPECT_TRUE(requestsTo(kSectionSavePath).empty()) << c.alert;
  }
  EXPECT_TRUE(screen->rules().countedParts().empty());
}

// A refusal is told in the back end's words with OK, as no Retry cures it; only a failure without
// a reason reads as a network fault.
TEST_F(SectionCaptureTest, FailedAndRefusedSavesCountNothing) {
  struct Case {
    ScriptedReply reply;
    const char* title;
    const char* button;
  };
  const Case cases[] = {
      {ScriptedReply(200, R"({"data": {"isSuccess": false, "responseMessage": "The photo could not be stored"}})"),
       "The photo could not be stored", "OK"},
      {ScriptedReply(400, R"({"error": {"code": 400, "message": "You have stored as much as the study keeps"}})"),
       "You have stored as much as the study keeps", "OK"},
      // No reply it could read, nor a read of the views after it: it may have been saved.
      {ScriptedReply(500, ""), "Your photograph of 'Front of your body' may have been saved", "OK"},
  };
  backEnd.reply("POST", "qir/surveyImage/getAllImages", ScriptedReply(500, ""));
  for (const Case& c : cases) {
    backEnd.reply("POST", kSectionSavePath, c.reply);
    auto screen = openSection("Full Body");
    photographView(*screen, "Front of your body");
    EXPECT_EQ(alertTitle(), c.title) << c.reply.body;
    EXPECT_EQ(alertButton(), c.button) << c.reply.body;
    EXPECT_TRUE(screen->rules().countedParts().empty());
    dismissAlert();
  }
}

// After a lost reply, the same photograph of the same view sent again is a repeat; another view
// or a retake (another photograph) is a thing of its own.
TEST_F(SectionCaptureTest, AfterALostReplyOnlyTheSamePhotographOfTheSameViewTakesItsKey) {
  backEnd.reply("POST", kSectionSavePath, ScriptedReply().closedWithoutReply());
  // The reads after each loss fail (it may have been saved); the one before the same photograph
  // goes again finds none of it.
  backEnd.replyInTurn("POST", "qir/surveyImage/getAllImages",
                      {ScriptedReply(500, ""), photographsReply("{}"), ScriptedReply(500, "")});
  auto screen = openSection("Full Body");
  const auto retake = platform::UIImage::named("instruction_head_neck");
  ASSERT_TRUE(retake);
  struct Row {
    const char* why;
    const char* view;
    std::shared_ptr<platform::UIImage> picture;
    bool sameAsFirst;
  };
  const Row rows[] = {{"the first", "Front of your body", photo(), true},
                      {"the same photograph of the same view again", "Front of your body", photo(), true},
                      {"another view", "Back of your body", photo(), false},
                      {"a retake of the first view", "Front of your body", retake, false}};
  std::string first;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    photographView(*screen, row.view, row.picture);
    EXPECT_NE(alertTitle(), "Photo successfully saved.");
    dismissAlert();
    const auto saves = requestsTo(kSectionSavePath);
    ASSERT_FALSE(saves.empty());
    const std::string key = saves.back().headers.value("Idempotency-Key").value_or("");
    EXPECT_FALSE(key.empty());
    if (first.empty()) first = key;
    EXPECT_EQ(key == first, row.sameAsFirst);
  }
  EXPECT_EQ(requestsTo(kSectionSavePath).size(), std::size(rows));
}

// A save whose reply is lost is read back: a view the server holds with another picture than the
// one sent is ticked, and the save told not saved, whose Retry reads again and sends it; a view it
// lacks is not saved either; a read that fails too tells it may have been saved, and its OK
// sends nothing. (A view holding the picture sent is told saved: the walks take that road.)
TEST_F(SectionCaptureTest, ALostSaveIsReadBackAndToldSavedOnlyWithThePictureSent) {
  backEnd.reply("GET", "kestrin/surveyImages/getImage", ScriptedReply(200, "an earlier picture"));
  struct Case {
    const char* why;
    ScriptedReply stored;
    const char* title;
    std::vector<std::string> counted;
    bool retrySends;
  };
  const Case cases[] = {
      {"the front held by an earlier picture",
       photographsReply(R"({"fullBody": )" + storedSection({"frontOfYourBody"}) + "}"),
       "The photograph was not saved.", {"1"}, true},
      {"nothing held", photographsReply("{}"), "The photograph was not saved.", {}, true},
      {"the read failing too", ScriptedReply(500, ""), "Your photograph of 'Front of your body' may have been saved",
       {}, false},
  };
  for (const Case& c : cases) {
    backEnd.reply("POST", kSectionSavePath, ScriptedReply().closedWithoutReply());
    backEnd.reply("POST", "qir/surveyImage/getAllImages", c.stored);
    auto screen = openSection("Full Body");
    photographView(*screen, "Front of your body");
    EXPECT_EQ(alertTitle(), c.title) << c.why;
    EXPECT_EQ(screen->rules().countedParts(), c.counted) << c.why;
    EXPECT_EQ(screen->viewModel->isRowCaptured(0), !c.counted.empty()) << c.why << ": the row ticked";
    const auto saves = requestsTo(kSectionSavePath).size();
    tapAlertButton(c.retrySends ? "Retry" : "OK");
    awaitReply(*screen);
    EXPECT_EQ(requestsTo(kSectionSavePath).size(), saves + (c.retrySends ? 1 : 0)) << c.why;
    if (c.retrySends) dismissAlert();
  }
}

TEST_F(SectionCaptureTest, FlareUploadsGoToTheFlareEndpoint) {
  backEnd.reply("POST", "flareTask/save-flare-image",
                ScriptedReply(200, R"({"data": {"isSuccess": true, "responseMessage": "ok"}})"));
  auto screen = openSection("Full Body");
  screen->isFlare = true;
  photographView(*screen, "Right side of your body");
  EXPECT_EQ(alertTitle(), "Photo successfully saved.");
  EXPECT_EQ(requestsTo("flareTask/save-flare-image").size(), 1u);
  EXPECT_TRUE(requestsTo(kSectionSavePath).empty());
}

TEST_F(SectionCaptureTest, AnUnknownSectionOpensNoSheetAndUploadsNothing) {
  auto screen = openSection("section2");
  EXPECT_TRUE(showsText("Photographs"));
  tap("Standardized close-up part 1");
  EXPECT_FALSE(driver.alert());
  tap("#nextBtn");
  EXPECT_FALSE(driver.alert());
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
}

TEST_F(SectionCaptureTest, APhotographThatCannotBeEncodedIsNotUploaded) {
  answerSave(true);
  auto screen = openSection("Full Body");
  tap("Front of your body");
  tapAlertButton("Camera");
  useCameraPhoto(*screen, unencodablePhoto());
  waitFor(0.5);
  EXPECT_EQ(alertTitle(), "This photograph could not be read. Please take it again.");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
  EXPECT_TRUE(requestsTo(kSectionSavePath).empty());
}

}  // namespace
}  // namespace photographs_test
}  // namespace app
