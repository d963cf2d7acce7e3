// Calls that fail on their way to the study server, walked through a gateway in front of it: the
// participant is told, loses nothing typed, and the screen goes on once the call works again.
#include <gmock/gmock.h>

#include "tests/e2e/failing_gateway.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* requestTakingLonger =
    "Request is taking longer than expected. Please try restarting the app or check your internet connection";

constexpr const char* chatNotAvailable = "The chat is not available from this study's server.";

class FailedCallsWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "fay@example.org";
  static constexpr const char* password = "Secret#F6";

  void SetUp() override {
    ParticipantWalkTest::SetUp();
    reachThroughAGateway();
  }
  // The chat token calls that came to the gateway so far.
  std::vector<FailingGateway::Arrival> tokenCalls() const {
    std::vector<FailingGateway::Arrival> calls;
    for (const auto& arrival : gateway->arrivals()) {
      if (arrival.method == "GET" && arrival.path == "/api/chat/getChatToken") calls.push_back(arrival);
    }
    return calls;
  }
};

// A back end without the chat's token call: home's quiet sign-in and the chat's own find none, and
// the chat says it is not available there; its Retry asks again, and once the call answers the
// typed text goes.
TEST_F(FailedCallsWalkTest, TheChatTellsOfAMissingTokenCallAndSendsTheTypedTextOnceRetryFindsIt) {
  enrolThroughTheServer(email, password);
  gateway->fail("GET", "chat/getChatToken", 2, 404);
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap Chat", "wait-for #chatTextView", "wait-for " + std::string(chatNotAvailable),
           snapshot("failed-calls-1-chat-told"), "type #chatTextView Is anyone there?", "tap #chatRetryBtn",
           "wait-for-gone #chatRetryBtn", "tap Send", "wait-for Is anyone there?", "wait-for-gone Loading",
           snapshot("failed-calls-2-chat-sent")}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  EXPECT_THAT(printedAt("failed-calls-1-chat-told"), HasSubstr(chatNotAvailable));
  EXPECT_THAT(printedAt("failed-calls-1-chat-told"), Not(HasSubstr(requestTakingLonger)));
  EXPECT_THAT(printedAt("failed-calls-2-chat-sent"), Not(HasSubstr(chatNotAvailable)));

  std::vector<nlohmann::json> messages;
  for (const auto& [path, room] : chatRooms()) messages.insert(messages.end(), room.begin(), room.end());
  ASSERT_EQ(messages.size(), 1u) << output;
  EXPECT_EQ(messages[0]["text"], "Is anyone there?");
}

// The study's own back end offers no chat token (its 404 carries its error envelope, "Not found"):
// the chat says so in its own words over its empty timeline, and its Retry and a Send (whose
// alert's Retry too) each ask for the token again; the typed text stays and nothing is sent.
TEST_F(FailedCallsWalkTest, OnTheStudysBackEndTheChatSaysItIsNotAvailableAndRetryAsksAgain) {
  gateway->answerAsTheStudysBackEnd();
  enrolThroughTheServer(email, password);
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap Chat", "wait-for #chatTextView", "wait-for " + std::string(chatNotAvailable),
           snapshot("failed-calls-5-chat-not-available"), "tap #chatRetryBtn", "wait-for-gone Loading",
           "wait-for #chatRetryBtn", "type #chatTextView Is anyone there?", "tap Send", "wait-for [Retry]",
           snapshot("failed-calls-6-send-told"), "alert Retry", "wait-for [Retry]", "alert OK",
           "wait-for #chatRetryBtn", snapshot("failed-calls-7-chat-after")}) {
    script.push_back(line);
  }
  const std::size_t arrivedBefore = tokenCalls().size();
  ASSERT_EQ(walk(lines(script)), 0) << output;
  EXPECT_THAT(printedAt("failed-calls-5-chat-not-available"), HasSubstr(chatNotAvailable));
  EXPECT_THAT(printedAt("failed-calls-5-chat-not-available"), Not(HasSubstr(requestTakingLonger)));
  EXPECT_THAT(printedAt("failed-calls-6-send-told"), HasSubstr("Alert \"" + std::string(chatNotAvailable) + "\""));
  for (const char* step : {"failed-calls-5-chat-not-available", "failed-calls-6-send-told"}) {
    EXPECT_THAT(printedAt(step), Not(HasSubstr("Not found"))) << step;
  }
  EXPECT_THAT(printedAt("failed-calls-7-chat-after"), HasSubstr("Is anyone there?"));

  // Home's quiet sign-in and the chat's opening, then Retry, Send and the alert's Retry: each went.
  const auto asked = tokenCalls();
  ASSERT_EQ(asked.size() - arrivedBefore, 5u);
  for (const auto& arrival : asked) EXPECT_EQ(arrival.refusedWith, 404) << "the study's back end has no such call";
  for (const auto& [path, room] : chatRooms()) EXPECT_TRUE(room.empty()) << path;
}

