// A new participant's study, walked through the program's screens against the study server.
#include <gmock/gmock.h>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

using Pictures = std::function<std::string(const std::string&)>;

// The home screen asks after every task list whether to sync health data; the walk declines.
const std::string declineHealthSync = "wait-for [NO]\nalert NO\n";
// A fresh start behind the passcode: home reads its task list once as it loads and once as the
// passcode screen leaves, and asks after each.
const std::string unlockToHome =
    "type #passcodeTextField1 2580\ntap #submitBtn\nwait-for Itch Survey\n" + declineHealthSync + declineHealthSync;

// The program starts signed out: the access code, sign-up, the verification code from the
// server and a passcode bring the participant to the study list; the screening's questions,
// one screening photograph from the camera, and the wait for the study team's review.
std::string signUpAndScreeningScript(const Pictures& picture) {
  return "type #securityKeyTextField DEMO2026\n"
         "tap #submitBtn\n"
         "wait-for #logInButton\n"
         "snapshot " + picture("01-sign-in") + "\n"
         "tap #signUpButton\n"
         "wait-for #firstNameTextField\n"
         "type #firstNameTextField Dana\n"
         "type #lastNameTextField Demo\n"
         "tap #ageBtn\n"
         "type #monthField 02281990\n"
         "type #emailTextField dana@example.org\n"
         "tap #phnFieldBtn\n"
         "type #countryCodeField 5551234567\n"
         "type #passwordTextField Secret#12\n"
         "tap #crossBtnOutlt\n"
         "tap #typeOfPatientBtn\n"
         "tap Eczema\n"
         "snapshot " + picture("02-sign-up") + "\n"
         "tap #signUpButton\n"
         "wait-for Email code to\n"
         "tap Email code to\n"
         "wait-for #continueButton\n"
         "tap #continueButton\n"
         "wait-for #otpTextField1\n"
         "type #otpTextField1 2468\n"
         "snapshot " + picture("03-code") + "\n"
         "tap #submitButton\n"
         "wait-for #confirmPassTextField1\n"
         "type #passcodeTextField1 2580\n"
         "type #confirmPassTextField1 2580\n"
         "tap #setButton\n"
         "wait-for Demo Eczema Study\n"
         "snapshot " + picture("04-study-list") + "\n"
         "tap Continue\n"
         "wait-for Proceed\n"
         "tap Proceed\n"
         "wait-for Demo item S1\n"
         "tap Yes\n"
         "tap Next\n"
         "wait-for Demo item S2\n"
         "tap 1 to 5 years\n"
         "tap Next\n"
         "wait-for Demo item S3\n"
         "tap Arms or hands\n"
         "tap Body\n"
         "tap Next\n"
         "wait-for Demo item S4\n"
         "type #blankTextField A moisturiser twice a day\n"
         "done\n"
         "tap Next\n"
         "wait-for Demo item S5\n"
         "tap A lot\n"
         "snapshot " + picture("05-screening") + "\n"
         "tap Submit\n"
         "wait-for We will review your answers\n"
         "snapshot " + picture("06-screening-outcome") + "\n"
         "tap #yesBtn\n"
         "wait-for #continueBtn\n"
         "tap #continueBtn\n"
         "wait-for Face and Neck\n"
         "snapshot " + picture("07-body-parts") + "\n"
         "tap Arms and Hands\n"
         "wait-for [Camera]\n"
         "alert Camera\n"
         "wait-for Take Picture\n"
         "tap Take Picture\n"
         "wait-for Use Photo\n"
         "tap Use Photo\n"
         "wait-for Please choose your second photo\n"
         "snapshot " + picture("08-screening-photo") + "\n"
         "tap DONE\n"
         "wait-for We will review your answers and photos.\n"
         "snapshot " + picture("09-waiting") + "\n";
}

// Once approved: the study list, the congratulations, the study's description and the consent
// signed on the pad lead to the tabs, which ask for the participant information questionnaire.
std::string consentScript(const Pictures& picture) {
  return "type #passcodeTextField1 2580\n"
         "tap #submitBtn\n"
         "wait-for Approved\n"
         "snapshot " + picture("10-approved") + "\n"
         "tap Approved\n"
         "wait-for Congratulations\n"
         "snapshot " + picture("11-congratulations") + "\n"
         "tap Continue\n"
         "wait-for This is a demo of the study app\n"
         "snapshot " + picture("12-description") + "\n"
         "tap Next\n"
         "wait-for #signatureView\n"
         "draw #signatureView\n"
         "snapshot " + picture("13-consent-signed") + "\n"
         "tap Submit\n"
         "wait-for Participant Information survey\n"
         "snapshot " + picture("14-participant-information-gate") + "\n";
}

