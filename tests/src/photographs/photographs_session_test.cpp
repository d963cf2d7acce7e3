// A participant walks the photograph task through the program's script host with the test back
// end answering: the hub, the last view of the full body taken with the app's camera, the hub
// once every section is stored and its Submit, a section review with a retake, and the head-area
// self-estimation. Each step keeps a snapshot.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/clock.h"
#include "platform/ui/hosts/application_main.h"
#include "src/base/scene_views.h"
#include "src/photographs/close_up_review_view_controller.h"
#include "src/photographs/full_body_review_view_controller.h"
#include "src/photographs/instruction_setup_details_view_controller.h"
#include "src/photographs/head_area_est_view_controller.h"
#include "tests/src/photographs/photographs_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace photographs_test {
namespace {

using platform::CGRect;
using testing::HasSubstr;
using testing::Not;

const std::string kFullBodyThreeViews = storedSection({"frontOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody"});
const std::string kEverySection =
    R"({"fullBody": )" +
    storedSection({"frontOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody", "backOfYourBody"}) +
    R"(, "upperBody": )" +
    storedSection({"frontOfYourUpperBody", "leftSideofYourUpperBody", "rightSideofYourUpperBody", "backOfUpperBody"}) +
    R"(, "lowerBody": )" +
    storedSection(
        {"frontOfYourLowerBody", "leftSideOfYourLowerBody", "rightSideOfYourLowerBody", "backOfYourLowerBody"}) +
    R"(, "headAndNeck": )" +
    storedSection({"frontOfHeadAndNeck", "leftSideOfHeadAndNeck", "rightSideOfHeadAndNeck", "backOfHeadAndNeck"}) +
    R"(, "standardizedCloseUp": )" + storedSection({"part1", "part2", "part3", "part4"}) +
    R"(, "estimation": {"rangeMaxVal": "2", "selfEstimationId": "215"}})";

// The home screen of the session: the photograph task, and the screens no other screen opens,
// each opened through the storyboard registry with the inputs it takes.
class PhotographTaskLauncher : public platform::UIViewController {
 public:
  void viewDidLoad() override {
    view()->setBackgroundColor(platform::UIColor::white());
    const std::pair<const char*, void (PhotographTaskLauncher::*)()> buttons[] = {
        {"Photograph task", &PhotographTaskLauncher::openHub},
        {"Section 1 review", &PhotographTaskLauncher::openReview},
        {"Head area estimate", &PhotographTaskLauncher::openEstimation},
        {"Close-up review", &PhotographTaskLauncher::openCloseUpReview},
        {"Instruction topic", &PhotographTaskLauncher::openInstructionTopic},
        {"Instruction pager", &PhotographTaskLauncher::openInstructionPager},
        {"Swipe camera", &PhotographTaskLauncher::openSwipeCamera}};
    double y = 120;
    for (const auto& [title, action] : buttons) {
      auto button = makeButton(CGRect{24, y, 342, 52}, title, "");
      button->setBackgroundColor(platform::UIColor(0, 160 / 255.0, 194 / 255.0, 1));
      button->addTarget(sharedAs<PhotographTaskLauncher>(), action, platform::UIControlEventTouchUpInside);
      view()->addSubview(button);
      y += 66;
    }
  }
  void openHub() {
    push(platform::UIStoryboard::named("Photograph")->instantiateViewController("PhotographViewController"));
  }
  void openReview() {
    auto review = platform::UIStoryboard::named("Photograph")
                      ->instantiateViewController<FullBodyReviewViewController>("FullBodyReviewViewController");
    review->bodyType = 0;
    review->fullBodyFrontImg = {storedPhoto("frontOfYourBody.jpg")};
    push(review);
  }
  void openEstimation() {
    auto estimation = platform::UIStoryboard::named("Photograph")
                          ->instantiateViewController<HeadAreaEstViewController>("HeadAreaEstViewController");
    auto reply = platform::JSONDecoder::decode<PhotographDataModel>(R"({"data": )" + kEverySection + "}");
    if (reply.ok()) estimation->res = reply.value().data;
    estimation->selectedPhotoGraph = "section1";
    push(estimation);
  }

