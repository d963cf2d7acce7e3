// A participant walks the app's roads through the program's script host with the real screens and
// the test back end answering: a new participant from a fresh install through sign-in, the
// passcode and the whole enrolment to the tabs, and a signed-in participant through every tab and
// every entry point the tabs and menus offer. Each screen is kept as a picture.
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/cloud/auth.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/camera_feed.h"
#include "platform/media/capture_device.h"
#include "platform/media/image_picker_controller.h"
#include "platform/security/keychain.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/app_config.h"
#include "src/base/encryption.h"
#include "src/base/key_window.h"
#include "src/shell/scene_delegate.h"
#include "src/base/session_store.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using platform::UserDefaults;
using testing::HasSubstr;
using testing_support::ScriptedReply;

class ParticipantRoadsSessionTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerAppScenes();  // the real screens in place of the shell tests' doubles
    platform::Clock::install(nullptr);  // the script host waits in real time
    platform::AVCaptureDevice::reset();
    platform::UIImagePickerController::resetSources();
    platform::CameraFeed::shared().reset();
    platform::CameraFeed::shared().useGeneratedFrame(480, 640);
    UserDefaults::standard().set(0, SessionKey::cameraTimerValue);
  }
  void TearDown() override {
    platform::CameraFeed::shared().reset();
    platform::AVCaptureDevice::reset();
    ScreenTest::TearDown();
  }
  std::string picture(const std::string& step) const {
    return testing_support::snapshotPath(dataFolder(), "roads-" + step).string();
  }
  std::string snapshot(const std::string& step) const { return "snapshot " + picture(step) + "\n"; }
  std::size_t requestsCountTo(const std::string& path) const { return requestsTo(path).size(); }
  void expectPictures(std::initializer_list<const char*> steps) const {
    for (const char* step : steps) EXPECT_TRUE(std::filesystem::exists(picture(step))) << step;
  }
};

// The screening's questions in the order the participant meets them: the first on opening, the
// second after its answer, then the screening's end.
void scriptScreening(testing_support::AppBackEnd& backEnd) {
  backEnd.replyInTurn("POST", "answers/save", {
      ScriptedReply(200, R"({"data":{"screeningQuestions":{"description":"Have you been diagnosed with eczema?","questionType":"DICHOTOMOUS","indexValue":1},
          "choices":[{"id":1,"choice":"Yes"},{"id":2,"choice":"No"}],"totalQuestions":2}})"),
      ScriptedReply(200, R"({"data":{"screeningQuestions":{"description":"Where is your skin affected?","questionType":"CHECKBOX","indexValue":2},
          "choices":[{"id":3,"choice":"Hands"},{"id":4,"choice":"Face"}],"totalQuestions":2,"isLastQuestion":true}})"),
      ScriptedReply(200, R"({"data":{"isLastQuestion":true}})")});
}

// The study list with the one study in `status`; a screened participant has sent a photograph.
std::string studyWith(const std::string& status) {
  return std::string(R"({"data":[{"userImageCount":)") + (status == "0" ? "0" : "1") +
         R"(,"study":{"default":true,"description":"For adults living with atopic dermatitis.",)"
         R"("title":"Eczema Study","enabled":true,"studyStatus":")" +
         status + R"("}}]})";
}

