// The one life of every thing given: each state has an exit, and each exit of the table is the move
// the real key and the kept things make, driven the way the app drives them.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "platform/foundation/app_folders.h"
#include "src/network/kept_things.h"
#include "src/network/listed_things.h"
#include "src/network/reply_texts.h"
#include "src/network/thing_life.h"
#include "tests/support/owed_words.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using Lifetime = SubmissionKey::Lifetime;

// The kind the notes' form keeps its things under, named with the install's secret.
std::string notesKind() { return KeptThings::readFrom(std::nullopt)->nameOf({"form", noteForm}); }
using S = ThingState;
using E = ThingEvent;

constexpr S everyState[] = {S::given,         S::sending,       S::sendingAgain,  S::stored,
                            S::refused,       S::inDoubt,       S::inDoubtLatestRefused,
                            S::inDoubtNamedUntold, S::settledUntold, S::missingUntold,
                            S::refusedUntold, S::leftUntold,    S::left};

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
  for (const S owing : {S::inDoubtNamedUntold, S::settledUntold, S::missingUntold, S::refusedUntold, S::leftUntold}) {
    EXPECT_TRUE(thingStateAfter(owing, E::told)) << toString(owing) << " owes words until they are seen";
  }
}

// The README's table of the life of a thing is this table, row for row.
TEST(ThingLifeTest, TheReadmesTableIsTheCodesTable) {
  const char* source = std::getenv("VELM_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "the tests run with the checkout named";
  std::ifstream readme(std::filesystem::path(source) / "README.md");
  ASSERT_TRUE(readme) << "README.md is read";
  std::set<std::string> documented;
  const std::regex row(R"(^\| `(\w+)` \| `(\w+)` \| `(\w+)` \|)");
  for (std::string line; std::getline(readme, line);) {
    std::smatch match;
    if (std::regex_search(line, match, row)) documented.insert(match[1].str() + " " + match[2].str() + " " + match[3].str());
  }
  std::set<std::string> coded;
  for (const ThingExit& exit : thingExits()) {
    coded.insert(std::string(toString(exit.from)) + " " + std::string(toString(exit.by)) + " " +
                 std::string(toString(exit.to)));
  }
  EXPECT_EQ(documented, coded);
}

class ThingLifeExitTest : public testing_support::AppTest {
 protected:
  std::filesystem::path file() const { return platform::AppFolders::library() / "kept-keys.json"; }
  const KeptThings::Owner robin{"7", "http://127.0.0.1:8080/api/"};
};

// A real thing in a real store: a note kept from its form, or an area named while in doubt (what
// nothing can send again once the program ends).
struct LivingThing {
  std::shared_ptr<KeptThings> store;
  std::shared_ptr<SubmissionKey> key;
  bool isArea = false;
  std::string name() const { return isArea ? "area" : "note after lunch"; }
};

class ThingLifeDriver {
 public:
  ThingLifeDriver(std::filesystem::path file, KeptThings::Owner owner) : file_(std::move(file)), owner_(std::move(owner)) {}

  LivingThing fresh(bool isArea) {
    std::filesystem::remove(file_);
    LivingThing thing{KeptThings::readFrom(file_), nullptr, isArea};
    if (isArea) {
      thing.key = thing.store->keyOf(owner_, thing.name(), "", SubmissionKey::Lifetime::whileTheThingLasts);
      return thing;
    }
    // Sent from its form, its list read before it left.
    thing.key = std::make_shared<SubmissionKey>();
    thing.store->listed(owner_, notesKind(), {});
    thing.store->keepFormThing(owner_, thing.name(), notesKind(), thing.key,
                               {"", "After lunch", thing.store->twinsListed(owner_, notesKind(), "After lunch"),
                                "Your note 'After lunch' is saved.", UnsentThing("note", "After lunch")});
    return thing;
  }

  // The program ends and starts again: the thing as the new store holds it.
  void restart(LivingThing& thing) {
    thing.store = KeptThings::readFrom(file_);
    if (thing.isArea) {
      thing.key = thing.store->keyOf(owner_, thing.name(), "", SubmissionKey::Lifetime::whileTheThingLasts);
    } else if (const auto kept = thing.store->formThingInDoubt(owner_, thing.name())) {
      thing.key = kept->key;
    }
  }

  // Each state made as the app makes it.
  void make(LivingThing& thing, S state) {
    auto& key = *thing.key;
    const auto send = [&] {
      key.key();
      key.sending();
    };
    const auto inDoubt = [&] {
      send();
      key.unanswered();
    };
    switch (state) {
      case S::given: return;
      case S::sending: return send();
      case S::sendingAgain: inDoubt(); return send();
      case S::stored: send(); return key.succeeded();
      case S::refused: send(); return key.refused(400);
      case S::inDoubt: return inDoubt();
      case S::inDoubtLatestRefused: inDoubt(); send(); return key.refused(400);
      case S::inDoubtNamedUntold: inDoubt(); return restart(thing);
      case S::settledUntold: inDoubt(); return thing.store->listed(owner_, notesKind(), {{"1", "After lunch"}});
      case S::missingUntold:
        inDoubt();
        thing.store->formClosed(owner_, notesKind());
        return thing.store->listed(owner_, notesKind(), {});
      case S::refusedUntold: send(); return thing.store->repliedWithoutItsScreen(thing.key, "Storage is full.");
      case S::leftUntold:
        inDoubt();
        thing.store->nameWhileInDoubt(thing.key, photographOf("Face"), "Your photograph of 'Face' may have been saved.");
        return restart(thing);
      case S::left: inDoubt(); return key.leave();
    }
  }

  // Each event as the app brings it.
  void bring(LivingThing& thing, E event) {
    auto& key = *thing.key;
    switch (event) {
      case E::sent: key.key(); return key.sending();
      case E::accepted: return key.succeeded();
      case E::refused: return key.refused(400);
      case E::refusedAsTooLate: return key.refused(refusedAsTooLate);
      case E::unanswered: return key.unanswered();
      case E::readShowsHeld:
        // A list read, where the thing is a note in doubt its list shows; else a read that tells it by
        // what it is.
        if (!thing.isArea && key.isInDoubt()) {
          return thing.store->listed(owner_, notesKind(), {{"1", "After lunch"}});
        }
        thing.store->settledElsewhere(owner_, thing.name(), "area", "Your photograph of 'Face' is saved.");
        return;
      case E::readShowsMissing: return key.replacedAfterShownMissing();
      case E::readShowsMissingElsewhere:
        thing.store->formClosed(owner_, notesKind());
        return thing.store->listed(owner_, notesKind(), {});
      case E::acceptedElsewhere: return thing.store->repliedWithoutItsScreen(thing.key, std::nullopt);
      case E::refusedElsewhere: return thing.store->repliedWithoutItsScreen(thing.key, "Storage is full.");
      case E::startedAfresh: return key.outlived();
      case E::told: testing_support::readOwedWordsAndTapOK(*thing.store, owner_); return;
      case E::participantLeaves: return key.leave();
      case E::leftBehind:
        thing.store->nameWhileInDoubt(thing.key, photographOf("Face"), "Your photograph of 'Face' may have been saved.");
        return restart(thing);
      case E::namedAtTheStart: return restart(thing);
    }
  }

  // What `event` needs the thing to be: an area for what is left behind by the program's end.
  static bool needsAnArea(const ThingExit& exit) {
    return exit.by == E::leftBehind || exit.from == S::leftUntold || exit.to == S::leftUntold;
  }

 private:
  std::filesystem::path file_;
  KeptThings::Owner owner_;
};

// A thing in each state as the app makes it, and each event as the app brings it: the state the
// real key and store reach is the exit's own.
TEST_F(ThingLifeExitTest, EachExitIsTheMoveTheKeyAndTheStoreMake) {
  ThingLifeDriver driver(file(), robin);
  for (const ThingExit& exit : thingExits()) {
    const std::string exitName = std::string(toString(exit.from)) + " by " + std::string(toString(exit.by));
    LivingThing thing = driver.fresh(ThingLifeDriver::needsAnArea(exit));
    driver.make(thing, exit.from);
    ASSERT_EQ(thing.key->state(), exit.from) << exitName;
    driver.bring(thing, exit.by);
    EXPECT_EQ(thing.key->state(), exit.to) << exitName;
  }
}

// Whatever the app does to a thing in any state, it moves only along an exit of the table: each of
// the key's and the store's operations either leaves it where it is or takes an exit named by one
// of the events that operation brings.
TEST_F(ThingLifeExitTest, NoOperationMovesAThingAlongAPairTheTableLacks) {
  struct Operation {
    std::string name;
    std::vector<E> brings;
    std::function<void(ThingLifeDriver&, LivingThing&)> run;
  };
  const auto event = [](E one) {
    return [one](ThingLifeDriver& driver, LivingThing& thing) { driver.bring(thing, one); };
  };
  const std::vector<Operation> operations = {
      {"sending", {E::sent}, event(E::sent)},
      {"succeeded", {E::accepted}, event(E::accepted)},
      {"refused", {E::refused}, event(E::refused)},
      {"refused as too late", {E::refusedAsTooLate}, event(E::refusedAsTooLate)},
      {"unanswered", {E::unanswered}, event(E::unanswered)},
      {"outlived", {E::startedAfresh}, event(E::startedAfresh)},
      {"replaced after shown missing", {E::readShowsMissing}, event(E::readShowsMissing)},
      {"left", {E::participantLeaves}, event(E::participantLeaves)},
      {"list shows it", {E::readShowsHeld}, event(E::readShowsHeld)},
      {"list lacks it", {E::readShowsMissingElsewhere}, event(E::readShowsMissingElsewhere)},
      {"late acceptance", {E::acceptedElsewhere, E::accepted}, event(E::acceptedElsewhere)},
      {"late refusal", {E::refusedElsewhere, E::refused}, event(E::refusedElsewhere)},
      {"OK on owed words", {E::told}, event(E::told)},
      // A call out when the program ends got no reply: it is named at the next start as in doubt.
      {"the program ends", {E::unanswered, E::leftBehind, E::namedAtTheStart}, event(E::leftBehind)},
      {"its own note says it went unanswered", {E::sent, E::unanswered},
       [](ThingLifeDriver&, LivingThing& thing) {
         thing.key->key();
         thing.key->sentWithoutAReply();
       }},
  };
  // Whether `to` is `from`, or an exit of it, or of that, by the events `brings`.
  const auto reached = [](S from, S to, const std::vector<E>& brings) {
    for (const E first : brings) {
      const auto once = thingStateAfter(from, first);
      if (!once) continue;
      if (*once == to) return true;
      for (const E second : brings) {
        if (thingStateAfter(*once, second) == to) return true;
      }
    }
    return false;
  };
  ThingLifeDriver driver(file(), robin);
  for (const bool isArea : {false, true}) {
    for (const S from : everyState) {
      for (const Operation& operation : operations) {
        LivingThing thing = driver.fresh(isArea);
        driver.make(thing, from);
        if (thing.key->state() != from) continue;  // a state this kind of thing never reaches
        operation.run(driver, thing);
        const S to = thing.key->state();
        if (to == from) continue;
        EXPECT_TRUE(reached(from, to, operation.brings)) << (isArea ? "area " : "note ") << toString(from) << " by " << operation.name << " to "
                            << toString(to) << ": a move the table lacks";
      }
    }
  }
}

// A recording's own note says its call left and no reply was read, while its key was written as
// something else before the program ended (the reply came, the note was not rewritten yet): it is in
// doubt, and read for before it goes again, unless a read already showed it held.
TEST_F(ThingLifeExitTest, AThingItsOwnNoteSaysWentUnansweredIsInDoubtWhateverItsKeySays) {
  ThingLifeDriver driver(file(), robin);
  const std::vector<std::pair<S, S>> rows = {
      {S::given, S::inDoubt},   {S::stored, S::inDoubt},        {S::refused, S::inDoubt},
      {S::left, S::inDoubt},    {S::inDoubt, S::inDoubt},       {S::inDoubtLatestRefused, S::inDoubtLatestRefused},
      {S::sending, S::sending}, {S::settledUntold, S::settledUntold},
  };
  for (const auto& [from, to] : rows) {
    LivingThing thing = driver.fresh(false);
    driver.make(thing, from);
    thing.key->key();
    thing.key->sentWithoutAReply();
    EXPECT_EQ(thing.key->state(), to) << toString(from);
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
  EXPECT_EQ(neverSent->state(), S::given) << "nothing left to let go";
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
  store->nameWhileInDoubt(sentUnanswered(robin, "thigh"), photographOf("Thigh"), "Your photograph of 'Thigh' may have been saved.");
  const KeptThings::Owner sam{"8", robin.backEnd};
  store->nameWhileInDoubt(sentUnanswered(sam, "head"), photographOf("Head"), "Your photograph of 'Head' may have been saved.");
  sentUnanswered(robin, "copy");
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*store, robin).empty()) << "in this run its screen holds it";

  auto next = KeptThings::readFrom(file());
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(*next, robin), std::vector<std::string>{"Your photograph of 'Thigh' may have been saved."});
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*next, robin).empty()) << "told once";
  EXPECT_EQ(next->stateOf(robin, "thigh"), S::left);
  EXPECT_EQ(next->stateOf(robin, "copy"), S::inDoubt);
  EXPECT_EQ(next->stateOf(sam, "head"), S::leftUntold) << "Sam's waits for Sam";
  auto later = KeptThings::readFrom(file());
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(*later, sam), std::vector<std::string>{"Your photograph of 'Head' may have been saved."});
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*later, robin).empty()) << "left, it is not told again";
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
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*store, robin).empty()) << "in this run its form holds it";

  const std::string named = "Your note 'After lunch' may have been saved. " +
                            std::string(reply_texts::formThingInDoubtAtTheEnd);
  store = KeptThings::readFrom(file());
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(*store, robin), std::vector<std::string>{named});
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*store, robin).empty()) << "told once";
  EXPECT_EQ(store->stateOf(robin, "note after lunch"), S::inDoubt);
  ASSERT_TRUE(store->formThingInDoubt(robin, "note after lunch")) << "its words given again are read for";

  store = KeptThings::readFrom(file());
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*store, robin).empty()) << "named at one start only";
  key = store->formThingInDoubt(robin, "note after lunch")->key;
  submit();
  store = KeptThings::readFrom(file());
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(*store, robin), std::vector<std::string>{named}) << "sent again, it is named again";
}