  void openCloseUpReview() {
    auto review = platform::UIStoryboard::named("Photograph")
                      ->instantiateViewController<CloseUpReviewViewController>("CloseUpReviewViewController");
    push(review);
  }
  void openInstructionTopic() {
    auto topic = platform::UIStoryboard::named("PhotosView")
                     ->instantiateViewController<InstructionSetupDetailsViewController>(
                         "InstructionSetupDetailsViewController");
    topic->index = 1;
    push(topic);
  }
  void openInstructionPager() {
    push(platform::UIStoryboard::named("PhotosView")->instantiateViewController("FullnstructionSetupViewController"));
  }
  void openSwipeCamera() {
    push(platform::UIStoryboard::named("Photograph")->instantiateViewController("CustomisedCameraViewController"));
  }

 private:
  void push(std::shared_ptr<platform::UIViewController> screen) {
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
  }
};

class PhotographsSessionTest : public PhotographsScreenTest {
 protected:
  void SetUp() override {
    PhotographsScreenTest::SetUp();
    platform::Clock::install(nullptr);  // the script host waits in real time
    platform::CameraFeed::shared().useGeneratedFrame(960, 540);
    platform::UserDefaults::standard().set(std::int64_t{0}, SessionKey::cameraTimerValue);
    // Every stored photograph downloads as this picture, so the reviews show it in their tiles.
    backEnd.reply("GET", "kestrin/surveyImages/getImage",
                  testing_support::ScriptedReply(
                      200, platform::stringFromData(platform::UIImage::named("instruction_full_body")->pngData()))
                      .typed("image/png"));
  }

  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "photographs-" + step).string();
  }
  int runSession(const std::string& commands) {
    platform::UIStoryboard::registerScene("Main", "PhotographsSession", [] {
      auto navigation = platform::UINavigationController::withRoot(std::make_shared<PhotographTaskLauncher>());
      navigation->setNavigationBarHidden(true, false);
      return navigation;
    });
    platform::UIStoryboard::setInitialScene("Main", "PhotographsSession");
    platform::UIStoryboard::registerScene("Main", "HomeViewController",
                                          [] { return std::make_shared<PhotographTaskLauncher>(); });
    const auto script = (dataFolder() / "session.txt").string();
    std::ofstream(script) << commands;
    return platform::UIApplicationMain({"velm-qir", "--script", script}, nullptr,
                                       platform::HostStreams{input, output, errors});
  }
  // A review once its request has answered and the four stored photographs have arrived.
  static std::string storedPhotographsShown() {
    return "wait-for-gone Loading\nwait-for #storedPhoto1\nwait-for #storedPhoto2\nwait-for #storedPhoto3\n"
           "wait-for #storedPhoto4\n";
  }
  // The app's camera: a photograph taken and used, until the screen says it is saved.
  static std::string cameraShot(const std::string& saved = "Photo successfully saved.") {
    return "wait-for [Camera]\nalert Camera\nwait-for Take Picture\ntap Take Picture\nwait-for Use Photo\n"
           "tap Use Photo\nwait-for " + saved + "\n";
  }
};