TEST_F(ParticipantRoadsSessionTest, ANewParticipantGoesFromAFreshInstallThroughEnrolmentToTheTabs) {
  backEnd.reply("POST", "qir/authenticate",
                ScriptedReply(200, R"({"data":{"authToken":"tok","firstName":"alex","lastName":"adult",
                    "status":"NEW","dateOfBirth":"02/28/1990","email":"alex@example.org",
                    "phoneNumber":"5551234567","tasksCreated":false}})"));
  backEnd.reply("POST", "otp/sendOtp", ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Sent"}})"));
  backEnd.reply("POST", "otp/verifyOtp", ScriptedReply(200, R"({"data":{"authToken":"verified"}})"));
  backEnd.reply("POST", "qir/patient/saveUserTasks", ScriptedReply(200, R"({"data":{"isSuccess":true}})"));
  backEnd.reply("GET", "study/fetchStudies", ScriptedReply(200, studyWith("0")));
  // The parts the server holds, read again after each save.
  const auto bodyParts = [](int held) {
    return ScriptedReply(200, R"({"data":{"totalCount":)" + std::to_string(held) + R"(,"list":[
      {"id":11,"name":"Head and neck","type":"FRONT"},{"id":12,"name":"Arms","type":"FRONT"}]}})");
  };
  backEnd.replyInTurn("GET", "images/get-body-parts/1", {bodyParts(0), bodyParts(1)});
  backEnd.reply("POST", "images/save-part-image",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Photo saved"}})"));
  scriptScreening(backEnd);

  // First run: a fresh install, from the access code to the approval wait.
  ASSERT_EQ(runProgram("type #securityKeyTextField KTW5813\n"
                       "tap #submitBtn\nwait-for #emailAddressTextField\n" +
                       snapshot("a01-sign-in") +
                       "type #emailAddressTextField alex@example.org\n"
                       "type #passwordTextField Secret#12\n"
                       "tap #logInButton\nwait-for Email code to\n"
                       "tap Email code to\nwait-for #continueButton\n"
                       "tap #continueButton\n"
                       "type #otpTextField1 1234\n"
                       "tap #submitButton\nwait-for Enable personal passcode\n" +
                       snapshot("a02-passcode") +
                       "type #passcodeTextField1 2580\n"
                       "type #confirmPassTextField1 2580\n"
                       "tap #setButton\nwait-for Eczema Study\nwait-for-gone Loading\n" +
                       snapshot("a03-study-list") +
                       "tap Continue\n"
                       "tap Proceed\nwait-for Have you been diagnosed with eczema?\nwait-for-gone Loading\n"
                       "tap Yes\ntap Next\nwait-for Where is your skin affected?\nwait-for-gone Loading\n"
                       "tap Hands\ntap Face\ntap Submit\nwait-for We will review your answers\n" +
                       snapshot("a04-outcome") +
                       "tap #yesBtn\n"
                       "tap Continue\nwait-for Head and neck\nwait-for-gone Loading\n" +
                       snapshot("a05-screening-photographs") +
                       "tap Arms\nalert Camera\nwait-for Take Picture\n"
                       "tap Take Picture\nwait-for Use Photo\n"
                       "tap Use Photo\nwait-for your second photo\nwait-for-gone Loading\n"
                       "tap DONE\n" +
                       snapshot("a06-approval-wait")),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter(snapshot("a01-sign-in")), HasSubstr("LoginViewController"));
  EXPECT_THAT(screenAfter(snapshot("a02-passcode")), HasSubstr("Enable personal passcode"));
  EXPECT_THAT(screenAfter(snapshot("a03-study-list")), HasSubstr("Eczema Study"));
  EXPECT_THAT(screenAfter(snapshot("a04-outcome")), HasSubstr("We will review your answers"));
  EXPECT_THAT(screenAfter(snapshot("a05-screening-photographs")), HasSubstr("Head and neck"));
  EXPECT_THAT(screenAfter(snapshot("a06-approval-wait")), HasSubstr("WaitingViewController"));
  EXPECT_FALSE(isEnrolmentFinished());
  EXPECT_EQ(requestsCountTo("images/save-part-image"), 1u);

  // Second run, after the team approved: the lock, then the study list again, the wait, the
  // description and the consent, and the tabs.
  output.str("");
  backEnd.reply("GET", "study/fetchStudies", ScriptedReply(200, studyWith("3")));
  backEnd.reply("GET", "patient/getPatientStudyStatus", ScriptedReply(200, R"({"data":{"status":"ENROLLED"}})"));
  backEnd.reply("GET", "consent/getConsentForm", ScriptedReply(200, R"({"data":{"consentType":"ADULT_CONSENT",
      "content":"<h2>The Eczema Study</h2><p>You are asked to take part in a study of atopic dermatitis.</p>"}})"));
  backEnd.reply("POST", "consent/saveUserConsent",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Consent saved"}})"));
  backEnd.reply("GET", "qir/patient/task-list",
                ScriptedReply(200, R"({"data":{"list":[],"totalProgress":0,"medicalHistoryDone":true}})"));
  UserDefaults::standard().set(true, SessionKey::appleHealth);
  // The lock covers the study list under it: a tap through it reaches nothing.
  EXPECT_EQ(runProgram("wait-for Enter personal passcode\nsettle\ntap Approved\n"), 1);
  EXPECT_THAT(errors.str(), HasSubstr(":3: tap Approved: No visible view showing \"Approved\""));
  EXPECT_THAT(screenAfter("settle"), testing::Not(HasSubstr("ListOfStudiesViewController")));
  output.str("");
  errors.str("");
  ASSERT_EQ(runProgram(snapshot("a07-lock") +
                       "type #passcodeTextField1 2580\n"
                       "tap #submitBtn\nwait-for Approved\nwait-for-gone Loading\n" +
                       snapshot("a08-study-list-again") +
                       "tap Approved\nwait-for Congratulations\n" +
                       snapshot("a09-enrolled") +
                       "tap Continue\nwait-for atopic dermatitis\nwait-for-gone Loading\n" +
                       snapshot("a10-description") +
                       "tap Next\nwait-for #signatureView\nwait-for-gone Loading\n"
                       "draw #signatureView\n" +
                       snapshot("a11-consent-signed") +
                       "tap Submit\nwait-for TabBarController\nwait-for-gone Loading\n" +
                       snapshot("a12-tabs")),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter(snapshot("a07-lock")), HasSubstr("Enter personal passcode"));
  EXPECT_THAT(screenAfter(snapshot("a08-study-list-again")), HasSubstr("ListOfStudiesViewController"));
  EXPECT_THAT(screenAfter(snapshot("a09-enrolled")), HasSubstr("Congratulations"));
  EXPECT_THAT(screenAfter(snapshot("a10-description")), HasSubstr("atopic dermatitis"));
  EXPECT_THAT(screenAfter(snapshot("a12-tabs")), HasSubstr("TabBarController"));
  EXPECT_TRUE(isEnrolmentFinished());
  EXPECT_EQ(requestsCountTo("consent/saveUserConsent"), 1u);
  expectPictures({"a01-sign-in", "a03-study-list", "a05-screening-photographs", "a06-approval-wait", "a11-consent-signed",
                  "a12-tabs"});
}

