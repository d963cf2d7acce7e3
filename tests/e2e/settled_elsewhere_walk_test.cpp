// Things told they may have been saved that something other than their own screen then shows
// stored: a registration whose owner signs in with its address and password, and an assent the
// participant's status shows made. Each ends there, stored, and the participant hears it on the
// next screen that holds nothing of theirs; nothing of it stays on the phone as if in doubt. Each
// runs against our server and as the study's own back end answers, and reads the database.
#include <gmock/gmock.h>

#include <atomic>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;

// The things the phone keeps in its kept keys, each with whose it is.
nlohmann::json keptOnThePhone(const LostReplyRoadsTest& test) {
  std::ifstream stored(test.phoneFolder() / "Library" / "kept-keys.json");
  if (!stored) return nlohmann::json::array();
  return nlohmann::json::parse(stored, nullptr, false).value("keys", nlohmann::json::array());
}

// The status read after the assent's Submit (the second consent sent) fails too, so the form can
// only say it may have been saved.
void statusReadAfterTheAssentFails(LostReplyRoadsTest& test) {
  auto consents = std::make_shared<std::atomic<int>>(0);
  test.failingGateway().whenCallComes([&test, consents](const std::string& method, const std::string& came) {
    if (method == "POST" && came == "/api/consent/saveUserConsent" && ++*consents == 2) {
      test.failingGateway().fail("GET", "patient/getPatientStudyStatus", 1, 502);
    }
  });
}

std::vector<Road> settledElsewhereRoads() {
  using T = const LostReplyRoadsTest&;
  Road assent{
      "AssentInDoubtThenTheStatusShowsItMade", Start::newcomer, {Fault::replyLost, "POST", "consent/saveUserConsent", 2},
      joined({minorToParentsConsentSent("Robin Newman"),
              {"wait-for Demo assent 30", "wait-for-gone Loading", "tap Next", "wait-for Assent Form",
               "type #ageField 15", "type #minorNameField Robin Newman", "draw #signatureView", "tap Submit"},
              alertAnswered("OK")}),
      // Started again, the list reads the study's status: enrolled, the app opens and says so.
      {"wait-for Demo Eczema Study 30", "wait-for-gone Loading", "tap Continue",
       "wait-for on the 'Assent Form' are saved. 60", "snapshot-end", "alert OK"},
      [](T test) {
        EXPECT_THAT(test.shownAtFault(), HasSubstr("may have been saved"));
        EXPECT_EQ(test.count("SELECT status FROM enrolments"), 9) << "enrolled";
        EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'consent'"), 2)
            << "one parent's consent and one assent";
        EXPECT_THAT(test.shownAtEnd(), HasSubstr("Your age, name and signature on the 'Assent Form' are saved."));
        for (const auto& kept : keptOnThePhone(test)) {
          EXPECT_FALSE(kept.value("inDoubt", false)) << "nothing left in doubt: " << kept.dump();
        }
      },
      statusReadAfterTheAssentFails};
  assent.restartEndsAtThePasscode = true;
  return {
      // The registration, its reply lost; OK, back to sign-in, and its owner signs in with the
      // address and password: the account is theirs, so the registration is stored and told so
      // where nothing of theirs is on screen. Nothing is sent again, and nothing of it stays on the
      // phone with no participant.
      {"RegistrationLostThenItsOwnerSignsIn", Start::newcomer, {Fault::replyLost, "POST", "qir/registerUser", 1},
       joined({registrationFormSent("Newman"), okAlert,
               {"scroll #scrollView bottom", "tap #logInButton", "wait-for-gone #firstNameTextField",
                "wait-for #emailAddressTextField", "type #emailAddressTextField robin@example.org",
                "type #passwordTextField Secret#R5", "tap #logInButton", "wait-for Email code to 30",
                "tap Email code to", "wait-for #continueButton", "tap #continueButton", "wait-for #otpTextField1",
                "type #otpTextField1 2468", "tap #submitButton", "wait-for #confirmPassTextField1",
                "type #passcodeTextField1 2580", "type #confirmPassTextField1 2580", "tap #setButton",
                "wait-for Your registration details are saved. 60", "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 1);
         EXPECT_EQ(callsMade(test, "POST", "qir/registerUser"), 1u) << "the registration once";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Your registration details are saved."));
         for (const auto& kept : keptOnThePhone(test)) {
           EXPECT_NE(kept.value("participant", ""), "") << "nothing kept of no participant: " << kept.dump();
           EXPECT_FALSE(kept.value("inDoubt", false)) << kept.dump();
         }
       }},
      assent,
  };
}

INSTANTIATE_TEST_SUITE_P(SettledElsewhere, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(settledElsewhereRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