// The participant information questionnaire, then the week's first survey, one question of
// each kind of answer, with a step back.
std::string surveyScript(const Pictures& picture) {
  return "alert OK\n"
         "wait-for Demo item H1\n"
         "tap Asthma\n"
         "tap #nextBtn\n"
         "wait-for Demo item H2\n"
         "tap As a child\n"
         "tap #nextBtn\n"
         "wait-for Demo item H3\n"
         "tap No\n"
         "snapshot " + picture("15-participant-information") + "\n"
         "tap #nextBtn\n" +
         declineHealthSync +
         "wait-for [OK]\n"
         "alert OK\n"
         "wait-for POEM\n"
         "snapshot " + picture("16-tasks") + "\n"
         "tap POEM\n"
         "wait-for Demo item W1\n"
         "tap a. Better\n"
         "tap #nextBtn\n"
         "wait-for Demo item W2\n"
         "tap Yes\n"
         "tap #nextBtn\n"
         "wait-for Demo item W3\n"
         "tap a. Dry skin\n"
         "tap c. Cracking\n"
         "tap #nextBtn\n"
         "wait-for Demo item W4\n"
         "snapshot " + picture("17-survey-slider") + "\n"
         "tap #nextBtn\n"
         "wait-for Demo item W5\n"
         "tap #nextBtn\n"
         "wait-for Demo item W6\n"
         "tap Moisturiser\n"
         "tap #nextBtn\n"
         "wait-for Demo item W7\n"
         "type #blankTextField 5\n"
         "tap #nextBtn\n"
         "wait-for Demo item W8\n"
         "tap #previousBtn\n"
         "wait-for Demo item W7\n"
         "snapshot " + picture("18-survey-previous") + "\n"
         "tap #nextBtn\n"
         "wait-for Demo item W8\n"
         "type #blankTextField Calmer than last week\n"
         "tap #nextBtn\n"
         "wait-for Thank you, your answers are saved\n"
         "snapshot " + picture("19-survey-done") + "\n"
         "tap #noBtn\n" +
         declineHealthSync + "snapshot " + picture("20-home-after-survey") + "\n";
}

TEST_F(ParticipantWalkTest, ANewParticipantEnrolsOnTheScreensAnswersTheWeeksSurveyAndFindsItAfterARestart) {
  const Pictures pictures = [this](const std::string& step) { return picture(step); };
  ASSERT_EQ(walk(signUpAndScreeningScript(pictures)), 0) << output;
  EXPECT_THAT(server->console(), HasSubstr("Verification code for dana@example.org: 2468"));
  EXPECT_THAT(screenAfter("snapshot " + picture("03-code")), HasSubstr("EnterOtpScreenViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("04-study-list")), HasSubstr("Demo Eczema Study"));
  EXPECT_THAT(screenAfter("snapshot " + picture("05-screening")), HasSubstr("Question 5 of 5"));
  EXPECT_THAT(screenAfter("snapshot " + picture("07-body-parts")), HasSubstr("Arms and Hands"));
  EXPECT_THAT(screenAfter("snapshot " + picture("09-waiting")), HasSubstr("Waiting for Approval"));

  ASSERT_TRUE(waitForApproval("dana@example.org", "Secret#12")) << server->console();
  ASSERT_EQ(walk(consentScript(pictures) + surveyScript(pictures)), 0) << output;
  EXPECT_THAT(screenAfter("snapshot " + picture("11-congratulations")), HasSubstr("Continue"));
  EXPECT_THAT(screenAfter("snapshot " + picture("13-consent-signed")),
              HasSubstr("Participant's Signature for Consent"));
  EXPECT_THAT(screenAfter("snapshot " + picture("14-participant-information-gate")), HasSubstr("TabBarController"));
  const std::string tasks = screenAfter("snapshot " + picture("16-tasks"));
  for (const char* task : {"POEM", "Itch Survey", "Photographs", "Medication usage", "Study Drug Log"}) {
    EXPECT_THAT(tasks, HasSubstr(task));
  }
  EXPECT_THAT(screenAfter("snapshot " + picture("17-survey-slider")), HasSubstr("StepSliderTableViewCell"));
  EXPECT_THAT(screenAfter("snapshot " + picture("18-survey-previous")), HasSubstr("UITextField \"5\""));
  EXPECT_THAT(screenAfter("snapshot " + picture("20-home-after-survey")), Not(HasSubstr("UILabel \"POEM\"")));

  // The server restarts between two walks; the participant signs out, signs in again and finds
  // the survey still done.
  server->stop();
  ASSERT_TRUE(server->start()) << server->console();
  ASSERT_EQ(walk(unlockToHome +
                 "tap #sideMenuBtn\n"
                 "wait-for Logout\n"
                 "tap Logout\n"
                 "wait-for #logInButton\n"
                 "snapshot " + picture("30-signed-out") + "\n"
                 "type #emailAddressTextField dana@example.org\n"
                 "type #passwordTextField Secret#12\n"
                 "tap #logInButton\n"
                 "wait-for Email code to\n"
                 "tap Email code to\n"
                 "wait-for #continueButton\n"
                 "tap #continueButton\n"
                 "wait-for #otpTextField1\n"
                 "type #otpTextField1 2468\n"
                 "tap #submitButton\n" +
                 declineHealthSync +
                 "tap #completedTasks\n"
                 "wait-for POEM\n"
                 "snapshot " + picture("31-completed-after-restart") + "\n"),
            0)
      << output;
  EXPECT_THAT(screenAfter("snapshot " + picture("30-signed-out")), HasSubstr("LoginViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("31-completed-after-restart")), HasSubstr("POEM"));
}

}  // namespace
}  // namespace e2e
