// Two participants, one after the other, on the same phone (one data folder) against the study
// server: the second finds nothing of the first.
#include <gmock/gmock.h>
#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

const WalkingParticipant ana{"Ana", "Alpha", "ana@example.org", "Secret#A1"};
const WalkingParticipant ben{"Ben", "Beta", "ben@example.org", "Secret#B2"};

constexpr const char* anasMessage = "Ana here, my elbows itch tonight";
constexpr const char* welcome = "Welcome to the demo study!";
constexpr const char* healthQuestion = "Do you agree to allow the app to sync Apple health data automatically?";

class TwoParticipantsWalkTest : public ParticipantWalkTest {
 protected:
  void SetUp() override {
    approvalDelaySeconds = 1;
    ParticipantWalkTest::SetUp();
    // The study team's welcome, which the cloud stand-in puts in every new chat room.
    seedChatWelcome();
  }
  // The script line keeping a step's picture, and the screen the program printed there.
  std::string shot(const std::string& step) const { return "snapshot " + picture(step) + "\n"; }
  std::string at(const std::string& step) const { return screenAfter("snapshot " + picture(step)); }
  // The step pictures of one participant's enrolment, under their name.
  StepPicture picturesOf(const std::string& who) const {
    return [this, who](const std::string& step) { return picture(who + "-" + step); };
  }
  // A sign-in on the server, as the app sends it: the reply's data, or null when refused.
  nlohmann::json serverSignIn(const WalkingParticipant& who) const {
    httplib::Client client("127.0.0.1", server->port());
    const auto reply = client.Post("/api/qir/authenticate",
                                   nlohmann::json{{"email", who.email}, {"password", who.password}}.dump(),
                                   "application/json");
    if (!reply || reply->status != 200) return nullptr;
    return nlohmann::json::parse(reply->body, nullptr, false)["data"];
  }
};

