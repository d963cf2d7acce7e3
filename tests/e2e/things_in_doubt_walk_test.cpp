// A thing sent whose answer never came is in doubt, one state for the whole app. Held at the end of
// a session (the lock's Sign out or "Forgot your passcode?", another phone's sign-in answered 401),
// a note, a study-drug dose, an adverse event's edit, a consent and a survey answer are named over
// the sign-in screen as things that may have been saved, and the same thing given after the
// next sign-in is stored once unless a read has listed it meanwhile; a survey answer so named, or
// an answer of a survey, the screening or an adverse event's report kept in doubt across a restart,
// is told saved when its questionnaire's opening read finds it stored. A
// note whose reply was lost is read back before anything is told: found, it is told saved; not
// found (the read failed too), it may have been saved, until a list read after Back or a restart
// shows it stored and tells it there, and the same words after that are a note of their own. Each
// row reads the server's database and the screen.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// Ten minutes away while the call is out, then the lock's `button`: the sign-in screen with what
// the screens held, kept as the picture "ended".
std::vector<std::string> lockAndThen(const std::string& button) {
  return {"background 600", "wait-for Enter personal passcode", "tap " + button, "wait-for Signed out",
          "snapshot-ended", "alert OK", "wait-for #logInButton"};
}

// The call at `path`, the `nth` of the walk, reaches the server at once and its answer is held
// back until the lock's sign-out has left: the program still waits for it as the session ends.
FailedCall heldUntilTheSignOut(const std::string& path, int nth = 1) {
  return {Fault::replyWithheldUntilNextCall, "POST", path, nth, "POST", "logout"};
}

// The gateway keeps a withheld call talking, but a machine busy enough can starve that for longer
// than the walks' short wait: the program then gives up before the sign-out and reads what was
// stored, and nothing is left in doubt for the sign-out to name. Such rows wait long.
void outUntilTheSignOut(LostReplyRoadsTest& test) { test.programSettings.push_back("VELM_REQUEST_TIMEOUT=15"); }

// The sign-in screen named `thing` as one that may have been saved when the session ended.
void namedInDoubt(const LostReplyRoadsTest& test, const std::string& thing) {
  const std::string ended = test.shownAt("ended");
  EXPECT_THAT(ended, HasSubstr("LoginViewController"));
  EXPECT_THAT(ended, HasSubstr(thing + " may have been saved."));
  EXPECT_THAT(ended, Not(HasSubstr("was not saved")));
}

// The sign-in after the lock's sign-out, which lets the passcode go: a new one is chosen.
const std::vector<std::string> afterSignIn =
    LostReplyRoadsTest::signInCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password);

const std::vector<std::string> weekOneDoseSubmitted = {
    "tap Study Drug Log", "wait-for Week 1 dose", "tap Week 1 dose", "wait-for #submitButton", "tap #datePickerButton",
    "wait-for [Ok]", "alert Ok", "tap #nowButton", "type #locationField Home",
    "type #commentsTextView Evening dose with dinner", "tap #submitButton"};

// What the opening read of POEM tells of W1, found stored after it was last heard of in doubt.
constexpr const char* w1Saved = "Your answer to 'Demo item W1: How has your skin felt this week?' is saved.";


// W1 "Better" stored once, and told saved at the snapshot "told" on the survey, W2 asked after it.
void w1StoredOnceAndTold(const LostReplyRoadsTest& test) {
  const auto stored = test.answers("survey");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.at(0).description, "Better");
  EXPECT_THAT(test.shownAt("told"), HasSubstr("SurveyViewController"));
  EXPECT_THAT(test.shownAtEnd(), HasSubstr("Question 2 of 8"));
}