// A signed-in, enrolled participant: the lock, then every tab and the rows and buttons that lead
// from them to the screens of their data.
TEST_F(ParticipantRoadsSessionTest, ASignedInParticipantOpensEveryEntryPoint) {
  UserDefaults::standard().set(true, SessionKey::loggedIn);
  UserDefaults::standard().set(true, SessionKey::isVelmPasscodeValid);
  UserDefaults::standard().set(true, SessionKey::appleHealth);
  UserDefaults::standard().set(std::string("Alex Adult"), SessionKey::userName);
  UserDefaults::standard().set(std::string("2"), SessionKey::studySelected);
  UserDefaults::standard().set(std::int64_t{7}, SessionKey::userId);
  markEnrolmentFinished();
  SessionStore::setAccessToken("token-1");
  platform::Keychain::standard().set(Encryption::shared().encrypt("2580"), KeychainItem::appPasscode);
  backEnd.reply("GET", "qir/patient/task-list",
                ScriptedReply(200, R"({"data":{"list":[
                    {"taskId":22,"taskName":"Itch Survey","taskStatus":"current","taskType":"survey"}],
                    "totalProgress":20,"medicalHistoryDone":true}})"));
  backEnd.reply("GET", "appointment/getAppointmentsAndTasks/studyId=2", ScriptedReply(200, R"({"data":[]})"));
  backEnd.reply("GET", "patientLabTests/getPatientLabTests", ScriptedReply(200, R"({"data":[]})"));
  backEnd.reply("GET", "admin/getActiveStudyTeam", ScriptedReply(200, R"({"data":[]})"));
  platform::Auth::auth().registerCustomToken("chat-token-7", {"u7", std::nullopt});
  backEnd.reply("GET", "chat/getChatToken", ScriptedReply(200, R"({"data":{"chatToken":"chat-token-7"}})"));

  backEnd.reply("POST", "study/reviewStudy", ScriptedReply(200, R"({"data":[
      {"question":"How long have you had eczema?","answer":"Since childhood"},{"studyImages":[]}]})"));
  backEnd.reply("GET", "adverseEventAnswers/getPatientAdverseEvents", ScriptedReply(200, R"({"data":[
      {"adverseEventId":31,"createdDate":1708560000000,"description":"Rash on both arms","isResolved":"ongoing"}]})"));
  backEnd.reply("POST", "AdverseEventFollowUp/save", ScriptedReply(200, R"({"data":{"eventFollowUpQuestions":{
      "questionType":"DICHOTOMOUS","indexValue":1,"description":"Is the rash still there?"},"totalQuestions":1,
      "adverseEventId":31,"choices":[{"choice":"Yes"},{"choice":"No"}]}})"));
  const std::string section = R"([{"filename":["stored.jpg"]}])";
  backEnd.reply("POST", "qir/surveyImage/getAllImages",
                ScriptedReply(200, R"({"data":{"fullBody":{"frontOfYourBody":)" + section + R"(,"leftSideOfYourBody":)" +
                                       section + R"(,"rightSideOfYourBody":)" + section + R"(,"backOfYourBody":)" +
                                       section + "}}}"));
  const std::string unlock = "type #passcodeTextField1 2580\ntap #submitBtn\nwait-for-gone Enter personal passcode\n";

  // Every tab, and what each tab's own rows and buttons open.
  ASSERT_EQ(runProgram(unlock + "wait-for Itch Survey\nwait-for-gone Loading\n" + snapshot("b01-home") +
                       "tap #flareHomeBtn\nwait-for FlaresHomeViewController\nwait-for-gone Loading\n" + snapshot("b02-flare-home") +
                       "tap Data\nwait-for Lab Results\n" + snapshot("b03-data") +
                       "tap Lab Results\nwait-for LabDataListViewController\nwait-for-gone Loading\n" + snapshot("b04-lab-results") +
                       "tap Chat\nwait-for ChatViewController\nwait-for-gone Loading\n" + snapshot("b05-chat") +
                       "tap Calendar\nwait-for CalendarViewController\nwait-for-gone Loading\n" + snapshot("b06-calendar") +
                       "tap Body Map\nwait-for CameraViewController\n" + snapshot("b08-affected-area-intro") +
                       "tap #nextBtnOutlt\nwait-for SelectAffectedAreaViewController\nwait-for-gone Loading\n" + snapshot("b09-body-map")),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter(snapshot("b01-home")), HasSubstr("HomeViewController"));
  EXPECT_THAT(screenAfter(snapshot("b02-flare-home")), HasSubstr("FlaresHomeViewController"));
  EXPECT_THAT(screenAfter(snapshot("b03-data")), HasSubstr("Lab Results"));
  EXPECT_THAT(screenAfter(snapshot("b04-lab-results")), HasSubstr("LabDataListViewController"));
  EXPECT_THAT(screenAfter(snapshot("b05-chat")), HasSubstr("ChatViewController"));
  EXPECT_THAT(screenAfter(snapshot("b06-calendar")), HasSubstr("CalendarViewController"));
  EXPECT_THAT(screenAfter(snapshot("b08-affected-area-intro")), HasSubstr("CameraViewController"));
  EXPECT_THAT(screenAfter(snapshot("b09-body-map")), HasSubstr("SelectAffectedAreaViewController"));

  // The survey list, then through the side menu the screening answers and their photographs.
  output.str("");
  ASSERT_EQ(runProgram(unlock + "tap Calendar\nwait-for #addEventBtn\nwait-for-gone Loading\ntap #addEventBtn\nwait-for AppointmentsViewController\n" + snapshot("b07-new-appointment") +
                       "tap #backBtn\ntap Home\n" +
                       "tap #allSurveysBtn\nwait-for EczemaSurveysViewController\nwait-for-gone Loading\n" + snapshot("b10-survey-list") +
                       "tap #sideMenuBtn\nwait-for Settings\ntap Settings\nwait-for Screening Answers\n" +
                       "tap Screening Answers\nwait-for Since childhood\n" +
                       snapshot("b11-screening-answers") + "tap PHOTOS\nwait-for ProfilePhotosViewController\nwait-for-gone Loading\n" +
                       snapshot("b12-screening-photographs")),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter(snapshot("b07-new-appointment")), HasSubstr("AppointmentsViewController"));
  EXPECT_THAT(screenAfter(snapshot("b10-survey-list")), HasSubstr("EczemaSurveysViewController"));
  EXPECT_THAT(screenAfter(snapshot("b11-screening-answers")), HasSubstr("Since childhood"));
  EXPECT_THAT(screenAfter(snapshot("b12-screening-photographs")), HasSubstr("ProfilePhotosViewController"));

  // An ongoing adverse event: its follow-up, its form and the form's editing mode.
  output.str("");
  ASSERT_EQ(runProgram(unlock + "tap #sideMenuBtn\nwait-for Adverse Events\ntap Adverse Events\nwait-for Follow up\nwait-for-gone Loading\n" + snapshot("b13-adverse-events") +
                       "tap #viewBtn\nwait-for View Ongoing Adverse Event Details\n" + snapshot("b14-adverse-event-form") +
                       "tap #editButton\nwait-for Edit Adverse Event Details\n" + snapshot("b15-adverse-event-editing") +
                       "tap #backBtn\ntap #backBtn\nwait-for #followUpBtn\n" + "tap #followUpBtn\nwait-for Is the rash still there?\n" +
                       snapshot("b16-adverse-event-follow-up")),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter(snapshot("b13-adverse-events")), HasSubstr("Follow up"));
  EXPECT_THAT(screenAfter(snapshot("b14-adverse-event-form")), HasSubstr("View Ongoing Adverse Event Details"));
  EXPECT_THAT(screenAfter(snapshot("b15-adverse-event-editing")), HasSubstr("Edit Adverse Event Details"));
  EXPECT_THAT(screenAfter(snapshot("b16-adverse-event-follow-up")), HasSubstr("AddSideEffectViewController"));

  // The photograph hub: a completed section's review, and the instructions, whose topics stay
  // hidden behind the page.
  output.str("");
  backEnd.reply("GET", "qir/patient/task-list",
                ScriptedReply(200, R"({"data":{"list":[
                    {"taskId":23,"taskName":"Photographs","taskStatus":"current","taskType":"photograph"}],
                    "totalProgress":20,"medicalHistoryDone":true}})"));
  ASSERT_EQ(runProgram(unlock + "wait-for Photographs\nwait-for-gone Loading\ntap Photographs\nwait-for Full Body\nwait-for-gone Loading\n" + snapshot("b17-photograph-hub") +
                       "tap Full Body\nwait-for Section 1 Review\n" + snapshot("b18-section-review") +
                       "tap #backBtn\nwait-for #instructBtn\n" + "tap #instructBtn\nwait-for InstructionSetupViewController\n" +
                       snapshot("b19-instructions")),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter(snapshot("b17-photograph-hub")), HasSubstr("PhotographViewController"));
  EXPECT_THAT(screenAfter(snapshot("b18-section-review")), HasSubstr("Section 1 Review"));
  EXPECT_THAT(screenAfter(snapshot("b19-instructions")), HasSubstr("InstructionSetupViewController"));
  EXPECT_THAT(screenAfter(snapshot("b19-instructions")), testing::Not(HasSubstr("Head and neck")));
  expectPictures({"b01-home", "b04-lab-results", "b05-chat", "b07-new-appointment", "b09-body-map",
                  "b12-screening-photographs", "b16-adverse-event-follow-up", "b18-section-review",
                  "b19-instructions"});
}

