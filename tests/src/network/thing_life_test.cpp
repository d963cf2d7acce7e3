// The one life of every thing given: each state has an exit, and each exit of the table is the move
// the real key and the kept things make, driven the way the app drives them.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "platform/foundation/app_folders.h"
#include "src/network/kept_things.h"
#include "src/network/listed_things.h"
#include "src/network/reply_texts.h"
#include "src/network/thing_life.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using Lifetime = SubmissionKey::Lifetime;

// The kind the notes' form keeps its things under, named with the install's secret.
std::string notesKind() { return KeptThings::readFrom(std::nullopt)->nameOf({"form", noteForm}); }
using S = ThingState;
using E = ThingEvent;

constexpr S everyState[] = {S::given,         S::sending,       S::stored, S::refused,
                            S::inDoubt,       S::settledUntold, S::missingUntold, S::left};

TEST(ThingLifeTest, EveryStateHasAnExitAndEachExitIsWrittenOnce) {
  std::set<std::pair<S, E>> seen;
  for (const ThingExit& exit : thingExits()) {
    EXPECT_TRUE(seen.emplace(exit.from, exit.by).second) << toString(exit.from) << " has one exit by each event";
    EXPECT_EQ(thingStateAfter(exit.from, exit.by), exit.to);
    EXPECT_FALSE(exit.words.empty()) << toString(exit.from) << " to " << toString(exit.to) << " says something";
  }
  for (const S state : everyState) {
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [state](const auto& exit) { return exit.first == state; }))
        << toString(state) << " is a place to wait for good";
  }
  EXPECT_EQ(thingStateAfter(S::sending, E::participantLeaves), std::nullopt) << "a call out is never left";
  EXPECT_EQ(thingStateAfter(S::stored, E::leftBehind), std::nullopt);
}

class ThingLifeExitTest : public testing_support::AppTest {
 protected:
  std::filesystem::path file() const { return platform::AppFolders::library() / "kept-keys.json"; }
  const KeptThings::Owner robin{"7", "http://127.0.0.1:8080/api/"};
};

