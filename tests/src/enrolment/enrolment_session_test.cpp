// A participant walks the enrolment through the program's script host, with the test back end
// answering: the access code, the study list, the welcome page, the screening to its outcome,
// one screening photograph from the camera and one from the library, the approval wait, and a
// consent signed on the pad. Each step's screen is kept as a picture.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/clock.h"
#include "platform/media/camera_feed.h"
#include "platform/media/capture_device.h"
#include "platform/media/image_picker_controller.h"
#include "platform/ui/hosts/application_main.h"
#include "src/shell/app_scenes.h"
#include "tests/src/enrolment/enrolment_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::ScriptedReply;

// Plays enrolment as whole sessions. Each test first lines up the back end's replies, then hands a
// list of commands to the program, which runs them to the end and returns its exit status. Only
// then are the printed screens, the pictures, the stored defaults and the received requests
// checked. A screen is looked up by the text of the command that led to it, so a check must repeat
// the script's command exactly. The camera, its feed and the defaults are shared by the whole
// process, which is why set-up and tear-down both put the camera back.
class EnrolmentSessionTest : public EnrolmentScreenTest {
 protected:
  // The base set-up goes first, so the clock, camera and defaults chosen here stand over whatever
  // it leaves.
  void SetUp() override {
    EnrolmentScreenTest::SetUp();
    platform::Clock::install(nullptr);  // the script host waits in real time
    platform::AVCaptureDevice::reset();
    platform::UIImagePickerController::resetSources();
    platform::CameraFeed::shared().reset();
    // A generated picture stands in for a real camera, so that Take Picture has something to
    // capture on a machine without one.
    platform::CameraFeed::shared().useGeneratedFrame(480, 640);
    platform::UserDefaults::standard().set(0, SessionKey::cameraTimerValue);
  }
  // The camera state is cleared before the base tear-down; otherwise the generated frame would
  // still be in the shared feed for the next test in this process.
  void TearDown() override {
    platform::CameraFeed::shared().reset();
    platform::AVCaptureDevice::reset();
    EnrolmentScreenTest::TearDown();
  }
  // Called once while the script is built and again in the checks, so the same step must give the
  // same path each time. The step "2-study-list", for example, is passed on as
  // "enrolment-2-study-list" within the test's data folder.
  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "enrolment-" + step).string();
  }
  // Starts the program on a navigation stack whose root is the scene, its bar hidden as the app
  // keeps it, and runs the commands.
  int runOn(const std::string& identifier, const std::string& commands) {
    // The app's own tab bar and home where enrolment ends, not doubles; the photographs review
    // stays stood in for.
    registerAppScenes();
    // Registered after the app's own scenes, so the double is the last one given for this name.
    // The factory stores what it makes in the fixture's review member through this, so it must not
    // be called once the fixture is gone.
    platform::UIStoryboard::registerScene("Settings", "ProfilePhotosViewController",
                                          [this] { return review = std::make_shared<ProfilePhotosDouble>(); });
    platform::UserDefaults::standard().set(true, SessionKey::appleHealth);
    // An empty task list with no progress, ready for a session that goes on to the tab bar and
    // home.
    backEnd.reply("GET", "qir/patient/task-list",
                  testing_support::ScriptedReply(200, R"({"data":{"list":[],"totalProgress":0,"medicalHistoryDone":true}})"));
    // The identifier is captured by value because the registration outlives this call; a reference
    // would be left dangling. It must name a scene of the "Main" storyboard, since the factory
    // looks it up there.
    platform::UIStoryboard::registerScene("Main", "EnrolmentSession", [identifier] {
      auto stack = platform::UINavigationController::withRoot(
          platform::UIStoryboard::named("Main")->instantiateViewController(identifier));
      stack->setNavigationBarHidden(true, false);
      return stack;
    });
    // Has to come before the program starts, since this choice is what puts the stack above on
    // screen first.
    platform::UIStoryboard::setInitialScene("Main", "EnrolmentSession");
    const auto script = (dataFolder() / "session.txt").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
    // stream would still be open, perhaps with commands unwritten, when the program reads the file
    // below.
    std::ofstream(script) << commands;
    // Returns once the session is over, with the program's status. The fixture's own streams are
    // handed in so that the checks can read the output afterwards.
    return platform::UIApplicationMain({"velm-qir", "--script", script}, nullptr,
                                       platform::HostStreams{input, output, errors});
  }
  // Sends the image quality check to the same test server, under "quality/" instead of "/api/",
  // and has it pass. Call it before the session starts, as the photographs are taken within it.
  void answerQuality() {
    AppConfig::shared().imageQualityServiceURL = backEnd.server.baseURL() + "quality/";
    AppConfig::shared().imageQualityUserId = "12345678";
    AppConfig::shared().imageQualitySecret = "abcdefghijklmnopqrstuvwxyz012345";
    // Registered on the server itself with the full path, because this one lies outside the
    // "/api/" prefix that the back end's other requests carry.
    backEnd.server.reply(
        "POST", "/quality/1.0/check.json",
        ScriptedReply(200, R"({"status":"success","quality":{"score":0.9},"sharpness":0.9,"brightness":0.9})"));
  }
  // Compares the whole path after adding "/api/", so "images/save-part-image" counts only
  // "/api/images/save-part-image". The method is not compared: a GET and a POST to one path are
  // counted together.
  std::size_t requestsTo(const std::string& path) const {
    const auto requests = backEnd.requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(),
                                                  [&](const auto& request) { return request.path == "/api/" + path; }));
  }
};

