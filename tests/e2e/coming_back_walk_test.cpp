// The lost-reply walk's roads that leave a screen after the lost reply and come back to it: what
// the screen opened again offers follows from what the server holds.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/password_sign_in.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// The screening to its last question, "A lot" and Submit, whose reply is lost and the read after
// it fails too (`readAfterTheSubmitFails`), so it may have been saved; OK, then Back to the welcome
// screen.
std::vector<std::string> screeningSubmittedThenBack(const WalkingParticipant& who = newcomer) {
  return joined({toStudyList(who), toScreening, screeningS1ToS5, {"tap A lot", "tap Submit"}, okAlert,
                 {"wait-for-gone Loading", "tap #backBtn", "wait-for Proceed"}});
}

// The road with the study team's review still to come, so the screening waits for it.
Road beforeTheReview(Road road) {
  road.approvalDelaySeconds = 3600;
  return road;
}

// The road whose screening read after the lost Submit fails (the gateway answers it 502 itself).
Road readAfterTheSubmitFails(Road road) {
  road.whileReplyLost = [](LostReplyRoadsTest& test) { test.failingGateway().fail("POST", "answers/save", 1, 502); };
  return road;
}

void screeningHandedInOnce(const LostReplyRoadsTest& test) {
  const auto stored = test.answers("screening");
  EXPECT_EQ(stored.size(), 5u);
  ASSERT_TRUE(stored.contains(4));
  EXPECT_EQ(stored.at(4).description, "A lot");
  EXPECT_EQ(test.count("SELECT status FROM enrolments"), 2) << "screened, waiting for the review";
}

std::vector<Road> comingBackRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // Proceed opens the screening again: it reads where the study stands and shows the
      // outcome, where the questions would start again at S1 and every Next bring S1 back.
      beforeTheReview(readAfterTheSubmitFails(
          {"ScreeningSubmitLostThenProceedAgain", Start::newcomer, {Fault::replyLost, "POST", "answers/save", 6},
           joined({screeningSubmittedThenBack(),
                   {"tap Proceed", "wait-for We will review your answers 30", "wait-for-gone Loading",
                    "snapshot-end"}}),
           {},
           [](T test) {
             screeningHandedInOnce(test);
             EXPECT_THAT(test.shownAtEnd(), HasSubstr("Thanks For Screening"));
             EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Question 1 of 5")));
           }})),
      // Back once more to the study list, which reads the status anew: the study waits for its
      // review, and its button leads to the outcome.
      beforeTheReview(readAfterTheSubmitFails(
          {"ScreeningSubmitLostThenTheStudyList", Start::newcomer, {Fault::replyLost, "POST", "answers/save", 6},
           joined({screeningSubmittedThenBack(),
                   {"tap #backBtn", "wait-for Screening Questions 30", "snapshot-end", "tap Screening Questions",
                    "wait-for We will review your answers"}}),
           {},
           [](T test) {
             screeningHandedInOnce(test);
             EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Continue")));
           }})),
      // The parent's consent, its reply lost and the read after it dropped, so it is told it may
      // have been saved;
      // OK, then Back: the description reads the document due anew, the assent, which shows the
      // parent's consent stored: told there. The assent's form is signed and enrols. On the old
      // road Next led to the parent's form again, refused as not the assent.
      {"ParentsConsentLostThenBackToTheAssent", Start::newcomer,
       {Fault::replyLost, "POST", "consent/saveUserConsent", 1},
       joined({minorToParentsConsentSent("Robin Newman"), okAlert,
               {"tap #backBtn", "wait-for Demo assent 30", "wait-for on the 'Consent Form' are saved. 30",
                "snapshot-told", "alert OK", "wait-for-gone Loading", "tap Next",
                "wait-for Assent Form", "type #ageField 15", "type #minorNameField Robin Newman",
                "draw #signatureView", "snapshot-end", "tap Submit", "wait-for Participant Information survey 30"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT status FROM enrolments"), 9) << "enrolled";
         std::map<std::string, nlohmann::json> byType;
         for (const auto& consent : test.records("consent")) byType[consent.value("consentType", "")] = consent;
         EXPECT_EQ(test.records("consent").size(), 2u) << "one parent's consent and one assent";
         EXPECT_EQ(byType["CONSENT_FORM_FOR_BELOW_18"].value("parentName", ""), "Alex Newman");
         EXPECT_EQ(byType["ASSENT_FORM"].value("age", ""), "15");
         EXPECT_EQ(test.output.find("The parent's consent is saved"), std::string::npos)
             << "the parent's form was offered again";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Adolesent's Signature for Consent"));
         EXPECT_THAT(test.shownAt("told"), HasSubstr("The participant's name, parent's name and parent's signature on "
                                                     "the 'Consent Form' are saved."));
         EXPECT_THAT(test.shownAt("told"), HasSubstr("StudyDescriptionViewController"));
       },
       nullptr, nullptr, {{Fault::dropped, "GET", "consent/getConsentForm", 2}}},
      // The registration, its reply lost; Retry, back to sign-in, and a new form with the last
      // name corrected: a sign-in with the address and password finds the account made, so nothing
      // is sent again, never a second account or "already exists" about the participant's own. No
      // call changes a registration: told it was saved as first given, the participant goes on.
      {"RegistrationLostThenCorrectedOnANewForm", Start::newcomer, {Fault::replyLost, "POST", "qir/registerUser", 1},
       joined({registrationFormSent("Newmna"), okAlert,
               {"scroll #scrollView bottom", "tap #logInButton", "wait-for-gone #firstNameTextField"},
               registrationFormSent("Newman"), registrationToldAsFirstGiven}),
       {},
       expectTheRegistrationAsFirstGiven},
      // The registration, its reply lost; Retry, its password changed on the form, Sign Up: the
      // sign-in with the new password is refused, the one with the password it went out with
      // signs in, so nothing is sent and the participant hears which password holds.
      {"RegistrationLostThenItsPasswordChanged", Start::newcomer, {Fault::replyLost, "POST", "qir/registerUser", 1},
       joined({registrationFormSent("Newman"), okAlert,
               {"type #passwordTextField x9", "tap #signUpButton"}, registrationToldAsFirstGiven}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 1);
         EXPECT_EQ(callsMade(test, "POST", "qir/registerUser"), 1u) << "the registration once";
         EXPECT_EQ(test.output.find("already exists"), std::string::npos);
         EXPECT_THAT(test.shownAt("told"), HasSubstr("the password you first gave is the one that signs in"));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("ReceiveVerificationCodeViewController"));
       }},
  };
}