// The survey's service down as the participant opens the Itch Survey from the calendar: the alert
// with Retry and nothing under it; Retry, once it answers, brings the first question.
TEST_F(FailedCallsWalkTest, ASurveyOpenedWhileItsServiceIsDownShowsNoEmptyQuestionAndRetryBringsTheFirst) {
  enrolThroughTheServer(email, password);
  gateway->fail("POST", "qir/survey/answer-save", 1, 502);
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap Calendar", "wait-for #addEventBtn", "wait-for-gone Loading", "wait-for Itch Survey",
           "tap Itch Survey", "wait-for Request is taking longer than expected",
           snapshot("failed-calls-3-survey-told"), "alert Retry", "wait-for Demo item I1",
           snapshot("failed-calls-4-survey-first-question"), "tap #nextBtn", "wait-for Demo item I2",
           "tap d. Night", "tap #nextBtn", "wait-for Demo item I3"}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  const std::string told = printedAt("failed-calls-3-survey-told");
  EXPECT_THAT(told, Not(HasSubstr("Question 1 of 0")));
  EXPECT_THAT(told, HasSubstr("Retry"));
  EXPECT_THAT(printedAt("failed-calls-4-survey-first-question"), HasSubstr("Question 1 of 5"));
  const auto stored = storedAnswers(folder / "server", "survey");
  ASSERT_TRUE(stored.contains(1)) << "the answer to I2 was not stored";
  EXPECT_EQ(stored.at(1), (StoredAnswer{"30204", "Night"}));
}

// The participant information's first question lost twice to a service that is down: no
// "Question 1 of 0" under the alert and a way Back; each Retry asks again, and once the service
// answers the first question comes and the questionnaire goes on.
TEST_F(FailedCallsWalkTest, TheParticipantInformationsFirstQuestionFailedIsAskedAgainOnRetry) {
  enrolThroughTheServer(email, password);
  forgetParticipantInformation();
  gateway->fail("POST", "qir/medicalHistory/answers/saveAnswers", 2, 502);
  std::vector<std::string> script = firstStart(email, password);
  // The health question and the week's tasks come once the participant information is done.
  script.resize(script.size() - 3);
  for (const std::string& line : std::vector<std::string>{
           "wait-for Participant Information survey", "alert OK", "wait-for Request is taking longer than expected",
           snapshot("failed-calls-5-history-told"), "alert Retry", "wait-for Request is taking longer than expected",
           "alert Retry", "wait-for Demo item H1", "wait-for-gone Loading",
           snapshot("failed-calls-6-history-after-retry"), "tap Asthma", "tap #nextBtn", "wait-for Demo item H2"}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  const std::string told = printedAt("failed-calls-5-history-told");
  EXPECT_THAT(told, Not(HasSubstr("Question 1 of 0")));
  EXPECT_THAT(told, HasSubstr("#backBtn"));
  EXPECT_THAT(printedAt("failed-calls-6-history-after-retry"), HasSubstr("Question 1 of 3"));
  const auto stored = storedAnswers(folder / "server", "medicalHistory");
  ASSERT_TRUE(stored.contains(0)) << "the answer to H1 was not stored";
  EXPECT_EQ(stored.at(0).description, "Asthma");
}

}  // namespace
}  // namespace e2e