// Uses the inherited runProgram, so none of the scenes and replies that runOn sets up are in place
// here.
TEST_F(EnrolmentSessionTest, TheAccessCodeOpensSignIn) {
  // One command a line: each needs its own newline, or it would run into the next. A failed script
  // stops the test here, with both streams printed, since the checks below would have no screens
  // to read.
  ASSERT_EQ(runProgram("type #securityKeyTextField KTW5813\n"
                       "snapshot " +
                       picture("1-access-code") +
                       "\n"
                       "tap #submitBtn\n"),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter("snapshot " + picture("1-access-code")), HasSubstr("Enter the study access code"));
  // The screen after the tap must no longer name the access code's controller, which shows that
  // the code was accepted and the program moved on.
  EXPECT_THAT(screenAfter("tap #submitBtn"), Not(HasSubstr("VelmSecurityKeyViewController")));
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(SessionKey::isVelmPasscodeValid));
  EXPECT_TRUE(std::filesystem::exists(picture("1-access-code")));
}

// Follows one participant from the list to the wait in a single run, so each stage depends on the
// one before it. The checks come after the run and look at the screens first, then at what the
// server received.
TEST_F(EnrolmentSessionTest, FromTheStudyListThroughScreeningAndOnePhotographToTheWait) {
  // Two studies in different states. The Eczema Study is the one marked as default, and it is the
  // one the welcome page names after Continue.
  backEnd.reply("GET", "study/fetchStudies", ScriptedReply(200, R"({"data":[
      {"userImageCount":0,"study":{"default":true,"description":"For adults living with atopic dermatitis.","title":"Eczema Study","enabled":true,"studyStatus":"0"}},
      {"userImageCount":2,"study":{"default":false,"description":"Screened earlier; the team is reviewing.","title":"Flare Study","enabled":true,"studyStatus":"3"}}]})"));
  // The parts the server holds, read again after each save.
  const auto bodyParts = [](int held) {
    // The count is spliced in as a bare number, so 1 gives "totalCount":1, while the list of parts
    // stays the same.
    return ScriptedReply(200, R"({"data":{"totalCount":)" + std::to_string(held) + R"(,"list":[
      {"id":11,"name":"Head and neck","type":"FRONT"},{"id":12,"name":"Arms","type":"FRONT"},
      {"id":15,"name":"Back","type":"BACK"}]}})");
  };
  // Given out in order: 0 when the list opens, 1 after the camera's photograph, 2 after the
  // library's. These counts bring up the prompts for a second and a third photo that the script
  // waits for. The last stays at 2 because a count of 3 hands over to the wait by itself, leaving
  // no DONE to tap.
  backEnd.replyInTurn("GET", "images/get-body-parts/1", {bodyParts(0), bodyParts(1), bodyParts(2)});
  backEnd.reply("POST", "images/save-part-image",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Photo saved"}})"));
  answerQuality();
  // The screening's steps, one a request.
  backEnd.replyInTurn(
      "POST", "answers/save",
      {ScriptedReply(200, R"({"data":{"screeningQuestions":{"description":"Have you been diagnosed with eczema?","questionType":"DICHOTOMOUS","indexValue":1},
          "choices":[{"id":1,"choice":"Yes"},{"id":2,"choice":"No"}],"totalQuestions":2}})"),
       ScriptedReply(200, R"({"data":{"screeningQuestions":{"description":"Where is your skin affected?","questionType":"CHECKBOX","indexValue":2},
          "choices":[{"id":3,"choice":"Hands"},{"id":4,"choice":"Face"},{"id":5,"choice":"None of these"}],
          "totalQuestions":2,"isLastQuestion":true}})"),
       ScriptedReply(200, R"({"data":{"isLastQuestion":true}})")});
  // The wait-for commands hold the script until a reply has reached the screen; without them a tap
  // could come before its target is there. The two photographs take different routes: Arms goes
  // through Camera, with Take Picture and Use Photo, while Head and neck goes through Gallery and
  // is chosen by one tap in the grid.
  const int status = runOn("ListOfStudiesViewController",
                           "wait-for Eczema Study\n"
                           "snapshot " +
                               picture("2-study-list") +
                               "\n"
                               "tap Continue\n"
                               "snapshot " +
                               picture("3-welcome") +
                               "\n"
                               "tap Proceed\n"
                               "wait-for Have you been diagnosed with eczema?\n"
                               "tap Yes\n"
                               "snapshot " +
                               picture("4-question-1") +
                               "\n"
                               "tap Next\n"
                               "wait-for \"Question 2 of 2\"\n"
                               "tap Hands\n"
                               "tap Face\n"
                               "snapshot " +
                               picture("5-question-2") +
                               "\n"
                               "tap Submit\n"
                               "wait-for We will review your answers\n"
                               "snapshot " +
                               picture("6-outcome") +
                               "\n"
                               "tap #yesBtn\n"
                               "snapshot " +
                               picture("7-instructions") +
                               "\n"
                               "tap Continue\n"
                               "wait-for Head and neck\n"
                               "snapshot " +
                               picture("8-body-parts") +
                               "\n"
                               "tap Arms\n"
                               "alert Camera\n"
                               "wait-for Take Picture\n"
                               "tap Take Picture\n"
                               "wait-for Use Photo\n"
                               "tap Use Photo\n"
                               "wait-for Please choose your second photo\n"
                               "snapshot " +
                               picture("9-photo-saved") +
                               "\n"
                               "tap Head and neck\n"
                               "alert Gallery\n"
                               "wait-for #photoLibraryGrid\n"
                               "snapshot " +
                               picture("9a-library") +
                               "\n"
                               "tap #libraryPhoto3\n"
                               "wait-for Please choose your third photo\n"
                               "tap DONE\n"
                               "snapshot " +
                               picture("10-waiting") + "\n");
  ASSERT_EQ(status, 0) << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("2-study-list")), HasSubstr("Eczema Study"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-study-list")), HasSubstr("Approved"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-welcome")), HasSubstr("Welcome to the Eczema Study"));
  EXPECT_THAT(screenAfter("snapshot " + picture("4-question-1")), HasSubstr("1. Have you been diagnosed with eczema?"));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-question-2")), HasSubstr("Question 2 of 2"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-outcome")), HasSubstr("We will review your answers"));
  EXPECT_THAT(screenAfter("snapshot " + picture("7-instructions")), HasSubstr("Photo Submission"));
  EXPECT_THAT(screenAfter("snapshot " + picture("8-body-parts")), HasSubstr("Head and neck"));
  EXPECT_THAT(screenAfter("snapshot " + picture("9-photo-saved")),
              HasSubstr("Please choose your second photo from the following choices:"));
  EXPECT_THAT(screenAfter("snapshot " + picture("10-waiting")), HasSubstr("We will review your answers and photos."));

  const auto requests = backEnd.requests();
  std::vector<nlohmann::json> answers;
  for (const auto& request : requests) {
    // Requests without a JSON body are passed over, so that the optional is never read while
    // empty.
    if (request.path == "/api/answers/save" && request.json) answers.push_back(*request.json);
  }
  // Three for two questions: the first request fetches question 1, and the other two each carry an
  // answer. The count must hold before the entries are read by index.
  ASSERT_EQ(answers.size(), 3u);
  // The choice's id is sent, not its wording: "Yes" has id 1.
  EXPECT_EQ(answers[1]["answer"], "1");
  // Several ticks go as one string of ids joined by commas: Hands is 3 and Face is 4, giving
  // "3,4".
  EXPECT_EQ(answers[2]["answer"], "3,4");
  EXPECT_EQ(answers[2]["forward"], "TRUE");
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey(SessionKey::studySelected), "1");
  EXPECT_EQ(requestsTo("images/save-part-image"), 2u) << "one from the camera, one from the library";
  EXPECT_EQ(requestsTo("patient/getPatientStudyStatus"), 0u) << "the handed-in text needs no request";
  // A sample of the pictures, from the list to the wait; the step is printed when its file is
  // missing.
  for (const char* step : {"2-study-list", "6-outcome", "8-body-parts", "10-waiting"}) {
    EXPECT_TRUE(std::filesystem::exists(picture(step))) << step;
  }
}