// A thing in each state as the app makes it, and each event as the app brings it: the state the
// real key or store reaches is the exit's own.
TEST_F(ThingLifeExitTest, EachExitIsTheMoveTheKeyAndTheStoreMake) {
  struct Thing {
    std::shared_ptr<KeptThings> store;
    std::shared_ptr<SubmissionKey> key;
    // The form's thing a list read settles, by its name in the store.
    std::string formName;
  };
  const auto sent = [](Thing& thing) {
    thing.key->key();
    thing.key->sending();
  };
  const auto inDoubt = [&](Thing& thing) {
    sent(thing);
    thing.key->unanswered();
  };
  // A note sent from its form, its list read before it left.
  const auto keptNote = [&](Thing& thing) {
    thing.store->listed(robin, notesKind(), {});
    thing.store->keepFormThing(robin, thing.formName, notesKind(), thing.key,
                               {"", "After lunch", thing.store->twinsListed(robin, notesKind(), "After lunch"),
                                "Your note 'After lunch' is saved.", UnsentThing("note", "After lunch")});
  };
  // Its form closed, the list read where the participant looks holds nothing of it.
  const auto shownMissingElsewhere = [&](Thing& thing) {
    thing.store->formClosed(robin, notesKind());
    thing.store->listed(robin, notesKind(), {});
  };
  // Each state made as the app makes it, on a fresh store.
  const std::map<S, std::function<void(Thing&)>> make = {
      {S::given, [](Thing&) {}},
      {S::sending, sent},
      {S::stored, [&](Thing& thing) { sent(thing); thing.key->succeeded(); }},
      {S::refused, [&](Thing& thing) { sent(thing); thing.key->refused(400); }},
      {S::inDoubt, inDoubt},
      {S::settledUntold,
       [&](Thing& thing) {
         keptNote(thing);
         inDoubt(thing);
         thing.store->listed(robin, notesKind(), {{"1", "After lunch"}});
       }},
      {S::missingUntold,
       [&](Thing& thing) {
         keptNote(thing);
         inDoubt(thing);
         shownMissingElsewhere(thing);
       }},
      {S::left, [&](Thing& thing) { inDoubt(thing); thing.key->leave(); }},
  };
  // Each event as the app brings it.
  const std::map<E, std::function<void(Thing&)>> bring = {
      {E::sent, [](Thing& thing) { thing.key->key(); thing.key->sending(); }},
      {E::accepted, [](Thing& thing) { thing.key->succeeded(); }},
      {E::refused, [](Thing& thing) { thing.key->refused(400); }},
      {E::unanswered, [](Thing& thing) { thing.key->unanswered(); }},
      {E::readShowsHeld,
       [&](Thing& thing) {
         // Its list as read before it left, then the read that shows it.
         thing.store->listed(robin, notesKind(), {{"1", "After lunch"}});
       }},
      {E::readShowsMissing, [](Thing& thing) { thing.key->outlived(); }},
      {E::readShowsMissingElsewhere, shownMissingElsewhere},
      {E::told, [&](Thing& thing) { EXPECT_EQ(thing.store->tellEveryUntold(robin).size(), 1u); }},
      {E::participantLeaves, [](Thing& thing) { thing.key->leave(); }},
      {E::leftBehind,
       [&](Thing& thing) {
         thing.store->nameWhileInDoubt(thing.key, "Your photograph of 'Face' may have been saved.");
         // The program ends and starts again.
         thing.store = KeptThings::readFrom(file());
         thing.key = thing.store->keyOf(robin, "area", "", Lifetime::whileTheThingLasts);
         EXPECT_EQ(thing.store->tellEveryUntold(robin),
                   std::vector<std::string>{"Your photograph of 'Face' may have been saved."});
       }},
  };
  for (const ThingExit& exit : thingExits()) {
    std::filesystem::remove(file());
    Thing thing{KeptThings::readFrom(file()), nullptr, "note after lunch"};
    const bool untoldFrom = exit.from == S::settledUntold || exit.from == S::missingUntold;
    const bool toUntold = exit.by == E::readShowsHeld || exit.by == E::readShowsMissingElsewhere;
    if (untoldFrom || toUntold) {
      thing.key = std::make_shared<SubmissionKey>();
      if (toUntold) keptNote(thing);
    } else {
      thing.key = thing.store->keyOf(robin, "area", "", Lifetime::whileTheThingLasts);
    }
    make.at(exit.from)(thing);
    const std::string exitName = std::string(toString(exit.from)) + " to " + std::string(toString(exit.to));
    const auto before = untoldFrom ? thing.store->stateOf(robin, thing.formName) : std::optional(thing.key->state());
    ASSERT_EQ(before, exit.from) << exitName;
    bring.at(exit.by)(thing);
    const auto after = toUntold ? thing.store->stateOf(robin, thing.formName) : std::optional(thing.key->state());
    EXPECT_EQ(after, exit.to) << exitName;
  }
}

// A thing the participant left counts toward no bound, nor does what it was given with, and the
// back end may still hold it: given again, it is asked about. A thing never sent and left is not.
TEST_F(ThingLifeExitTest, ALeftThingCountsTowardNoBoundAndIsAskedAboutWhenGivenAgain) {
  auto store = KeptThings::readFrom(file());
  // Past the participant's bound, were they counted: each Keep holds two things.
  for (std::size_t keep = 0; keep <= ThingKeys::mostInDoubt / 2; ++keep) {
    const std::string together = "keep " + std::to_string(keep);
    auto area = store->keyOf(robin, "area " + std::to_string(keep), "", Lifetime::whileTheThingLasts, together);
    auto copy = store->keyOf(robin, "copy " + std::to_string(keep), "", Lifetime::whileTheThingLasts, together);
    area->key();
    area->sending();
    area->unanswered();
    copy->key();
    copy->sending();
    copy->succeeded();
    area->leave();
    EXPECT_TRUE(area->mayBeHeld());
  }
  EXPECT_EQ(store->refusalOfAnotherInDoubt(robin), std::nullopt);
  const auto restarted = KeptThings::readFrom(file());
  EXPECT_EQ(restarted->refusalOfAnotherInDoubt(robin), std::nullopt);
  const auto area = restarted->keyOf(robin, "area 0", "", Lifetime::whileTheThingLasts, "keep 0");
  EXPECT_EQ(area->state(), S::left) << "kept, however many others came";
  EXPECT_TRUE(area->mayBeHeld());
  EXPECT_TRUE(restarted->keyOf(robin, "copy 0", "", Lifetime::whileTheThingLasts, "keep 0")->wasLatestAccepted());

  auto neverSent = std::make_shared<SubmissionKey>();
  neverSent->leave();
  EXPECT_EQ(neverSent->state(), S::left);
  EXPECT_FALSE(neverSent->mayBeHeld()) << "the back end cannot hold what never left";
}

