// A new participant's study, walked through the program's screens against the study server.
#include <gmock/gmock.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// The program starts signed out: the access code, sign-up, the verification code from the
// server and a passcode bring the participant to the tabs, which ask for the participant
// information questionnaire first.
std::string signUpScript(const std::function<std::string(const std::string&)>& picture) {
  return std::string("type #securityKeyTextField DEMO2026\n"
                     "tap #submitBtn\n"
                     "wait 0.3\n"
                     "snapshot ") + picture("1-sign-in") + "\n"
         "tap #signUpButton\n"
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
         "snapshot " + picture("2-sign-up") + "\n"
         "tap #signUpButton\n"
         "wait 0.3\n"
         "tap Email code to\n"
         "wait 0.3\n"
         "tap #continueButton\n"
         "type #otpTextField1 2468\n"
         "snapshot " + picture("3-code") + "\n"
         "tap #submitButton\n"
         "wait 0.3\n"
         "type #passcodeTextField1 2580\n"
         "type #confirmPassTextField1 2580\n"
         "tap #setButton\n"
         "wait-for ListOfStudiesViewController\n"
         "snapshot " + picture("4-study-list") + "\n";
}

// What the enrolment screens send (screening answers, a screening photograph, consent), sent
// over the same calls until the program opens the study list after the passcode.
void enrolOverTheBackEnd(const testing_support::StudyServerProcess& server) {
  httplib::Client client("127.0.0.1", server.port());
  auto signedIn = client.Post("/api/qir/authenticate",
                              R"({"email":"dana@example.org","password":"Secret#12"})", "application/json");
  ASSERT_TRUE(signedIn && signedIn->status == 200);
  const httplib::Headers bearer{
      {"Authorization", "Bearer " + nlohmann::json::parse(signedIn->body)["data"]["authToken"].get<std::string>()}};
  for (int question = 0; question < 5; ++question) {
    ASSERT_EQ(client.Post("/api/answers/save", bearer, R"({"forward":"TRUE","answer":"Yes"})", "application/json")->status,
              200);
  }
  const std::string photo = "/9j/" + std::string(400, 'A');
  ASSERT_EQ(client.Post("/api/images/save-part-image", bearer,
                        nlohmann::json{{"description", "Back"}, {"partImage", photo}}.dump(), "application/json")
                ->status,
            200);
  ASSERT_EQ(client.Post("/api/consent/saveUserConsent", bearer, "{}", "application/json")->status, 200);
}

// The week's first survey, one question of each kind of answer.
std::string surveyScript(const std::function<std::string(const std::string&)>& picture) {
  return std::string("type #passcodeTextField1 2580\n"
                     "tap #submitBtn\n"
                     "wait-for Demo Eczema Study\n"
                     "tap Continue\n"
                     "wait-for Participant Information survey\n"
                     "snapshot ") + picture("5-participant-information-gate") + "\n"
         "alert OK\n"
         "wait 0.3\n"
         "tap Asthma\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "tap As a child\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "tap No\n"
         "snapshot " + picture("5-participant-information") + "\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "alert NO\n"
         "alert OK\n"
         "snapshot " + picture("6-home") + "\n"
         "snapshot " + picture("7-tasks") + "\n"
         "tap POEM\n"
         "wait 0.3\n"
         "tap a. Better\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "tap Yes\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "tap a. Dry skin\n"
         "tap c. Cracking\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "snapshot " + picture("8-survey-slider") + "\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "tap Moisturiser\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "type #blankTextField 5\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "tap #previousBtn\n"
         "wait 0.3\n"
         "snapshot " + picture("9-survey-previous") + "\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "type #blankTextField Calmer than last week\n"
         "tap #nextBtn\n"
         "wait 0.3\n"
         "snapshot " + picture("10-survey-done") + "\n"
         "tap #noBtn\n"
         "wait 0.3\n"
         "snapshot " + picture("11-home-after-survey") + "\n";
}

TEST_F(ParticipantWalkTest, ANewParticipantSignsUpAnswersTheWeeksSurveyAndFindsItAfterARestartAndASignIn) {
  const auto pictures = [this](const std::string& step) { return picture(step); };
  ASSERT_EQ(walk(signUpScript(pictures)), 0) << output;
  EXPECT_THAT(screenAfter("snapshot " + picture("3-code")), HasSubstr("EnterOtpScreenViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("4-study-list")), HasSubstr("Demo Eczema Study"));
  EXPECT_THAT(server->console(), HasSubstr("Verification code for dana@example.org: 2468"));

  enrolOverTheBackEnd(*server);
  ASSERT_EQ(walk(surveyScript(pictures)), 0) << output;
  EXPECT_THAT(screenAfter("snapshot " + picture("5-participant-information-gate")),
              HasSubstr("Participant Information survey"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-home")), HasSubstr("HomeViewController"));
  const std::string tasks = screenAfter("snapshot " + picture("7-tasks"));
  for (const char* task : {"POEM", "Itch Survey", "Photographs", "Medication usage", "Study Drug Log"}) {
    EXPECT_THAT(tasks, HasSubstr(task));
  }
  EXPECT_THAT(screenAfter("snapshot " + picture("8-survey-slider")), HasSubstr("StepSliderTableViewCell"));
  EXPECT_THAT(screenAfter("snapshot " + picture("9-survey-previous")), HasSubstr("UITextField \"5\""));
  EXPECT_THAT(screenAfter("snapshot " + picture("10-survey-done")), HasSubstr("Thank you, your answers are saved"));
  EXPECT_THAT(screenAfter("snapshot " + picture("11-home-after-survey")), Not(HasSubstr("UILabel \"POEM\"")));

  // The server restarts between two walks; the participant signs out, signs in again and finds
  // the survey still done.
  server->stop();
  ASSERT_TRUE(server->start()) << server->console();
  ASSERT_EQ(walk("type #passcodeTextField1 2580\n"
                 "tap #submitBtn\n"
                 "wait 0.3\n"
                 "alert NO\n"
                 "wait 0.3\n"
                 "alert NO\n"
                 "tap #sideMenuBtn\n"
                 "wait 0.3\n"
                 "tap Logout\n"
                 "wait 0.3\n"
                 "snapshot " + picture("12-signed-out") + "\n"
                 "type #emailAddressTextField dana@example.org\n"
                 "type #passwordTextField Secret#12\n"
                 "tap #logInButton\n"
                 "wait 0.3\n"
                 "tap Email code to\n"
                 "wait 0.3\n"
                 "tap #continueButton\n"
                 "type #otpTextField1 2468\n"
                 "tap #submitButton\n"
                 "wait 0.3\n"
                 "alert NO\n"
                 "tap #completedTasks\n"
                 "wait 0.3\n"
                 "snapshot " + picture("13-completed-after-restart") + "\n"),
            0)
      << output;
  EXPECT_THAT(screenAfter("snapshot " + picture("12-signed-out")), HasSubstr("LoginViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("13-completed-after-restart")), HasSubstr("POEM"));
}

}  // namespace
}  // namespace e2e