// Starts directly on the waiting screen, with no text handed in, so the status has to be asked
// for. The reply ENROLLED is what brings up the congratulations and the way on to the consent.
TEST_F(EnrolmentSessionTest, AnEnrolledParticipantReadsTheDescriptionAndSignsTheConsent) {
  backEnd.reply("GET", "patient/getPatientStudyStatus", ScriptedReply(200, R"({"data":{"status":"ENROLLED"}})"));
  // The script waits for "atopic dermatitis", words found in this content, so it goes on only when
  // the form has been read and shown.
  backEnd.reply("GET", "consent/getConsentForm", ScriptedReply(200, R"({"data":{"consentType":"ADULT_CONSENT",
      "content":"<h2>The Eczema Study</h2><p>You are asked to take part in a study of <b>atopic dermatitis</b>. You will answer short questionnaires and photograph your skin for twelve weeks.</p><p>Taking part is voluntary; you may leave the study at any time.</p>"}})"));
  backEnd.reply("POST", "consent/saveUserConsent",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Consent saved"}})"));
  // Submit is tapped twice on the consent. The first tap, with the pad empty, brings up the alert
  // that picture 13 records; the alert must be closed before the signature is drawn, and only the
  // second tap saves.
  ASSERT_EQ(runOn("WaitingViewController",
                  "wait-for Congratulations\n"
                  "snapshot " +
                      picture("11-enrolled") +
                      "\n"
                      "tap Continue\n"
                      "wait-for atopic dermatitis\n"
                      "snapshot " +
                      picture("12-description") +
                      "\n"
                      "tap Next\n"
                      "tap Submit\n"
                      "snapshot " +
                      picture("13-consent-unsigned") +
                      "\n"
                      "alert OK\n"
                      "draw #signatureView\n"
                      "snapshot " +
                      picture("14-consent-signed") +
                      "\n"
                      "tap Submit\n"
                      "wait-for TabBarController\n"
                      "snapshot " +
                      picture("15-consent-saved") + "\n"),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("11-enrolled")), HasSubstr("Congratulations"));
  EXPECT_THAT(screenAfter("snapshot " + picture("12-description")), HasSubstr("atopic dermatitis"));
  // The picture was taken while the alert was still open, so its message is part of this screen's
  // text.
  EXPECT_THAT(screenAfter("snapshot " + picture("13-consent-unsigned")),
              HasSubstr("Signature is mandatory for the submission of consent"));
  EXPECT_THAT(screenAfter("snapshot " + picture("14-consent-signed")),
              HasSubstr("Participant's Signature for Consent"));
  EXPECT_THAT(screenAfter("snapshot " + picture("15-consent-saved")), HasSubstr("TabBarController"));
  // Exactly one save shows that the unsigned attempt sent nothing. It also guarantees that the
  // search below finds a request, so its result can be dereferenced.
  ASSERT_EQ(requestsTo("consent/saveUserConsent"), 1u);
  const auto requests = backEnd.requests();
  const auto save = std::find_if(requests.begin(), requests.end(),
                                 [](const auto& request) { return request.path == "/api/consent/saveUserConsent"; });
  // Reading with at() throws when the field is absent, so a body without the name fails the test.
  EXPECT_EQ(save->json->at("patientName"), "Alex Adult");
  // Only the presence of a signature is checked; the drawn strokes are not compared.
  EXPECT_FALSE(save->json->at("patientSignature").get<std::string>().empty());
  EXPECT_TRUE(std::filesystem::exists(picture("14-consent-signed")));
}

}  // namespace
}  // namespace app