// A form's thing in doubt named over the sign-in screen as the session ends is not named again at
// the next start once its words were seen there (the app never closed); words another thing's, or
// not yet seen, leave it named. It stays in doubt either way.
TEST_F(ThingLifeExitTest, AFormsThingNamedAsTheSessionEndsIsNotNamedAgainOnceSeen) {
  auto store = KeptThings::readFrom(file());
  const auto sentInDoubt = [&](const std::string& name, const std::string& title) {
    auto key = std::make_shared<SubmissionKey>();
    store->keepFormThing(robin, name, notesKind(), key,
                         {"", title, std::nullopt, "", UnsentThing("note", title, SendOutcome::maybeSaved)});
    key->key();
    key->sending();
    key->unanswered();
    return key;
  };
  const auto lunch = sentInDoubt("note after lunch", "After lunch");
  sentInDoubt("note at night", "At night");
  const std::vector<std::string> told = {"Your note 'After lunch' may have been saved.",
                                         "Your note 'Dinner' was not saved."};
  const KeptThings::Owner omar{"8", robin.backEnd};
  EXPECT_TRUE(store->inDoubtNamedBy(omar, told).empty()) << "robin's things";
  const auto named = store->inDoubtNamedBy(robin, told);
  EXPECT_EQ(named, std::vector{lunch});
  store->namedAtTheSessionEnd(named);

  store = KeptThings::readFrom(file());
  const auto owed = testing_support::readOwedWordsAndTapOK(*store, robin);
  ASSERT_EQ(owed.size(), 1u);
  EXPECT_THAT(owed[0], testing::StartsWith("Your note 'At night' may have been saved.")) << "not seen yet";
  EXPECT_EQ(store->stateOf(robin, "note after lunch"), S::inDoubt) << "read for where it is shown";
}