TEST_F(PhotographsSessionTest, HubCaptureSubmissionReviewAndHeadArea) {
  answerSave(true);
  backEnd.reply("POST", "patientSelfEstimation/savePatientSelfEstimation",
                testing_support::ScriptedReply(200, R"({"data": {"selfEstimationId": 215, "rangeMaxVal": "4"}})"));
  // The hub reads the photographs once before the back view is saved; from then on the back end
  // holds every section.
  backEnd.replyInTurn("POST", "qir/surveyImage/getAllImages",
                      {photographsReply(R"({"fullBody": )" + kFullBodyThreeViews + "}"),
                       photographsReply(kEverySection)});

  const int status = runSession(
      "wait-for Photograph task\n"
      "tap Photograph task\nwait-for 4 photos where YOUR disease is the worst\nwait-for-gone Loading\n"
      "snapshot " +
      picture("1-hub") +
      "\n"
      "tap Full Body\nwait-for Back of your body\n"
      "snapshot " +
      picture("2-capture") +
      "\n"
      "tap Back of your body\n" +
      cameraShot() + "snapshot " + picture("3-saved") +
      "\n"
      "alert OK\nwait-for Front of your upper body\n"
      "snapshot " +
      picture("4-next-section") +
      "\n"
      "tap #backBtn\nwait-for Submit\n"
      "snapshot " +
      picture("5-hub-complete") +
      "\n"
      "tap Submit\nwait-for Photograph module is completed\n"
      "alert OK\nwait-for Section 1 review\n"
      "tap Section 1 review\nwait-for Section 1 Review\n" + storedPhotographsShown() +
      "snapshot " +
      picture("6-review") +
      "\n"
      "tap #fullFrontBtn\nwait-for Retake\n"
      "snapshot " +
      picture("7-photo-review") +
      "\n"
      "tap Retake\n" +
      cameraShot() + "snapshot " + picture("8-retake-saved") +
      "\n"
      "alert OK\n" + storedPhotographsShown() +
      "tap #backBtn\nwait-for Submit\n"
      "tap #backBtn\nwait-for Head area estimate\n"
      "tap Head area estimate\nwait-for #fourBtn\n"
      "snapshot " +
      picture("9-head-area") +
      "\n"
      "tap #fourBtn\n"
      "tap Next\nwait-for Data saved successfully\n"
      "snapshot " +
      picture("10-head-area-saved") +
      "\n"
      "alert OK\nwait-for Submit\n"
      "snapshot " +
      picture("11-hub-after-estimate") + "\n");
  ASSERT_EQ(status, 0) << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("1-hub")), HasSubstr("4 photos where YOUR disease is the worst"));
  EXPECT_THAT(screenAfter("snapshot " + picture("1-hub")), Not(HasSubstr("Submit")));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-capture")), HasSubstr("Back of your body"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-saved")), HasSubstr("Photo successfully saved."));
  EXPECT_THAT(screenAfter("snapshot " + picture("4-next-section")), HasSubstr("Front of your upper body"));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-hub-complete")), HasSubstr("Submit"));
  EXPECT_THAT(screenAfter("tap Submit"), HasSubstr("Photograph module is completed"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-review")), HasSubstr("Section 1 Review"));
  EXPECT_THAT(screenAfter("snapshot " + picture("7-photo-review")), HasSubstr("Retake"));
  EXPECT_THAT(screenAfter("snapshot " + picture("8-retake-saved")), HasSubstr("Photo successfully saved."));
  EXPECT_THAT(screenAfter("snapshot " + picture("10-head-area-saved")), HasSubstr("Data saved successfully"));
  // The estimate ends at the hub the participant came from, which offers Submit.
  EXPECT_THAT(screenAfter("snapshot " + picture("11-hub-after-estimate")), HasSubstr("PhotographViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("11-hub-after-estimate")), Not(HasSubstr("HeadAreaEstViewController")));

  const auto saves = requestsTo("qir/surveyImage/save-survey-image");
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0].json->at("title"), "Back of your body");
  EXPECT_EQ(saves[1].json->at("prevFileName"), "frontOfYourBody.jpg");
  const auto estimate = requestsTo("patientSelfEstimation/savePatientSelfEstimation");
  ASSERT_EQ(estimate.size(), 1u);
  EXPECT_EQ(estimate[0].json->at("rangeMaxVal"), "4");
  for (const char* step :
       {"1-hub", "3-saved", "5-hub-complete", "7-photo-review", "9-head-area", "11-hub-after-estimate"}) {
    EXPECT_TRUE(std::filesystem::exists(picture(step))) << step;
  }
  // No photograph, reply or upload body reaches the log.
  EXPECT_THAT(errors.str() + output.str(),
              Not(HasSubstr(saves[0].json->at("partImage").get<std::string>().substr(0, 40))));
}

TEST_F(PhotographsSessionTest, InstructionsCloseUpsAndTheSwipeCamera) {
  answerPhotographs(kEverySection);
  answerSave(true);
  backEnd.reply("GET", "qir/photographInstructions",
                testing_support::ScriptedReply(200, "<h2>Before you photograph</h2><ul><li>Stand in good, even light.</li>"
                                   "<li>Hold the phone an arm's length away.</li></ul>")
                    .typed("text/html"));
  const int status = runSession(
      "wait-for Photograph task\n"
      "tap Photograph task\nwait-for Photograph Instructions\n"
      "tap Photograph Instructions\nwait-for Stand in good, even light.\n"
      "snapshot " + picture("12-instructions") + "\n"
      "tap #backBtn\ntap #backBtn\nwait-for Instruction topic\n"
      "tap Instruction topic\nwait-for Full body photographs\n"
      "snapshot " + picture("13-instruction-topic") + "\n"
      "tap Next\nwait-for Keep your arms a little away from your body.\n"
      "snapshot " + picture("14-instruction-next-page") + "\n"
      "tap #backBtn\nwait-for Instruction pager\n"
      "tap Instruction pager\nwait-for Time: 2 minutes\n"
      "snapshot " + picture("15-instruction-pager") + "\n"
      "tap #backBtn\nwait-for Close-up review\n"
      "tap Close-up review\nwait-for Upper Extremity\n" + storedPhotographsShown() +
      "snapshot " + picture("16-close-up-review") + "\n"
      "tap #img2\nwait-for Retake\n"
      "tap Retake\n" + cameraShot("Close-up photograph saved successfully") +
      "snapshot " + picture("17-close-up-saved") + "\n"
      "alert OK\n" + storedPhotographsShown() +
      "tap Continue\nwait-for Do you have eczema on the right side of your scalp?\n"
      "snapshot " + picture("18-scalp-question") + "\n"
      "tap No\ntap Next\nwait-for left side of your scalp\n"
      "tap No\ntap Next\nwait-for handprints\n"
      "snapshot " + picture("19-after-scalp") + "\n"
      "tap #backBtn\ntap #backBtn\nwait-for Swipe camera\n"
      "tap Swipe camera\nwait-for CustomisedCameraViewController\n"
      "snapshot " + picture("20-swipe-camera") + "\n");
  ASSERT_EQ(status, 0) << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("12-instructions")), HasSubstr("Photograph Instructions"));
  EXPECT_THAT(screenAfter("snapshot " + picture("12-instructions")), HasSubstr("Hold the phone an arm's length away."));
  EXPECT_THAT(screenAfter("snapshot " + picture("12-instructions")), Not(HasSubstr("Getting ready")))
      << "the topics stay hidden behind the page";
  EXPECT_THAT(screenAfter("snapshot " + picture("13-instruction-topic")), HasSubstr("Full body photographs"));
  EXPECT_THAT(screenAfter("snapshot " + picture("14-instruction-next-page")),
              HasSubstr("Keep your arms a little away from your body."));
  EXPECT_THAT(screenAfter("snapshot " + picture("15-instruction-pager")), HasSubstr("Time: 2 minutes"));
  EXPECT_THAT(screenAfter("snapshot " + picture("16-close-up-review")), HasSubstr("Upper Extremity"));
  EXPECT_THAT(screenAfter("snapshot " + picture("17-close-up-saved")),
              HasSubstr("Close-up photograph saved successfully"));
  EXPECT_THAT(screenAfter("snapshot " + picture("18-scalp-question")),
              HasSubstr("Do you have eczema on the right side of your scalp?"));
  EXPECT_THAT(screenAfter("snapshot " + picture("19-after-scalp")), HasSubstr("handprints"));
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey(SessionKey::optionalLeftSide), "NA");
  const auto saves = requestsTo("qir/surveyImage/save-survey-image");
  ASSERT_EQ(saves.size(), 1u);
  // Retaken under its own view, in the file's place.
  EXPECT_EQ(saves[0].json->at("title"), "Standardized close-up part 2");
  EXPECT_EQ(saves[0].json->at("prevFileName"), "part2.jpg");
}

}  // namespace
}  // namespace photographs_test
}  // namespace app
