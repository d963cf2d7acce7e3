// A questionnaire's step whose reply never came is kept with its questionnaire: the next screen of
// it takes the step over, with its key and what it left as, after the screen closed, a sign-out or
// a restart, and only for the participant who gave it; a read that shows it stored settles it,
// theirs until they are told, once.
#include <gtest/gtest.h>

#include "src/network/idempotency_key.h"
#include "src/network/kept_things.h"
#include "src/network/listed_things.h"
#include "tests/src/network/kept_keys_fixture.h"
#include "tests/support/owed_words.h"

namespace app {
namespace {

constexpr const char* poem = "survey 3";
constexpr const char* told = "Your answer to 'W1' is saved.";
const UnsentThing w1{"answer to", "W1", SendOutcome::maybeSaved};

class QuestionnaireStepKeysTest : public KeptKeysFixture {
 protected:
  // A screen of `questionnaire` whose step from W1 left and got no reply; answers its key.
  static std::string stepLeftInDoubt(const std::string& questionnaire = poem, const std::string& stamp = "1 F a -") {
    QuestionnaireStepKeys screen;
    screen.keptAs(questionnaire);
    screen.leaving(stamp, told, w1);
    const std::string key = screen.submission()->key();
    screen.submission()->sending();
    screen.submission()->unanswered();
    return key;
  }
  static QuestionnaireStepKeys nextScreen(const std::string& questionnaire = poem) {
    QuestionnaireStepKeys screen;
    screen.keptAs(questionnaire);
    return screen;
  }
};

TEST_F(QuestionnaireStepKeysTest, TheNextScreenTakesOverAStepInDoubtAfterARestartOrASignOut) {
  const std::string key = stepLeftInDoubt();
  restart();
  QuestionnaireStepKeys other = nextScreen("survey 4");
  EXPECT_FALSE(other.takeOverKeptStep()) << "another questionnaire's";
  signIn(8);
  QuestionnaireStepKeys someoneElse = nextScreen();
  EXPECT_FALSE(someoneElse.takeOverKeptStep()) << "another participant's";
  signIn(7);
  QuestionnaireStepKeys next = nextScreen();
  EXPECT_EQ(next.takeOverKeptStep(), "1 F a -");
  EXPECT_TRUE(next.awaitsARead());
  EXPECT_EQ(next.submission()->key(), key) << "it goes again under its key once a read shows it missing";
}

TEST_F(QuestionnaireStepKeysTest, AStepInDoubtAsTheProgramEndedIsNamedOnceAtTheStartAndStaysInDoubt) {
  stepLeftInDoubt();
  restart();
  const auto named = testing_support::readOwedWordsAndTapOK();
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].rfind("Your answer to 'W1' may have been saved. The app closed", 0), 0u) << named[0];
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK().empty()) << "named once";
  EXPECT_EQ(nextScreen().takeOverKeptStep(), "1 F a -") << "still in doubt: read for before it goes again";
}

TEST_F(QuestionnaireStepKeysTest, AStepOfAQuestionnaireFoundHandedInIsSettledAndToldOnce) {
  stepLeftInDoubt();
  QuestionnaireStepKeys::handedIn("survey 4");
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK().empty()) << "another questionnaire's";
  QuestionnaireStepKeys::handedIn(poem);
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(), std::vector<std::string>{told});
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK().empty()) << "told once";
  EXPECT_FALSE(nextScreen().takeOverKeptStep()) << "nothing left in doubt";
}

TEST_F(QuestionnaireStepKeysTest, AStepAnsweredOrUnnamedIsNotKept) {
  QuestionnaireStepKeys answered = nextScreen();
  answered.leaving("1 F a -", told, w1);
  answered.submission()->key();
  answered.submission()->sending();
  answered.replyArrived();
  QuestionnaireStepKeys unnamed;
  unnamed.leaving("2 F b -", told, w1);
  unnamed.submission()->key();
  unnamed.submission()->sending();
  unnamed.submission()->unanswered();
  restart();
  EXPECT_FALSE(nextScreen().takeOverKeptStep());
}

TEST_F(QuestionnaireStepKeysTest, AStepFromTheNextQuestionIsANewThingKeptAsItLeft) {
  QuestionnaireStepKeys screen = nextScreen();
  screen.leaving("1 F a -", told, w1);
  const std::string first = screen.submission()->key();
  screen.submission()->sending();
  screen.replyArrived();
  screen.leaving("2 F b -", "Your answer to 'W2' is saved.", w1);
  EXPECT_NE(screen.submission()->key(), first);
  screen.submission()->sending();
  screen.submission()->unanswered();
  restart();
  EXPECT_EQ(nextScreen().takeOverKeptStep(), "2 F b -");
}

TEST_F(QuestionnaireStepKeysTest, AStepShownStoredIsToldOnceHereOrOnTheNextScreen) {
  stepLeftInDoubt();
  QuestionnaireStepKeys onShow = nextScreen();
  ASSERT_TRUE(onShow.takeOverKeptStep());
  EXPECT_EQ(onShow.keptStepStored(true), told);
  EXPECT_FALSE(onShow.isInDoubt());
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK().empty()) << "told already";

  stepLeftInDoubt();
  QuestionnaireStepKeys covered = nextScreen();
  ASSERT_TRUE(covered.takeOverKeptStep());
  EXPECT_FALSE(covered.keptStepStored(false));
  restart();
  EXPECT_FALSE(nextScreen().takeOverKeptStep()) << "settled: nothing goes again";
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(), std::vector<std::string>{told});
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK().empty());
}

// An adverse event's report steps are kept under the event alone; its list tells a step of it
// stored only once it lists the event reported (handed in), never while it is "Not yet reported".
TEST_F(QuestionnaireStepKeysTest, AnEventListedAsReportedSettlesItsKeptStepOnce) {
  stepLeftInDoubt(adverseEventStepsKeptAs(7, false));
  const auto listing = [](std::int64_t id, std::optional<bool> reported) {
    SideEffectData event;
    event.adverseEventId = id;
    event.reported = reported;
    SideEffectsModel list;
    list.data = std::vector<SideEffectData>{event};
    adverseEventsListed(list);
  };
  listing(7, false);
  listing(8, std::nullopt);
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK().empty()) << "not handed in, or another event";
  listing(7, std::nullopt);
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(), std::vector<std::string>{told});
  listing(7, true);
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK().empty()) << "told once";
  EXPECT_FALSE(nextScreen(adverseEventStepsKeptAs(7, false)).takeOverKeptStep()) << "nothing left in doubt";
}

}  // namespace
}  // namespace app
