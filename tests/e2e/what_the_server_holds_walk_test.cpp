// The lost-reply walk's rows where a screen learns after a fault what the server holds: a POEM
// step that runs into its time-out while the lock comes and goes, before the survey's read of
// where it stands and after it, both times told by the question the read shows; a guided view
// whose reply was lost, read back and ticked; the screening's third photograph, its reply lost,
// after which the count read back hands over to the wait for approval; and the second, after
// which the count asks for the third and tells no loss.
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

// W1 answered and its step sent, `away` (ten minutes, the lock), the passcode, then W2 from
// wherever the screen stands.
std::vector<std::string> poemStepAcrossTheLock(const std::vector<std::string>& away) {
  return joined({{"tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn"}, away,
                 {"type #passcodeTextField1 2580", "tap #submitBtn", "wait-for \"Question 2 of 8\" 30", "settle 30",
                  "snapshot-fault", "tap Yes", "tap #nextBtn", "wait-for \"Question 3 of 8\" 30",
                  "wait-for-gone Loading", "snapshot-end"}});
}

// The server holds W1 once, the screen shows the question after it with no word of a loss, and
// W2 goes on from there.
void w1StoredAndW2ShownUntold(const LostReplyRoadsTest& test) {
  const std::string told = test.shownAtFault();
  EXPECT_THAT(told, HasSubstr("Question 2 of 8"));
  EXPECT_THAT(told, Not(HasSubstr("Network connection was lost"))) << "the stored answer told as lost";
  EXPECT_THAT(told, Not(HasSubstr("Alert")));
  const auto stored = test.answers("survey");
  ASSERT_EQ(stored.size(), 2u) << "W1 and W2, nothing else";
  EXPECT_EQ(stored.at(0).description, "Better");
  EXPECT_EQ(stored.at(1).description, "Yes");
}

std::vector<Road> whatTheServerHoldsRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // W1's step is held past the time-out; ten minutes away while its loader shows. Its
      // time-out comes behind the lock (the walk settles there until it has), so its "lost" is
      // told before the unlock reads where the survey stands: the read, showing W2, takes it back.
      {"PoemStepHeldWhileLockedTimesOutBeforeTheUnlocksRead", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "qir/survey/answer-save", 2},
       poemStepAcrossTheLock({"background 600", "wait-for Enter personal passcode", "settle 30"}), {},
       w1StoredAndW2ShownUntold},
      // The same step kept waiting until the unlock's read has left: its time-out comes after that
      // read, which tells the state, so the late failure tells nothing.
      {"PoemStepHeldWhileLockedTimesOutAfterTheUnlocksRead", Start::enrolled,
       {Fault::replyWithheldUntilNextCall, "POST", "qir/survey/answer-save", 2},
       poemStepAcrossTheLock({"background 600", "wait-for Enter personal passcode"}), {},
       w1StoredAndW2ShownUntold},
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

INSTANTIATE_TEST_SUITE_P(WhatTheServerHolds, LostReplyRoadsTest, testing::ValuesIn(whatTheServerHoldsRoads()),
                         roadName);

}  // namespace
}  // namespace e2e