// A thing no screen shows (a new password) is named at the next start without sending the
// participant to look for it, as a plural where it was one.
TEST_F(ThingLifeExitTest, AFormsThingNoScreenShowsIsNamedWithoutAPlaceToLook) {
  auto store = KeptThings::readFrom(file());
  auto key = std::make_shared<SubmissionKey>();
  UnsentThing change("new password and profile changes", std::nullopt, SendOutcome::maybeSaved, true);
  change.shownInTheApp = false;
  store->keepFormThing(robin, "account edit", notesKind(), key, {"", "", std::nullopt, "", change});
  key->key();
  key->sending();
  key->unanswered();

  store = KeptThings::readFrom(file());
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(*store, robin),
            std::vector<std::string>{"Your new password and profile changes may have been saved. " +
                                     std::string(reply_texts::unshownFormThingInDoubtAtTheEnd)});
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
      EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*store, robin).empty()) << row.name;
      EXPECT_TRUE(key->isInDoubt()) << row.name;
      if (row.toldOnItsForm) {
        EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*KeptThings::readFrom(file()), robin).empty()) << "not named at the next start";
      }
      continue;
    }
    EXPECT_FALSE(key->isInDoubt()) << "nothing can send it again";
    store = KeptThings::readFrom(file());
    EXPECT_EQ(testing_support::readOwedWordsAndTapOK(*store, robin), std::vector<std::string>{missing}) << "told after a restart";
    EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*store, robin).empty()) << "told once";
    EXPECT_EQ(store->stateOf(robin, "note after lunch"), std::nullopt);
  }
}

}  // namespace
}  // namespace app
