// The lost-reply walk's rows where a screen learns after a fault what the server holds: a POEM
// step, the POEM's last step and a screening step that run into their time-out while the lock
// comes and goes, before
// the questionnaire's read of where it stands and after it, both times told by the question the
// read shows; a guided view whose reply was lost, read back and ticked; the screening's third
// photograph, its reply lost, after which the count read back hands over to the wait for
// approval; and the second, after which the count asks for the third and tells no loss.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// A view of the section on screen photographed from the camera and saved.
std::vector<std::string> viewTaken(const std::string& view) {
  return joined({{"tap " + view}, commandsOf(cameraShot("Photo successfully saved.")), {"alert OK"}});
}

// A questionnaire's first two questions as a row answers them across the lock, and the word its
// screen tells a step's time-out with.
struct FirstTwoQuestions {
  std::vector<std::string> toFirst;
  std::string firstAnswer;
  std::string secondAnswer;
  int total;
  std::string lostWord;
  std::string question(int number) const {
    return "Question " + std::to_string(number) + " of " + std::to_string(total);
  }
};

const FirstTwoQuestions poem{{"tap POEM", "wait-for Demo item W1"}, "a. Better", "Yes", 8, "Network connection was lost"};
const FirstTwoQuestions screening{joined({toStudyList(), toScreening}), "Yes", "1 to 5 years", 5, "timed out"};

// The first question answered and its step sent, `away` (ten minutes, the lock), the passcode,
// then the second from wherever the screen stands.
std::vector<std::string> stepAcrossTheLock(const FirstTwoQuestions& questions, const std::vector<std::string>& away) {
  return joined({questions.toFirst, {"tap " + questions.firstAnswer, "tap #nextBtn"}, away,
                 {"type #passcodeTextField1 2580", "tap #submitBtn", "wait-for \"" + questions.question(2) + "\" 30",
                  "settle 30", "snapshot-fault", "tap " + questions.secondAnswer, "tap #nextBtn",
                  "wait-for \"" + questions.question(3) + "\" 30", "wait-for-gone Loading", "snapshot-end"}});
}

// The server holds the first answer once, the screen shows the question after it with no word of
// a loss, and the second answer goes on from there.
std::function<void(const LostReplyRoadsTest&)> firstStoredAndSecondShownUntold(const FirstTwoQuestions& questions,
                                                                               const std::string& questionnaire,
                                                                               const std::string& first,
                                                                               const std::string& second) {
  return [&questions, questionnaire, first, second](const LostReplyRoadsTest& test) {
    const std::string told = test.shownAtFault();
    EXPECT_THAT(told, HasSubstr(questions.question(2)));
    EXPECT_THAT(told, Not(HasSubstr(questions.lostWord))) << "the stored answer told as lost";
    EXPECT_THAT(told, Not(HasSubstr("Alert")));
    const auto stored = test.answers(questionnaire);
    ASSERT_EQ(stored.size(), 2u) << "the first two answers, nothing else";
    EXPECT_EQ(stored.at(0).description, first);
    EXPECT_EQ(stored.at(1).description, second);
    EXPECT_THAT(test.shownAtEnd(), HasSubstr(questions.question(3)));
  };
}

// The screening answered to its last question and handed in, `away`, then the passcode.
std::vector<std::string> finishingStepAcrossTheLock(const std::vector<std::string>& away) {
  return joined({toStudyList(), toScreening, screeningS1ToS5, {"tap A lot", "tap Submit"}, away,
                 {"type #passcodeTextField1 2580", "tap #submitBtn", "wait-for We will review your answers 30",
                  "settle 30", "snapshot-end"}});
}

// The POEM answered to W8 and handed in, `away`, then the passcode.
std::vector<std::string> poemHandedInAcrossTheLock(const std::vector<std::string>& away) {
  return joined({{"tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn", "wait-for Demo item W2",
                  "tap Yes", "tap #nextBtn", "wait-for Demo item W3", "tap a. Dry skin", "tap #nextBtn",
                  "wait-for Demo item W4", "tap #nextBtn", "wait-for Demo item W5", "tap #nextBtn",
                  "wait-for Demo item W6", "tap Rest", "tap #nextBtn", "wait-for Demo item W7",
                  "type #blankTextField 4", "tap #nextBtn", "wait-for Demo item W8", "type #blankTextField Calmer",
                  "tap #nextBtn"},
                 away,
                 {"type #passcodeTextField1 2580", "tap #submitBtn", "wait-for Thanks For Survey 30", "settle 30",
                  "snapshot-end"}});
}