std::vector<Road> heldAtTheEndRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // A note's Submit reads the notes first; ten minutes away while that read is out (held by the
      // gateway past the program's time-out, however quick the machine), it comes to nothing and
      // the note never leaves: the lock's Sign out names it as not saved, and the same words after
      // the next sign-in are stored once.
      {"NoteSubmittedAsTheLockComesThenSignOutAndGivenAgain", Start::enrolled,
       {Fault::heldPastTimeOut, "GET", notesRead, 2},
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), lockAndThen("Sign out"), afterSignIn,
               toTextNotes, {"wait-for-gone Loading"}, textNoteSent("After lunch", "Hands itchy"),
               {"wait-for Note saved successfully 30", "alert OK", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                "wait-for After lunch", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAt("ended"), HasSubstr("Your note 'After lunch' was not saved."));
         expectEachStoredAndListed(test, "textNote", {"After lunch"});
         EXPECT_EQ(callsMade(test, "POST", "userTextDiary/saveUserTextDiary"), 1u) << "sent once, after the sign-in";
       }},
      {"DoseHeldThenForgotPasscodeAndGivenAgain", Start::enrolled,
       heldUntilTheSignOut("studyDrugLog/updateStudyDrugLog"),
       joined({weekOneDoseSubmitted, lockAndThen("Forgot your passcode?"), afterSignIn,
               {"tap #completedTasks", "wait-for Study Drug Log", "snapshot-end"}}),
       {},
       [](T test) {
         namedInDoubt(test, "Your study-drug dose 'Week 1'");
         const auto doses = test.records("drugLog");
         ASSERT_EQ(doses.size(), 1u);
         EXPECT_EQ(doses[0].value("comments", ""), "Evening dose with dinner");
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("UILabel \"Study Drug Log\" #taskTitle\n            UILabel \"Completed\""));
       },
       outUntilTheSignOut},
      // Held until the sign-out, the edit reaches the server then: signed in again, the list's read
      // shows it stored and tells it saved there, before the participant gives it again.
      {"AdverseEventEditHeldThenLockSignOutAndToldByTheList", Start::enrolled,
       heldUntilTheSignOut("adverseEvents/saveAdverseEvents"),
       joined({editAdverseEventTreatment, lockAndThen("Sign out"), afterSignIn,
               {reportAdverseEvent.begin(), reportAdverseEvent.begin() + 4},
               {"wait-for Your adverse event 'Itchy rash on both wrists' is saved. 30", "snapshot-told", "alert OK",
                "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "tap #viewBtn",
                "wait-for View Ongoing Adverse Event Details", "wait-for Cool compress", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         namedInDoubt(test, "Your adverse event 'Itchy rash on both wrists'");
         EXPECT_THAT(test.shownAt("told"), HasSubstr("SideEffectListViewController"));
         ASSERT_EQ(reportedAdverseEvents(test), 1u);
         for (const auto& event : test.records("adverseEvent")) {
           if (event.value("reported", true)) {
             EXPECT_EQ(event.value("treatedWith", ""), "Cool compress");
           }
         }
         EXPECT_EQ(callsMade(test, "POST", "adverseEvents/saveAdverseEvents"), 1u) << "found held: never sent again";
         expectKeys(test, "adverseEvents/saveAdverseEvents", 1);
       },
       outUntilTheSignOut},
      {"ConsentHeldThenLockSignOutAndSignedInAgain", Start::newcomer, heldUntilTheSignOut("consent/saveUserConsent"),
       joined({toStudyList(), toScreening, screeningS1ToS5,
               {"tap A lot", "tap Submit", "wait-for We will review your answers", "tap #noBtn",
                "wait-for Congratulations", "tap Continue", "wait-for This is a demo of the study app", "tap Next",
                "wait-for #signatureView", "draw #signatureView", "tap Submit"},
               lockAndThen("Sign out"),
               {afterSignIn.begin(), std::find(afterSignIn.begin(), afterSignIn.end(), "wait-for Apple health")},
               {"wait-for complete the Participant Information survey", "snapshot-end"}}),
       {},
       [](T test) {
         namedInDoubt(test, "Your signature on the 'Consent Form'");
         EXPECT_EQ(test.records("consent").size(), 1u);
         EXPECT_EQ(test.count("SELECT status FROM enrolments"), 9) << "enrolled";
       },
       outUntilTheSignOut},
      // W1's step reaches the server and its answer is held back until the unlock's read of where
      // the survey stands; another phone's sign-in ends the session as that read comes (401).
      {"SurveyAnswerHeldThenSignedInElsewhere", Start::enrolled,
       {Fault::replyWithheldUntilNextCall, "POST", "qir/survey/answer-save", 2},
       joined({{"tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn", "background 600",
                "wait-for Enter personal passcode", "type #passcodeTextField1 2580", "tap #submitBtn",
                "wait-for " + std::string(sessionEndedElsewhere) + " 30", "snapshot-ended", "alert OK",
                "wait-for #logInButton"},
               LostReplyRoadsTest::signInAgainCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password),
               {"tap POEM", "wait-for " + std::string(w1Saved) + " 30", "snapshot-told", "alert OK",
                "wait-for Demo item W2", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         namedInDoubt(test, "Your answer to 'Demo item W1: How has your skin felt this week?'");
         w1StoredOnceAndTold(test);
       },
       signInElsewhereAsItComes("qir/survey/answer-save", 3)},
  };
}

const FailedCall noteLost{Fault::replyLost, "POST", "userTextDiary/saveUserTextDiary", 1};

// The alert a note in doubt is told with, answered.
const std::vector<std::string> noteInDoubtAlert = {"wait-for may have been saved 30", "snapshot-fault", "alert OK"};

// Two days away, then the passcode.
const std::vector<std::string> twoDaysAwayAndBack = {"background 172800", "wait-for Enter personal passcode",
                                                   "type #passcodeTextField1 2580", "tap #submitBtn",
                                                   "wait-for-gone Enter personal passcode"};

// The note's date as the first walk left it on the server.
std::string& firstNoteDate() {
  static std::string date;
  return date;
}

void toldInDoubt(const LostReplyRoadsTest& test) {
  const std::string told = test.shownAtFault();
  EXPECT_THAT(told, HasSubstr("Your note 'After lunch' may have been saved"));
  EXPECT_THAT(told, Not(HasSubstr("Failed")));
}

std::vector<Road> lostNoteRoads() {
  using T = const LostReplyRoadsTest&;
  // The list read after Back shows the note: told there, where it is seen, the same words after
  // that are a note of their own.
  Road back{"NoteLostThenBackToldOnTheListThenTheSameWordsANewNote", Start::enrolled, noteLost,
            joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), noteInDoubtAlert,
                    {"tap #backBtn", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                     "wait-for Your note 'After lunch' is saved. 30", "snapshot-told", "alert OK", "wait-for After lunch"},
                    textNoteSent("After lunch", "Hands itchy"),
                    {"wait-for Note saved successfully 30", "alert OK", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                     "wait-for-gone Loading", "snapshot-end"}}),
            {},
            [](T test) {
              toldInDoubt(test);
              EXPECT_THAT(test.shownAt("told"), HasSubstr("MyDiaryViewController"));
              expectEachStoredAndListed(test, "textNote", {"After lunch", "After lunch"});
              EXPECT_EQ(callsMade(test, "POST", "userTextDiary/saveUserTextDiary"), 2u);
              expectKeys(test, "userTextDiary/saveUserTextDiary", 2);
            }};
  back.whileReplyLost = readAfterItFails(notesRead);

  // After a restart the Text Notes list's read shows it: told there. Two days later the same words
  // are a new note, and the first stays.
  Road restarted{"NoteLostThenRestartToldOnTheListAndTheSameWordsTwoDaysLater", Start::enrolled, noteLost,
                 joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"), noteInDoubtAlert}),
                 joined({toTextNotes, {"wait-for Your note 'After lunch' is saved. 30", "snapshot-told", "alert OK",
                                       "wait-for After lunch", "wait-for-gone Loading"},
                         twoDaysAwayAndBack, {"tap Text Notes", "wait-for-gone Loading"},
                         textNoteSent("After lunch", "Hands itchy"),
                         {"wait-for Note saved successfully", "alert OK", "wait-for #addVoiceNoteBtn",
                          "tap Text Notes", "wait-for After lunch", "wait-for-gone Loading", "snapshot-end"}}),
                 [](T test) {
                   toldInDoubt(test);
                   EXPECT_THAT(test.shownAt("told"), HasSubstr("MyDiaryViewController"));
                   expectEachStoredAndListed(test, "textNote", {"After lunch", "After lunch"});
                   const auto notes = test.records("textNote");
                   ASSERT_EQ(notes.size(), 2u);
                   EXPECT_EQ(notes[0].value("date", ""), firstNoteDate()) << "the first untouched";
                   EXPECT_NE(notes[1].value("date", ""), firstNoteDate());
                   expectKeys(test, "userTextDiary/saveUserTextDiary", 2);
                 }};
  restarted.beforeRestart = [](LostReplyRoadsTest& test) {
    const auto notes = test.records("textNote");
    firstNoteDate() = notes.empty() ? std::string() : notes[0].value("date", "");
  };
  restarted.whileReplyLost = readAfterItFails(notesRead);
  restarted.namedAtTheNextStart = true;

  return {
      back,
      restarted,
      // The read finds the note: told saved, its key done with, and the form closed.
      {"NoteLostThenReadBackAndToldSaved", Start::enrolled, noteLost,
       joined({toTextNotes, textNoteSent("After lunch", "Hands itchy"),
               {"wait-for Your note is saved in your diary. 30", "snapshot-fault", "alert OK",
                "wait-for #addVoiceNoteBtn", "tap Text Notes", "wait-for After lunch", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         const std::string told = test.shownAtFault();
         EXPECT_THAT(told, HasSubstr("Success"));
         EXPECT_THAT(told, Not(HasSubstr("may have been saved")));
         expectEachStoredAndListed(test, "textNote", {"After lunch"});
         EXPECT_EQ(callsMade(test, "POST", "userTextDiary/saveUserTextDiary"), 1u) << "nothing sent again";
       }},
  };
}

// An answer of a questionnaire, as a row below gives it and finds it again after a restart.
struct KeptAnswer {
  std::string name;
  Start start;
  // The call its steps go by: the opening read is the first, the answer's step the second.
  std::string path;
  // From the start: the answer given and its Next; from the restart's home (or study list): the
  // questionnaire opened again.
  std::vector<std::string> answered;
  std::vector<std::string> reopened;
  std::string question;
  // Where the server keeps the answer, and how.
  std::string questionnaire;
  std::string StoredAnswer::*storedIn;
  std::string stored;
  // The screen that tells it, and what it shows of the next question.
  std::string screen;
  std::string next;
};

// The answer's step loses its reply, and the read after it drops too: told it may have been saved.
// It is kept in doubt across a restart, which names it, and the questionnaire's opening read after
// it finds it stored and tells it there; the next question is asked.
Road keptAcrossARestart(const KeptAnswer& kept) {
  const std::string answer = "Your answer to '" + kept.question + "'";
  const std::vector<std::string> namedAtTheStart = {"wait-for The app closed before a reply came 30", "snapshot-named",
                                                    "alert OK"};
  const bool newcomer = kept.start == Start::newcomer;
  Road road{.name = kept.name,
            .start = kept.start,
            .failed = {Fault::replyLost, "POST", kept.path, 2},
            .steps = joined({kept.answered, {"wait-for may have been saved 30", "snapshot-fault", "alert OK"}}),
            .restart = joined({newcomer ? namedAtTheStart : std::vector<std::string>{}, kept.reopened,
                               {"wait-for " + answer + " is saved. 30", "snapshot-told", "alert OK",
                                "wait-for " + kept.next, "wait-for-gone Loading", "snapshot-end"}}),
            .check =
                [kept, answer](const LostReplyRoadsTest& test) {
                  EXPECT_THAT(test.shownAtFault(), HasSubstr(answer + " may have been saved"));
                  EXPECT_THAT(test.shownAt("named"), HasSubstr(answer + " may have been saved.\": \"The app closed"));
                  const auto stored = test.answers(kept.questionnaire);
                  ASSERT_EQ(stored.size(), 1u);
                  EXPECT_EQ(stored.begin()->second.*kept.storedIn, kept.stored);
                  EXPECT_THAT(test.shownAt("told"), HasSubstr(kept.screen));
                  EXPECT_THAT(test.shownAtEnd(), HasSubstr(kept.next));
                },
            .alsoFailed = {{Fault::dropped, "POST", kept.path, 3}},
            // A newcomer chose a passcode as they signed up: the start opens the lock onto the study list.
            .restartEndsAtThePasscode = newcomer,
            .namedAtTheNextStart = !newcomer};
  return road;
}

std::vector<Road> answerKeptRoads() {
  return {
      keptAcrossARestart({"SurveyAnswerLostThenRestartToldOnOpening", Start::enrolled, "qir/survey/answer-save",
                          {"tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn"}, {"tap POEM"},
                          "Demo item W1: How has your skin felt this week?", "survey", &StoredAnswer::description,
                          "Better", "SurveyViewController", "Demo item W2"}),
      keptAcrossARestart({"ScreeningAnswerLostThenRestartToldOnOpening", Start::newcomer, "answers/save",
                          joined({toStudyList(), toScreening, {"tap Yes", "tap Next"}}),
                          joined({{"wait-for List of Studies", "wait-for-gone Loading"},
                                  {toScreening.begin(), toScreening.end() - 1}}),
                          "Demo item S1: Has a doctor told you that you have eczema?", "screening",
                          &StoredAnswer::description, "Yes", "ScreeningQuesViewController", "Demo item S2"}),
      keptAcrossARestart({"AdverseEventAnswerLostThenRestartToldOnOpening", Start::enrolled, "adverseEventAnswers/save",
                          firstAnswerGiven, {reportAdverseEvent.begin(), reportAdverseEvent.begin() + 5},
                          "Demo item A1: What happened?", "adverseEvent", &StoredAnswer::answer,
                          "Itchy rash on both wrists", "AddSideEffectViewController", "Demo item A2"}),
  };
}

INSTANTIATE_TEST_SUITE_P(AnswerKept, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(answerKeptRoads())),
                         roadName);
INSTANTIATE_TEST_SUITE_P(HeldAtTheEnd, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(heldAtTheEndRoads())), roadName);
INSTANTIATE_TEST_SUITE_P(LostNote, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(lostNoteRoads())), roadName);

}  // namespace
}  // namespace e2e