// Finishing a survey and leaving the photograph hub go back to the home screen already on the
// stack: three rounds leave the Home tab as they found it.
TEST_F(ParticipantRoadsSessionTest, ThreeRoundTripsOfASurveyAndThePhotographHubLeaveTheStackAsItWas) {
  UserDefaults::standard().set(true, SessionKey::appleHealth);
  UserDefaults::standard().set(std::string("2"), SessionKey::studySelected);
  backEnd.reply("GET", "qir/patient/task-list",
                ScriptedReply(200, R"({"data":{"list":[
                    {"taskId":22,"taskName":"Itch Survey","taskStatus":"current","taskType":"survey"},
                    {"taskId":23,"taskName":"Photographs","taskStatus":"current","taskType":"photograph"}],
                    "totalProgress":20,"medicalHistoryDone":true}})"));
  backEnd.reply("POST", "qir/survey/answer-save", ScriptedReply(200, R"({"data":{
      "surveyQuestion":{"id":901,"description":"Did your skin itch today?","questionType":"DICHOTOMOUS","indexValue":1},
      "choices":[{"id":11,"choice":"Yes","questionId":9},{"id":12,"choice":"No","questionId":9}],
      "isLastQuestion":true,"message":"Saved","information":"","totalQuestions":1,"skipCount":0}})"));
  auto tabs = platform::UIStoryboard::named("Main")->instantiateViewController("TabBarController");
  show(barlessNavigation(tabs));
  settle();
  auto home = std::dynamic_pointer_cast<platform::UINavigationController>(
      std::dynamic_pointer_cast<platform::UITabBarController>(tabs)->viewControllers().at(0));
  ASSERT_TRUE(home);
  auto top = [&] { return platform::className(*home->topViewController()); };
  auto awaitTop = [&](const std::string& name) {
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return top() == name; })) << "top: " << top();
  };
  auto tapWhenShown = [&](const std::string& query) {
    // Shown and within the finger's reach: no loading indicator over it.
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return bool(driver.reach(query)); })) << query;
    ASSERT_EQ(driver.tap(query).error(), "") << query;
    settle();
  };
  awaitTop("HomeViewController");
  for (int round = 0; round < 3; ++round) {
    tapWhenShown("Itch Survey");
    awaitTop("SurveyViewController");
    tapWhenShown("Yes");
    tapWhenShown("Submit");
    awaitTop("SurveyThankyouViewController");
    tapWhenShown("Go To Home Screen");
    awaitTop("HomeViewController");
    EXPECT_EQ(home->viewControllers().size(), 1u) << "after survey round " << round + 1;

    tapWhenShown("Photographs");
    awaitTop("PhotographViewController");
    // The hub's own requests are not scripted here: each answers with an alert, however late.
    EXPECT_TRUE(testing_support::awaitRepliesHandled());
    while (driver.currentAlert()) dismissAlert();
    tapWhenShown("#backBtn");
    awaitTop("HomeViewController");
    EXPECT_EQ(home->viewControllers().size(), 1u) << "after photograph round " << round + 1;
  }
}

}  // namespace
}  // namespace app
