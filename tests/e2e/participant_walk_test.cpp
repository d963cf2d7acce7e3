// A new participant's study, walked through the program's screens against the study server.
#include <gmock/gmock.h>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

using Pictures = std::function<std::string(const std::string&)>;

// A fresh start behind the passcode: home reads its task list once, as it loads under the lock,
// and asks once the lock is gone.
const std::string unlockToHome = "type #passcodeTextField1 2580\ntap #submitBtn\nwait-for Itch Survey\n" + declineHealthSync;

// The program starts signed out: the access code, then sign-up and screening up to the wait for
// the study team's review.
std::string signUpAndScreeningScript(const Pictures& picture) {
  return "type #securityKeyTextField DEMO2026\n"
         "tap #submitBtn\n" +
         signUpThroughScreeningScript({"Dana", "Demo", "dana@example.org", "Secret#12"}, picture);
}

// The participant information questionnaire, then the week's first survey, one question of
// each kind of answer, with a step back.
std::string surveyScript(const Pictures& picture) {
  return participantInformationScript("NO", picture) +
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

// The rest of the week: the full body photographed from the photograph task's hub, the
// medication usage naming a medicine from the catalogue, and a dose in the study-drug log.
std::string weekScript(const Pictures& picture) {
  std::string script = unlockToHome +
                       "tap Photographs\n"
                       "wait-for Full Body\n"
                       "snapshot " + picture("21-photograph-hub") + "\n"
                       "tap Full Body\n"
                       "wait-for Front of your body\n"
                       "snapshot " + picture("22-full-body") + "\n";
  for (const char* view : {"Front of your body", "Left side of your body", "Right side of your body"}) {
    script += std::string("tap ") + view + "\n" + cameraShot("Photo successfully saved.") + "alert OK\n";
  }
  return script + "tap Back of your body\n" + cameraShot("Photo successfully saved.") +
         "snapshot " + picture("23-full-body-saved") + "\n"
         "alert OK\n"
         "wait-for Front of your upper body\n"
         "snapshot " + picture("24-next-section") + "\n"
         "tap #backBtn\n"
         "wait-for #sectionComplete\n"
         "snapshot " + picture("25-photograph-hub-after") + "\n"
         "tap #backBtn\n" +
         declineHealthSync +
         "tap Medication usage\n"
         "wait-for Demo item M1\n"
         "tap Yes\n"
         "tap Next\n"
         "wait-for Demo item M2\n"
         "tap #searchTapTarget\n"
         "wait-for Demo mild steroid cream\n"
         "snapshot " + picture("26-medicine-search") + "\n"
         "tap Demo mild steroid cream\n"
         "wait-for UITextField \"Demo mild steroid cream\"\n"
         "snapshot " + picture("27-medicine-picked") + "\n"
         "tap Next\n"
         "wait-for Demo item M3\n"
         // An amount with its unit, then "I am not sure": the option tapped last is the answer.
         "type #freeField 10\n"
         "tap #dropdownBtn\n"
         "tap #pickerDoneBtn\n"
         "wait-for gram(g)\n"
         "snapshot " + picture("27a-amount-with-unit") + "\n"
         "tap I am not sure\n"
         "wait-for Select Unit\n"
         "snapshot " + picture("27b-not-sure") + "\n"
         "tap Next\n"
         "wait-for Demo item M4\n"
         "tap Every day\n"
         "tap Submit\n"
         // A new home screen confirms, then asks about health data once the confirmation is answered.
         "wait-for Medication added successfully.\n"
         "snapshot " + picture("28-medication-added") + "\n"
         "alert OK\n" +
         declineHealthSync +
         "tap #sideMenuBtn\n"
         "wait-for Medications\n"
         "tap Medications\n"
         "wait-for Demo mild steroid cream\n"
         "snapshot " + picture("29-medications") + "\n"
         "tap #backBtn\n" +
         declineHealthSync +
         "tap Study Drug Log\n"
         "wait-for Week 1 dose\n"
         "snapshot " + picture("30-drug-log") + "\n"
         "tap Week 1 dose\n"
         "wait-for #submitButton\n"
         "tap #datePickerButton\n"
         "wait-for [Ok]\n"
         "alert Ok\n"
         "tap #nowButton\n"
         "type #locationField Home\n"
         "type #commentsTextView Evening dose with dinner\n"
         "snapshot " + picture("31-dose") + "\n"
         "tap #submitButton\n"
         "wait-for Study drug log updated successfully\n"
         "alert OK\n"
         "wait-for Evening dose with dinner\n"
         "snapshot " + picture("32-drug-log-after") + "\n"
         "tap Evening dose with dinner\n"
         "wait-for #locationField\n"
         "snapshot " + picture("33-recorded-dose") + "\n";
}

// The study team's approval comes a moment after the screening photograph, as it would later.
class EnrolmentWalkTest : public ParticipantWalkTest {
 protected:
  void SetUp() override {
    approvalDelaySeconds = 1;
    ParticipantWalkTest::SetUp();
  }
};

TEST_F(EnrolmentWalkTest, ANewParticipantEnrolsOnTheScreensDoesTheWeeksTasksAndFindsThemAfterARestart) {
  const Pictures pictures = [this](const std::string& step) { return picture(step); };
  ASSERT_EQ(walk(signUpAndScreeningScript(pictures)), 0) << output;
  EXPECT_THAT(server->console(), HasSubstr("Verification code for dana@example.org: 2468"));
  EXPECT_THAT(screenAfter("snapshot " + picture("03-code")), HasSubstr("EnterOtpScreenViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("04-study-list")), HasSubstr("Demo Eczema Study"));
  EXPECT_THAT(screenAfter("snapshot " + picture("05-screening")), HasSubstr("Question 5 of 5"));
  EXPECT_THAT(screenAfter("snapshot " + picture("07-body-parts")), HasSubstr("Arms and Hands"));
  // Arms and legs together: only the last choice, "None of these", clears the others.
  const auto screening = storedAnswers(folder / "server", "screening");
  ASSERT_TRUE(screening.contains(2));
  EXPECT_THAT(screening.at(2).description, HasSubstr("Arms or hands"));
  EXPECT_THAT(screening.at(2).description, HasSubstr("Legs or feet"));
  EXPECT_THAT(screening.at(2).description, Not(HasSubstr("Body")));
  EXPECT_THAT(screenAfter("snapshot " + picture("09-waiting")), HasSubstr("Waiting for Approval"));

  // The waiting screen asks only when it is shown; the study team's approval arrives on the server
  // after its delay, so the test waits for it there and the next walk finds the study approved.
  ASSERT_TRUE(waitForApproval()) << server->console();
  ASSERT_EQ(walk(approvedToConsentScript(pictures) + surveyScript(pictures)), 0) << output;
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

  ASSERT_EQ(walk(weekScript(pictures)), 0) << output;
  EXPECT_THAT(screenAfter("snapshot " + picture("23-full-body-saved")), HasSubstr("Photo successfully saved."));
  // The hub reads back from the server that the section's four views are stored.
  EXPECT_THAT(screenAfter("snapshot " + picture("25-photograph-hub-after")),
              HasSubstr("UILabel \"Full Body\" #studyTitleLbl\n            UIImageView #sectionComplete"));
  EXPECT_THAT(screenAfter("snapshot " + picture("27-medicine-picked")),
              HasSubstr("UITextField \"Demo mild steroid cream\""));
  EXPECT_THAT(screenAfter("snapshot " + picture("27b-not-sure")), Not(HasSubstr("gram(g)")));
  const auto medication = storedAnswers(folder / "server", "medication");
  ASSERT_TRUE(medication.contains(2)) << "the amount question has no answer";
  EXPECT_EQ(medication.at(2).description, "I am not sure");
  EXPECT_NE(medication.at(2).answer, "10 gram(g)");
  const auto medicines = storedRecords("medicine");
  ASSERT_FALSE(medicines.empty());
  EXPECT_EQ(medicines.back()["dosage"], "I am not sure") << medicines.back().dump();
  EXPECT_THAT(screenAfter("snapshot " + picture("28-medication-added")), HasSubstr("Medication added successfully."));
  EXPECT_THAT(screenAfter("snapshot " + picture("29-medications")), HasSubstr("Demo mild steroid cream"));
  EXPECT_THAT(screenAfter("snapshot " + picture("31-dose")), HasSubstr("Please take Kit Number 1001"));
  EXPECT_THAT(screenAfter("snapshot " + picture("32-drug-log-after")), HasSubstr("Evening dose with dinner"));
  // The recorded dose opens read only: its date and time buttons are off.
  for (const char* button : {"#todayButton (disabled)", "#nowButton (disabled)", "#datePickerButton (disabled)",
                             "#timePickerButton (disabled)"}) {
    EXPECT_THAT(screenAfter("snapshot " + picture("33-recorded-dose")), HasSubstr(button));
  }

  // The server restarts between two walks; the participant signs out, signs in again and finds
  // the survey still done and the photographs in the gallery.
  server->stop();
  ASSERT_TRUE(server->start()) << server->console();
  ASSERT_EQ(walk(unlockToHome +
                 "tap #sideMenuBtn\n"
                 "wait-for Logout\n"
                 "tap Logout\n"
                 "wait-for #logInButton\n"
                 "snapshot " + picture("40-signed-out") + "\n"
                 "type #emailAddressTextField dana@example.org\n"
                 "type #passwordTextField Secret#12\n"
                 "tap #logInButton\n"
                 "wait-for Email code to\n"
                 "tap Email code to\n"
                 "wait-for #continueButton\n"
                 "tap #continueButton\n"
                 "wait-for #otpTextField1\n"
                 "type #otpTextField1 2468\n"
                 "tap #submitButton\n"
                 // The phone keeps no passcode of hers after this sign-in: she chooses one again.
                 "wait-for Enable personal passcode\n"
                 "type #passcodeTextField1 2580\n"
                 "type #confirmPassTextField1 2580\n"
                 "tap #setButton\n" +
                 declineHealthSync +
                 "tap #completedTasks\n"
                 "wait-for POEM\n"
                 "snapshot " + picture("41-completed-after-restart") + "\n"
                 "tap #sideMenuBtn\n"
                 "wait-for Photo Gallery\n"
                 "tap Photo Gallery\n"
                 "wait-for Month 1\n"
                 "snapshot " + picture("42-gallery-months") + "\n"
                 "tap Month 1\n"
                 "wait-for Front of your body\n"
                 "tap #fullBodyOuterView\n"
                 "wait-for PhotoDetailsViewController\n"
                 "snapshot " + picture("43-gallery-photo-details") + "\n"
                 "tap #backBtn\n"
                 "wait-for Month 1 Full Body Photographs\n"
                 "snapshot " + picture("44-gallery-month") + "\n"),
            0)
      << output;
  EXPECT_THAT(screenAfter("snapshot " + picture("40-signed-out")), HasSubstr("LoginViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("41-completed-after-restart")), HasSubstr("POEM"));
  // The gallery lists the month of the photographs and each full-body view, and the server hands
  // back the stored pictures it asks for.
  EXPECT_THAT(screenAfter("snapshot " + picture("42-gallery-months")), HasSubstr("Completed"));
  const std::string month = screenAfter("snapshot " + picture("44-gallery-month"));
  for (const char* view : {"Front of your body", "Left side of your body", "Right side of your body"}) {
    EXPECT_THAT(month, HasSubstr(view));
  }
  EXPECT_THAT(server->console(), HasSubstr("GET /api/kestrin/surveyImages/getImage 200"));
  EXPECT_THAT(server->console(), Not(HasSubstr("getImage 404")));
}

}  // namespace
}  // namespace e2e