// The registration, its reply lost; after a restart a new form with another password, which the
// phone never kept: the sign-in with it is refused, so the form goes. Our server takes it under the
// registration's key as its correction; the study's back end, which knows no keys, refuses the
// address as taken, and the participant hears that the earlier sign-up may have made the account
// and how to sign in to it.
std::vector<Road> restartedRegistrationRoads() {
  using T = const LostReplyRoadsTest&;
  auto form = registrationFormSent("Newman");
  form.pop_back();
  form.insert(form.end(), {"type #passwordTextField x9", "tap #signUpButton"});
  Road corrected{"RegistrationLostThenRestartedWithAnotherPassword", Start::newcomer,
                 {Fault::replyLost, "POST", "qir/registerUser", 1}, joined({registrationFormSent("Newman"), okAlert}),
                 joined({form, {"wait-for Email code to 30", "snapshot-end"}}),
                 [](T test) {
                   EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 1);
                   EXPECT_EQ(signInStatus(test, std::string(LostReplyRoadsTest::password) + "x9"), 200)
                       << "taken as the registration's correction";
                 }};
  Road refused = corrected;
  refused.name += "OnTheStudysBackEnd";
  refused.onTheStudysBackEnd = true;
  refused.restart = joined({form, {"wait-for already exists 30", "snapshot-end"}});
  refused.check = [](T test) {
    EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 1);
    EXPECT_THAT(test.shownAtEnd(), HasSubstr("An earlier sign-up of this address from this phone got no reply and "
                                             "may have made this account, with the password you gave then."));
    EXPECT_EQ(signInStatus(test, LostReplyRoadsTest::password), 200) << "the first password signs in";
  };
  return {corrected, refused};
}

// The registration late on its way: the program gives up on it, and the sign-in before Sign Up
// again finds no account, so the form goes a second time; the first reaches the server just
// before it. Our server knows the second for a repeat by its key; the study's back end refuses the
// address as taken, and a sign-in after that refusal finds the account the first made: one account,
// the participant's, never "already exists" about their own.
std::vector<Road> lateRegistrationRoads() {
  using T = const LostReplyRoadsTest&;
  const FailedCall late{Fault::lateOnItsWay, "POST", "qir/registerUser", 1};
  Road again{"RegistrationLateOnItsWayThenSentAgain", Start::newcomer, late,
             joined({registrationFormSent("Newman"), okAlert,
                     {"tap #signUpButton", "wait-for Email code to 30", "snapshot-end"}}),
             {},
             [](T test) {
               EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 1);
               EXPECT_EQ(callsMade(test, "POST", "qir/registerUser"), 2u);
               EXPECT_EQ(test.output.find("already exists"), std::string::npos);
               EXPECT_THAT(test.shownAtEnd(), HasSubstr("ReceiveVerificationCodeViewController"));
               EXPECT_EQ(signInStatus(test, LostReplyRoadsTest::password), 200);
             }};
  // Its password changed on the form before Sign Up again: the study's back end refuses the
  // address, the sign-in with the new password is refused, the one with the first signs in.
  Road changed{"RegistrationLateOnItsWayThenItsPasswordChangedOnTheStudysBackEnd", Start::newcomer, late,
               joined({registrationFormSent("Newman"), okAlert,
                       {"type #passwordTextField x9", "tap #signUpButton"}, registrationToldAsFirstGiven}),
               {},
               [](T test) {
                 EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 1);
                 EXPECT_EQ(test.output.find("already exists"), std::string::npos);
                 EXPECT_THAT(test.shownAt("told"), HasSubstr("the password you first gave is the one that signs in"));
                 EXPECT_EQ(signInStatus(test, LostReplyRoadsTest::password), 200) << "the first password signs in";
               }};
  changed.onTheStudysBackEnd = true;
  std::vector<Road> roads = onBothBackEnds({again});
  roads.push_back(changed);
  return roads;
}

INSTANTIATE_TEST_SUITE_P(ComingBack, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(comingBackRoads())), roadName);
INSTANTIATE_TEST_SUITE_P(RestartedRegistration, LostReplyRoadsTest, testing::ValuesIn(restartedRegistrationRoads()),
                         roadName);
INSTANTIATE_TEST_SUITE_P(LateRegistration, LostReplyRoadsTest, testing::ValuesIn(lateRegistrationRoads()), roadName);

}  // namespace
}  // namespace e2e