TEST_F(TwoParticipantsWalkTest, TheSecondParticipantOnAPhoneFindsNothingOfTheFirst) {
  // Ana signs up and is screened; once approved she consents, says YES to the health sync,
  // writes to the study team and withdraws.
  ASSERT_EQ(walk("type #securityKeyTextField " + std::string(accessCode) + "\ntap #submitBtn\n" +
                 signUpThroughScreeningScript(ana, picturesOf("ana"))),
            0)
      << output;
  ASSERT_TRUE(waitForApproval()) << server->console();
  EXPECT_EQ(serverSignIn(ana).value("tasksCreated", true), false) << "not enrolled before the consent";
  ASSERT_EQ(walk(approvedToConsentScript(picturesOf("ana")) + participantInformationScript("YES", picturesOf("ana")) +
                 "tap Chat\n"
                 "wait-for #chatTextView\n"
                 "type #chatTextView " + anasMessage + "\n"
                 "tap Send\n"
                 "wait-for " + anasMessage + "\n" +
                 shot("ana-chat") +
                 "tap Home\n"
                 "wait-for POEM\n"
                 "tap #sideMenuBtn\n"
                 "wait-for My Account\n"
                 "tap My Account\n"
                 "wait-for #deactivateBtn\n"
                 "tap #deactivateBtn\n"
                 "type #reasonTextView Moving abroad\n"
                 "draw #signatureView\n"
                 "tap #doneBtn\n"
                 "scroll #scrollView bottom\n"
                 "tap #submitBtn\n"
                 "wait-for #logInButton\n" +
                 shot("ana-withdrawn")),
            0)
      << output;
  EXPECT_THAT(at("ana-chat"), HasSubstr(anasMessage));
  EXPECT_THAT(at("ana-withdrawn"), HasSubstr("LoginViewController"));
  EXPECT_TRUE(serverSignIn(ana).is_null()) << "the server keeps the withdrawal";

  // Ben registers on the same phone: his own passcode, the study list and the screening.
  ASSERT_EQ(walk(signUpThroughScreeningScript(ben, picturesOf("ben"))), 0) << output;
  EXPECT_THAT(at("ben-04-study-list"), HasSubstr("Demo Eczema Study"));
  ASSERT_TRUE(waitForApproval()) << server->console();

  // The next start: behind his passcode, the consent; he is asked about health data himself, and
  // his chat holds only the study team's welcome until he sends a photograph.
  ASSERT_EQ(walk(approvedToConsentScript(picturesOf("ben")) + participantInformationScript("NO", picturesOf("ben")) +
                 shot("ben-home") +
                 "tap Chat\n"
                 "wait-for " + welcome + "\n" +
                 shot("ben-chat") +
                 "tap #imageBtn\n"
                 "wait-for [Camera]\n"
                 "alert Camera\n"
                 "wait-for Take Picture\n"
                 "tap Take Picture\n"
                 "wait-for Use Photo\n"
                 "tap Use Photo\n"
                 "wait-for RightViewCell\n" +
                 shot("ben-chat-photo") +
                 // Back to the chat: the bubble shows the picture as the file store serves it.
                 "tap Home\n"
                 "wait-for [NO]\n"
                 "alert NO\n"
                 "wait-for POEM\n"
                 "tap Chat\n"
                 "wait-for RightViewCell\n" +
                 shot("ben-chat-photo-again")),
            0)
      << output;
  const std::string home = at("ben-home");
  EXPECT_THAT(home, HasSubstr("Ben"));
  const std::string chat = at("ben-chat");
  EXPECT_THAT(chat, HasSubstr(welcome));
  for (const std::string& anas : {std::string(anasMessage), std::string("Ana"), std::string("Alpha")}) {
    EXPECT_THAT(home, Not(HasSubstr(anas)));
    EXPECT_THAT(chat, Not(HasSubstr(anas)));
    EXPECT_THAT(at("ben-chat-photo"), Not(HasSubstr(anas)));
  }
  EXPECT_THAT(output, HasSubstr(healthQuestion)) << "Ben is asked, not bound by Ana's YES";
  // His photograph went to the cloud stand-in's file store and came back from it, on this machine.
  EXPECT_THAT(output, Not(HasSubstr("Remote image not loaded")));
  EXPECT_THAT(output, Not(HasSubstr("googleapis")));
  EXPECT_EQ(serverSignIn(ben).value("tasksCreated", false), true);

  // Signed out and in again he lands on the tabs, and after a restart too.
  ASSERT_EQ(walk("type #passcodeTextField1 " + std::string(passcode) + "\ntap #submitBtn\n"
                 "wait-for [NO]\nalert NO\nwait-for POEM\n"
                 "tap #sideMenuBtn\nwait-for Logout\ntap Logout\nwait-for #logInButton\n" +
                 shot("ben-signed-out") +
                 "type #emailAddressTextField " + ben.email + "\n"
                 "type #passwordTextField " + ben.password + "\n"
                 "tap #logInButton\n"
                 "wait-for Email code to\n"
                 "tap Email code to\n"
                 "wait-for #continueButton\n"
                 "tap #continueButton\n"
                 "wait-for #otpTextField1\n"
                 "type #otpTextField1 " + std::string(verificationCode) + "\n"
                 "tap #submitButton\n"
                 "wait-for [NO]\nalert NO\nwait-for POEM\n" +
                 shot("ben-signed-in-again")),
            0)
      << output;
  EXPECT_THAT(at("ben-signed-out"), HasSubstr("LoginViewController"));
  EXPECT_THAT(at("ben-signed-in-again"), HasSubstr("HomeViewController"));
  ASSERT_EQ(walk("type #passcodeTextField1 " + std::string(passcode) + "\ntap #submitBtn\n"
                 "wait-for [NO]\nalert NO\nwait-for POEM\n" +
                 shot("ben-after-restart")),
            0)
      << output;
  EXPECT_THAT(at("ben-after-restart"), HasSubstr("HomeViewController"));
  EXPECT_THAT(at("ben-after-restart"), Not(HasSubstr("ListOfStudiesViewController")));
}

}  // namespace
}  // namespace e2e