// The server holds the eight answers, and the screen thanks for the survey handed in with no
// word of a loss.
void poemHandedInAndThanked(const LostReplyRoadsTest& test) {
  const auto stored = test.answers("survey");
  ASSERT_EQ(stored.size(), 8u);
  EXPECT_EQ(stored.at(7).description, "Calmer");
  const std::string shown = test.shownAtEnd();
  EXPECT_THAT(shown, HasSubstr("SurveyThankyouViewController"));
  EXPECT_THAT(shown, Not(HasSubstr("Network connection was lost"))) << "the handed-in survey told as lost";
  EXPECT_THAT(shown, Not(HasSubstr("Alert")));
}

// The server holds the five answers, the screening handed in, and the screen shows its outcome
// once, with no word of a loss.
void screeningHandedInAndToldOnce(const LostReplyRoadsTest& test) {
  const auto stored = test.answers("screening");
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored.at(4).description, "A lot");
  EXPECT_EQ(test.count("SELECT status FROM enrolments"), 2) << "screened, waiting for the review";
  const std::string shown = test.shownAtEnd();
  EXPECT_THAT(shown, HasSubstr("We will review your answers"));
  EXPECT_THAT(shown, Not(HasSubstr("timed out"))) << "the handed-in screening told as lost";
  EXPECT_THAT(shown, Not(HasSubstr("Alert")));
  EXPECT_EQ(occurrences(shown.substr(0, shown.find('\n', shown.find("UINavigationController"))),
                        "ThankyouScreenViewController"),
            1u)
      << "the outcome shown twice";
}

std::vector<Road> whatTheServerHoldsRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // W1's step is held past the time-out; ten minutes away while its loader shows. Its
      // time-out comes behind the lock (the walk settles there until it has), so its "lost" is
      // told before the unlock reads where the survey stands: the read, showing W2, takes it back.
      {"PoemStepHeldWhileLockedTimesOutBeforeTheUnlocksRead", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "qir/survey/answer-save", 2},
       stepAcrossTheLock(poem, {"background 600", "wait-for Enter personal passcode", "settle 30"}), {},
       firstStoredAndSecondShownUntold(poem, "survey", "Better", "Yes")},
      // The same step kept waiting until the unlock's read has left: its time-out comes after that
      // read, which tells the state, so the late failure tells nothing.
      {"PoemStepHeldWhileLockedTimesOutAfterTheUnlocksRead", Start::enrolled,
       {Fault::replyWithheldUntilNextCall, "POST", "qir/survey/answer-save", 2},
       stepAcrossTheLock(poem, {"background 600", "wait-for Enter personal passcode"}), {},
       firstStoredAndSecondShownUntold(poem, "survey", "Better", "Yes")},
      // The POEM's last step the same way: the unlock's read finds the survey handed in (the server
      // shows its first question again) and the screen thanks for it, in either order.
      {"PoemLastStepHeldWhileLockedTimesOutBeforeTheUnlocksRead", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "qir/survey/answer-save", 9},
       poemHandedInAcrossTheLock({"background 600", "wait-for Enter personal passcode", "settle 30"}), {},
       poemHandedInAndThanked},
      {"PoemLastStepHeldWhileLockedTimesOutAfterTheUnlocksRead", Start::enrolled,
       {Fault::replyWithheldUntilNextCall, "POST", "qir/survey/answer-save", 9},
       poemHandedInAcrossTheLock({"background 600", "wait-for Enter personal passcode"}), {}, poemHandedInAndThanked},
      // The screening's first step the same way (the opening read is its first call): the unlock
      // reads the question the server holds, S2, and no time-out is told over it in either order.
      {"ScreeningStepHeldWhileLockedTimesOutBeforeTheUnlocksRead", Start::newcomer,
       {Fault::heldPastTimeOut, "POST", "answers/save", 2},
       stepAcrossTheLock(screening, {"background 600", "wait-for Enter personal passcode", "settle 30"}), {},
       firstStoredAndSecondShownUntold(screening, "screening", "Yes", "1 to 5 years")},
      {"ScreeningStepHeldWhileLockedTimesOutAfterTheUnlocksRead", Start::newcomer,
       {Fault::replyWithheldUntilNextCall, "POST", "answers/save", 2},
       stepAcrossTheLock(screening, {"background 600", "wait-for Enter personal passcode"}), {},
       firstStoredAndSecondShownUntold(screening, "screening", "Yes", "1 to 5 years")},
      // The screening's finishing step the same way: the unlock's read (the walk's third of the
      // studies, after the list's and the screening's) finds the screening handed in and shows its
      // outcome once, with no time-out told over it, in either order.
      {"ScreeningFinishingStepHeldWhileLockedTimesOutBeforeTheUnlocksRead", Start::newcomer,
       {Fault::heldPastTimeOut, "POST", "answers/save", 6},
       finishingStepAcrossTheLock({"background 600", "wait-for Enter personal passcode", "settle 30"}), {},
       screeningHandedInAndToldOnce, nullptr, nullptr, {}, nullptr, 3600},
      {"ScreeningFinishingStepHeldWhileLockedTimesOutAfterTheUnlocksRead", Start::newcomer,
       {Fault::replyWithheldUntilNextCall, "POST", "answers/save", 6, "GET", "study/fetchStudies", 3},
       finishingStepAcrossTheLock({"background 600", "wait-for Enter personal passcode"}), {},
       screeningHandedInAndToldOnce, nullptr, nullptr, {}, nullptr, 3600},
      // The other way round: the finishing step, sent before the lock, reaches the server only once
      // the unlock's read has had its reply (showing the screening not handed in). The step's reply,
      // come after that read, reads again, and the outcome is shown once.
      {"ScreeningFinishingStepOvertakenByTheUnlocksRead", Start::newcomer, {Fault::none, "", ""},
       finishingStepAcrossTheLock({"background 600", "wait-for Enter personal passcode"}), {},
       screeningHandedInAndToldOnce,
       [](LostReplyRoadsTest& test) {
         test.failingGateway().holdUntilAnswered("POST", "answers/save", 6, "GET", "study/fetchStudies", 3);
       },
       nullptr, {}, nullptr, 3600},
      // Two parts stored, the third's reply lost: the count read back after the failure finds
      // three, and the screen hands over as after a stored third, asking for no fourth and saying