// The settled half of a Keep whose other half is in doubt, or left, is kept past the back end's two
// days: the same Keep later sends nothing of it again. With neither, it goes as any settled key.
TEST_F(ThingLifeExitTest, ASettledHalfOutlastsTwoDaysWhileTheOtherHalfIsInDoubtOrLeft) {
  auto& clock = useTestClock();
  auto store = KeptThings::readFrom(file());
  const auto keep = [&](const std::string& name, bool leave, bool areaSettles) {
    auto area = store->keyOf(robin, name + " area", "", Lifetime::whileTheThingLasts, name);
    auto copy = store->keyOf(robin, name + " copy", "", Lifetime::whileTheThingLasts, name);
    area->key();
    area->sending();
    if (areaSettles) area->succeeded();
    else area->unanswered();
    if (leave) area->leave();
    copy->key();
    copy->sending();
    copy->succeeded();
  };
  keep("in doubt", false, false);
  keep("left", true, false);
  keep("whole", false, true);
  clock.advance(keyLifetimeSeconds + 60);
  const auto restarted = KeptThings::readFrom(file());
  const auto copyOf = [&](const std::string& name) {
    return restarted->keyOf(robin, name + " copy", "", Lifetime::whileTheThingLasts, name);
  };
  EXPECT_TRUE(copyOf("in doubt")->wasLatestAccepted());
  EXPECT_TRUE(copyOf("left")->wasLatestAccepted());
  EXPECT_FALSE(copyOf("whole")->wasLatestAccepted()) << "settled whole, its keys lapse with the back end's";
}

// An area in doubt when the program ended, named as it was sent, is told at its owner's next look
// and left; one of another participant's waits for theirs; one with no name stays in doubt.
TEST_F(ThingLifeExitTest, AThingInDoubtAtTheProgramsEndIsToldAtTheNextStartAndLeft) {
  auto store = KeptThings::readFrom(file());
  const auto sentUnanswered = [&](const KeptThings::Owner& owner, const std::string& name) {
    auto key = store->keyOf(owner, name, "", Lifetime::whileTheThingLasts);
    key->key();
    key->sending();
    key->unanswered();
    return key;
  };
  store->nameWhileInDoubt(sentUnanswered(robin, "thigh"), "Your photograph of 'Thigh' may have been saved.");
  const KeptThings::Owner sam{"8", robin.backEnd};
  store->nameWhileInDoubt(sentUnanswered(sam, "head"), "Your photograph of 'Head' may have been saved.");
  sentUnanswered(robin, "copy");
  EXPECT_TRUE(store->tellEveryUntold(robin).empty()) << "in this run its screen holds it";

  auto next = KeptThings::readFrom(file());
  EXPECT_EQ(next->tellEveryUntold(robin), std::vector<std::string>{"Your photograph of 'Thigh' may have been saved."});
  EXPECT_TRUE(next->tellEveryUntold(robin).empty()) << "told once";
  EXPECT_EQ(next->stateOf(robin, "thigh"), S::left);
  EXPECT_EQ(next->stateOf(robin, "copy"), S::inDoubt);
  EXPECT_EQ(next->stateOf(sam, "head"), S::inDoubt) << "Sam's waits for Sam";
  auto later = KeptThings::readFrom(file());
  EXPECT_EQ(later->tellEveryUntold(sam), std::vector<std::string>{"Your photograph of 'Head' may have been saved."});
  EXPECT_TRUE(later->tellEveryUntold(robin).empty()) << "left, it is not told again";
  EXPECT_EQ(later->stateOf(robin, "thigh"), S::left);
}