// nothing of a loss the count shows did not happen.
      {"ScreeningThirdPartLost", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 3},
       joined({toScreeningPhotographs(),
               screeningPhotograph("Arms and Hands", "wait-for Please choose your second photo"),
               screeningPhotograph("Face and Neck", "wait-for Please choose your third photo"),
               screeningPhotograph("Chest and Abdomen", "wait-for Waiting for Approval 30"),
               {"wait-for We will review your answers and photos.", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(DISTINCT description) FROM files WHERE kind = 'partImage'"), 3);
         EXPECT_EQ(test.files("partImage"), 3u);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("We will review your answers and photos."));
         EXPECT_EQ(test.output.find("Alert \"The network connection was lost.\""), std::string::npos)
             << "the part the server holds told as lost";
         EXPECT_EQ(test.output.find("Cannot upload more than 3 photos"), std::string::npos) << "a fourth was asked for";
       }},
      // The full body's front loses its reply: the views read back show it stored, so it is ticked
      // (the fault's picture) and told as saved, and with the section's other three views taken
      // the screen moves on to the next section, the front counted.
      {"GuidedViewLostThenTicked", Start::enrolled, {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 1},
       joined({{"tap Photographs", "wait-for Full Body", "tap Full Body", "wait-for Front of your body",
                "wait-for-gone Loading", "tap Front of your body"},
               commandsOf(cameraShot("Photo successfully saved. 30")), {"snapshot-fault", "alert OK"},
               viewTaken("Left side of your body"), viewTaken("Right side of your body"),
               viewTaken("Back of your body"),
               {"wait-for Front of your upper body", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         const std::string told = test.shownAtFault();
         EXPECT_THAT(told, HasSubstr("Photo successfully saved."));
         EXPECT_THAT(told, Not(HasSubstr("Retry"))) << "the view the server holds told as lost";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage' AND "
                              "json_extract(fields, '$.view') = 'frontOfYourBody'"),
                   1);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'surveyImage'"), 4) << "a picture a view";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Front of your upper body"));
       }},
      // One part stored, the second's reply lost: the count read back shows it stored, so the
      // screen asks for the third as after a stored second, and tells no loss.
      {"ScreeningSecondPartLost", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 2},
       joined({toScreeningPhotographs(),
               screeningPhotograph("Arms and Hands", "wait-for Please choose your second photo"),
               screeningPhotograph("Face and Neck", "wait-for Please choose your third photo 30"),
               {"wait-for-gone Loading", "snapshot-fault"},
               screeningPhotograph("Chest and Abdomen", "wait-for Waiting for Approval 30"),
               {"wait-for We will review your answers and photos.", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Please choose your third photo from the following choices:"));
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("Alert")));
         EXPECT_EQ(test.output.find("Alert \"The network connection was lost.\""), std::string::npos)
             << "the part the server holds told as lost";
         EXPECT_EQ(test.count("SELECT COUNT(DISTINCT description) FROM files WHERE kind = 'partImage'"), 3);
         EXPECT_EQ(test.files("partImage"), 3u);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("We will review your answers and photos."));
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(WhatTheServerHolds, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(whatTheServerHoldsRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