// A note in doubt when the program ended is named at its owner's next start by the name its form
// gave, once, and stays in doubt: its words given again are read for first. Sent again and ended
// again in doubt, it is named again.
TEST_F(ThingLifeExitTest, AFormsThingInDoubtAtTheProgramsEndIsNamedAtTheNextStartAndStaysInDoubt) {
  auto store = KeptThings::readFrom(file());
  auto key = std::make_shared<SubmissionKey>();
  const auto submit = [&] {
    store->keepFormThing(robin, "note after lunch", notesKind(), key,
                         {"", "After lunch", std::nullopt, "", UnsentThing("note", "After lunch")});
    key->key();
    key->sending();
    key->unanswered();
  };
  submit();
  EXPECT_TRUE(store->tellEveryUntold(robin).empty()) << "in this run its form holds it";

  const std::string named = "Your note 'After lunch' may have been saved. " +
                            std::string(reply_texts::formThingInDoubtAtTheEnd);
  store = KeptThings::readFrom(file());
  EXPECT_EQ(store->tellEveryUntold(robin), std::vector<std::string>{named});
  EXPECT_TRUE(store->tellEveryUntold(robin).empty()) << "told once";
  EXPECT_EQ(store->stateOf(robin, "note after lunch"), S::inDoubt);
  ASSERT_TRUE(store->formThingInDoubt(robin, "note after lunch")) << "its words given again are read for";

  store = KeptThings::readFrom(file());
  EXPECT_TRUE(store->tellEveryUntold(robin).empty()) << "named at one start only";
  key = store->formThingInDoubt(robin, "note after lunch")->key;
  submit();
  store = KeptThings::readFrom(file());
  EXPECT_EQ(store->tellEveryUntold(robin), std::vector<std::string>{named}) << "sent again, it is named again";
}

// A list read that holds nothing new like a note in doubt proves it missing. Where the participant
// looks, its form closed and nothing on the phone able to send it again, they are told it was not
// saved, once, across a restart too; while its form holds its words, where the read cannot tell,
// while its call is out, or where its form told it not saved already, nothing is told (nor at the
// next start) and it stays in doubt.
TEST_F(ThingLifeExitTest, AReadElsewhereTellsAFormsThingMissingOnceItsFormIsClosed) {
  struct Case {
    std::string name;
    bool formClosed;
    // The list as read before it left holds a note just like it; then, unknown, nothing tells.
    bool listBeforeUnknown;
    bool callOut;
    bool toldOnItsForm;
    bool told;
  };
  const std::string missing =
      "Your note 'After lunch' was not saved. " + std::string(reply_texts::formThingMissingWordsGone);
  for (const Case& row : std::vector<Case>{{"closed", true, false, false, false, true},
                                           {"on its form", false, false, false, false, false},
                                           {"no list before", true, true, false, false, false},
                                           {"its call out", true, false, true, false, false},
                                           {"told on its form", true, false, false, true, false}}) {
    std::filesystem::remove(file());
    auto store = KeptThings::readFrom(file());
    auto key = std::make_shared<SubmissionKey>();
    if (!row.listBeforeUnknown) store->listed(robin, notesKind(), {{"1", "After lunch"}});
    store->keepFormThing(robin, "note after lunch", notesKind(), key,
                         {"", "After lunch", store->twinsListed(robin, notesKind(), "After lunch"), "",
                          UnsentThing("note", "After lunch")});
    key->key();
    key->sending();
    if (!row.callOut) key->unanswered();
    if (row.toldOnItsForm) store->toldMissingUnder(key);
    if (row.formClosed) store->formClosed(robin, notesKind());
    store->listed(robin, notesKind(), {{"1", "After lunch"}});
    EXPECT_EQ(store->stateOf(robin, "note after lunch"), row.told ? S::missingUntold : key->state()) << row.name;
    if (!row.told) {
      EXPECT_TRUE(store->tellEveryUntold(robin).empty()) << row.name;
      EXPECT_TRUE(key->isInDoubt()) << row.name;
      if (row.toldOnItsForm) {
        EXPECT_TRUE(KeptThings::readFrom(file())->tellEveryUntold(robin).empty()) << "not named at the next start";
      }
      continue;
    }
    EXPECT_FALSE(key->isInDoubt()) << "nothing can send it again";
    store = KeptThings::readFrom(file());
    EXPECT_EQ(store->tellEveryUntold(robin), std::vector<std::string>{missing}) << "told after a restart";
    EXPECT_TRUE(store->tellEveryUntold(robin).empty()) << "told once";
    EXPECT_EQ(store->stateOf(robin, "note after lunch"), std::nullopt);
  }
}

}  // namespace
}  // namespace app
