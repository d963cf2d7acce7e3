// The keys of things the phone may send again, kept in the data folder: a restart is a new store
// reading the same file; each key is handed only to the participant and back end it was made for;
// a key the back end no longer keeps is never handed out; and a file that cannot be read or
// written costs only the keeping, never a request.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/secure_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/security/keychain.h"
#include "platform/security/sha256.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/kept_things.h"
#include "src/network/reply_texts.h"
#include "tests/platform/foundation/exhausted_descriptors.h"
#include "tests/support/owed_words.h"
#include "tests/support/app_test.h"
#include "tests/support/planted_files.h"

namespace app {
namespace {

using Lifetime = SubmissionKey::Lifetime;

// `key` went, and no reply came: its thing is in doubt.
std::shared_ptr<SubmissionKey> leftUnanswered(const std::shared_ptr<SubmissionKey>& key) {
  key->key();
  key->sending();
  key->unanswered();
  return key;
}

class KeptKeysTest : public testing_support::AppTest {
 protected:
  void TearDown() override {
    platform::SecureFile::interruptBeforeRenameForTesting(nullptr);
    AppConfig::shared().apiBaseURL = configuredBackEnd;
    AppTest::TearDown();
  }

  std::filesystem::path file() const { return platform::AppFolders::library() / "kept-keys.json"; }
  // The program started again on the same data folder.
  std::shared_ptr<KeptThings> restarted() const { return KeptThings::readFrom(file()); }
  nlohmann::json keptInFile() const {
    std::ifstream stored(file());
    return nlohmann::json::parse(stored, nullptr, false).value("keys", nlohmann::json::array());
  }

  const std::string configuredBackEnd = AppConfig::shared().apiBaseURL;
  const KeptThings::Owner robin{"7", "http://127.0.0.1:8080/api/"};
};

TEST_F(KeptKeysTest, AThingKeepsItsKeyAcrossARestartUntilItIsDoneWith) {
  auto store = KeptThings::readFrom(file());
  const std::string ticket = store->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key();
  const std::string photograph = store->keyOf(robin, "front photo", "", Lifetime::whileTheThingLasts)->key();
  auto accepted = store->keyOf(robin, "note", "", Lifetime::untilAccepted);
  const std::string note = accepted->key();
  accepted->succeeded();

  auto second = restarted();
  EXPECT_EQ(second->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key(), ticket) << "its reply never came";
  auto again = second->keyOf(robin, "front photo", "", Lifetime::whileTheThingLasts);
  EXPECT_EQ(again->key(), photograph) << "a photograph keeps its key after its reply";
  EXPECT_NE(second->keyOf(robin, "note", "", Lifetime::untilAccepted)->key(), note) << "accepted: a new note";

  again->sending();
  again->refused(refusedAsTooLate);
  EXPECT_NE(restarted()->keyOf(robin, "front photo", "", Lifetime::whileTheThingLasts)->key(), photograph)
      << "refused as too late, its key is gone from the file too";
}

// A thing named by what it is keeps where it stands across a restart: accepted, in doubt, or
// neither (refused with a reason), so one no list shows is known held without sending it again.
TEST_F(KeptKeysTest, AThingsAcceptanceAndDoubtOutlastARestart) {
  auto store = KeptThings::readFrom(file());
  const auto leaves = [&store, this](const char* name, void (SubmissionKey::*reply)()) {
    auto key = store->keyOf(robin, name, "", Lifetime::whileTheThingLasts);
    key->key();
    key->sending();
    ((*key).*reply)();
  };
  leaves("area accepted", &SubmissionKey::succeeded);
  leaves("area lost", &SubmissionKey::unanswered);
  auto refused = store->keyOf(robin, "area refused", "", Lifetime::whileTheThingLasts);
  refused->key();
  refused->sending();
  refused->refused(400);

  auto second = restarted();
  const auto accepted = second->keyOf(robin, "area accepted", "", Lifetime::whileTheThingLasts);
  EXPECT_TRUE(accepted->wasLatestAccepted());
  EXPECT_FALSE(accepted->isInDoubt());
  const auto lost = second->keyOf(robin, "area lost", "", Lifetime::whileTheThingLasts);
  EXPECT_TRUE(lost->isInDoubt());
  EXPECT_FALSE(lost->wasLatestAccepted());
  const auto again = second->keyOf(robin, "area refused", "", Lifetime::whileTheThingLasts);
  EXPECT_FALSE(again->wasLatestAccepted() || again->isInDoubt()) << "refused: sent again when given again";
  accepted->sending();
  EXPECT_FALSE(restarted()->keyOf(robin, "area accepted", "", Lifetime::whileTheThingLasts)->wasLatestAccepted())
      << "sent again, its acceptance is the new call's to tell";
}

// While a reply's handler records what it taught, the keys it settled stay in the file as they
// were: a kill there finds the thing still in doubt. A call leaving meanwhile is written at once.
TEST_F(KeptKeysTest, WhatAReplyTaughtIsRecordedBeforeItsKeyLeavesTheFile) {
  auto store = KeptThings::readFrom(file());
  auto turn = store->keyOf(robin, "switch", "", Lifetime::untilAccepted);
  turn->key();
  turn->sending();
  {
    const LearntBeforeKeysGo learntFirst;
    turn->succeeded();
    EXPECT_TRUE(restarted()->keyOf(robin, "switch", "", Lifetime::untilAccepted)->isInDoubt())
        << "killed before the handler is done, the turn is in doubt, to be read for";
    auto next = store->keyOf(robin, "note", "", Lifetime::untilAccepted);
    next->key();
    next->sending();
    auto killedThere = restarted();
    EXPECT_TRUE(killedThere->keyOf(robin, "note", "", Lifetime::untilAccepted)->isInDoubt()) << "it left: on disk";
  }
  auto second = restarted();
  EXPECT_FALSE(second->keyOf(robin, "switch", "", Lifetime::untilAccepted)->isInDoubt()) << "then it goes";
  EXPECT_TRUE(second->keyOf(robin, "note", "", Lifetime::untilAccepted)->isInDoubt());
}

// A thing named by what it is that a read or a sign-in shows held where the participant was not
// looking ends its doubt there and is theirs, settled and not told, across a restart, until told;
// one given before any sign-in becomes the participant's, and nothing of it stays with no one. One
// not in doubt, or not kept, is owed nothing.
TEST_F(KeptKeysTest, AThingSettledElsewhereIsKeptForItsParticipantUntilTold) {
  auto store = KeptThings::readFrom(file());
  const KeptThings::Owner beforeSignIn{"", robin.backEnd};
  const auto registration = leftUnanswered(store->keyOf(beforeSignIn, "registration", "", Lifetime::untilAccepted));
  const auto assent = leftUnanswered(store->keyOf(robin, "assent", "", Lifetime::whileTheThingLasts));
  auto accepted = store->keyOf(robin, "adult", "", Lifetime::whileTheThingLasts);
  accepted->key();
  accepted->sending();
  accepted->succeeded();

  EXPECT_TRUE(store->settledElsewhere(robin, "registration", "registerUser", "Your registration details are saved.",
                                      beforeSignIn));
  EXPECT_TRUE(store->settledElsewhere(robin, "assent", "consent", "Your assent is saved."));
  EXPECT_FALSE(store->settledElsewhere(robin, "adult", "consent", "Your consent is saved.")) << "its reply told it";
  EXPECT_FALSE(store->settledElsewhere(robin, "nothing", "consent", "Nothing is saved."));
  EXPECT_FALSE(registration->isInDoubt());
  EXPECT_FALSE(assent->isInDoubt());
  EXPECT_FALSE(store->settledElsewhere(robin, "assent", "consent", "Your assent is saved.")) << "once";

  auto second = restarted();
  EXPECT_EQ(second->stateOf(robin, "registration"), ThingState::settledUntold);
  EXPECT_EQ(second->stateOf(beforeSignIn, "registration"), std::nullopt) << "nothing left of no participant";
  for (const auto& entry : keptInFile()) EXPECT_NE(entry.value("participant", ""), "") << entry.dump();
  EXPECT_THAT(testing_support::readOwedWordsAndTapOK(*second, {"8", robin.backEnd}), testing::IsEmpty()) << "another's";
  EXPECT_THAT(testing_support::readOwedWordsAndTapOK(*second, robin),
              testing::ElementsAre("Your registration details are saved.", "Your assent is saved."));
  EXPECT_THAT(testing_support::readOwedWordsAndTapOK(*second, robin), testing::IsEmpty()) << "told once";
  EXPECT_EQ(restarted()->stateOf(robin, "assent"), ThingState::stored) << "told, it is kept as an accepted one is";
}

TEST_F(KeptKeysTest, AThingTakingThePlaceOfOthersLetsTheirKeysGoAcrossARestart) {
  auto store = KeptThings::readFrom(file());
  const std::string first = store->keyOf(robin, "first photo", "front view", Lifetime::whileTheThingLasts)->key();
  const std::string other = store->keyOf(robin, "back photo", "back view", Lifetime::whileTheThingLasts)->key();
  store->keyOf(robin, "second photo", "front view", Lifetime::whileTheThingLasts)->key();

  auto second = restarted();
  EXPECT_NE(second->keyOf(robin, "first photo", "front view", Lifetime::whileTheThingLasts)->key(), first);
  EXPECT_EQ(second->keyOf(robin, "back photo", "back view", Lifetime::whileTheThingLasts)->key(), other);
}

// The phone may be signed in as another participant or pointed at another back end after a
// restart; a key goes only to the ones it was made for, and theirs comes back when they do.
TEST_F(KeptKeysTest, AKeyIsHandedOnlyToItsParticipantAndBackEnd) {
  const std::string robins = KeptThings::readFrom(file())->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key();
  auto store = restarted();
  const KeptThings::Owner others[] = {
      {"8", robin.backEnd}, {"", robin.backEnd}, {robin.participant, "http://127.0.0.1:9090/api/"}};
  for (const auto& other : others) {
    EXPECT_NE(store->keyOf(other, "ticket", "", Lifetime::untilAccepted)->key(), robins)
        << other.participant << " on " << other.backEnd;
  }
  EXPECT_EQ(restarted()->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key(), robins);

  // The same through `ThingKeys`, whose owner is the stored session and the configured back end.
  platform::UserDefaults::standard().set(7, SessionKey::userId);
  AppConfig::shared().apiBaseURL = robin.backEnd;
  const std::string signedIn = ThingKeys::of({"ticket"})->key();
  platform::UserDefaults::standard().removeObject(SessionKey::userId);
  EXPECT_NE(ThingKeys::of({"ticket"})->key(), signedIn) << "before sign-in";
  platform::UserDefaults::standard().set(7, SessionKey::userId);
  AppConfig::shared().apiBaseURL = "http://127.0.0.1:9090/api/";
  EXPECT_NE(ThingKeys::of({"ticket"})->key(), signedIn) << "another back end";
  AppConfig::shared().apiBaseURL = robin.backEnd;
  EXPECT_EQ(ThingKeys::of({"ticket"})->key(), signedIn);
  ThingKeys::of({"SentOTP", "robin@example.org", "email"})->key();
  std::ifstream stored(file());
  const std::string bytes((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find("robin@example.org"), std::string::npos) << "things are named in the file by digest only";
}

// The back end keeps a key two days: one older names nothing there, so it is never sent.
TEST_F(KeptKeysTest, AKeyOlderThanTheBackEndKeepsKeysIsNeverHandedOut) {
  auto& clock = useTestClock();
  auto store = KeptThings::readFrom(file());
  auto ticket = store->keyOf(robin, "ticket", "", Lifetime::untilAccepted);
  const std::string first = ticket->key();
  store->keyOf(robin, "photo", "", Lifetime::whileTheThingLasts)->key();
  clock.advance(keyLifetimeSeconds - 1);
  EXPECT_EQ(ticket->key(), first) << "within its two days";
  const std::string photograph = restarted()->keyOf(robin, "photo", "", Lifetime::whileTheThingLasts)->key();

  clock.advance(1);
  EXPECT_NE(ticket->key(), first) << "held by a screen past its two days";
  EXPECT_NE(restarted()->keyOf(robin, "photo", "", Lifetime::whileTheThingLasts)->key(), photograph)
      << "read from the file past its two days";
}

TEST_F(KeptKeysTest, KeysBeyondTheBoundGiveWayOldestFirst) {
  auto store = KeptThings::readFrom(file());
  const std::string oldest = store->keyOf(robin, "thing 0", "", Lifetime::untilAccepted)->key();
  const std::string second = store->keyOf(robin, "thing 1", "", Lifetime::untilAccepted)->key();
  for (std::size_t i = 2; i <= ThingKeys::kept; ++i) {
    store->keyOf(robin, "thing " + std::to_string(i), "", Lifetime::untilAccepted)->key();
  }
  EXPECT_EQ(keptInFile().size(), ThingKeys::kept);
  auto after = restarted();
  EXPECT_EQ(after->keyOf(robin, "thing 1", "", Lifetime::untilAccepted)->key(), second);
  EXPECT_NE(after->keyOf(robin, "thing 0", "", Lifetime::untilAccepted)->key(), oldest);
}

// A thing in doubt, whatever its kind, outlasts any number of other keys, before and after a
// restart, the newest too; those asked before any sign-in give way before a participant's.
TEST_F(KeptKeysTest, AThingInDoubtIsNeverPushedOutAndKeysOfNoParticipantGoFirst) {
  auto store = KeptThings::readFrom(file());
  auto note = std::make_shared<SubmissionKey>();
  store->keepFormThing(robin, "note", "notes", note, {"2026-12-15T18:31:00.000+0000", "After lunch", std::nullopt});
  leftUnanswered(note);
  const std::string area =
      leftUnanswered(store->keyOf(robin, "area photo", "", Lifetime::whileTheThingLasts))->key();
  const std::string photograph = store->keyOf(robin, "front photo", "", Lifetime::whileTheThingLasts)->key();
  const KeptThings::Owner nobody{"", robin.backEnd};
  for (std::size_t i = 0; i < 2 * ThingKeys::kept; ++i) {
    store->keyOf(nobody, "mail " + std::to_string(i), "", Lifetime::untilAccepted)->key();
  }
  for (std::size_t i = 0; i < 2 * ThingKeys::kept; ++i) {
    leftUnanswered(store->keyOf(robin, "step " + std::to_string(i), "", Lifetime::untilAccepted));
  }
  auto newest = std::make_shared<SubmissionKey>();
  store->keepFormThing(robin, "newest note", "notes", newest, {"", "Evening", std::nullopt});
  leftUnanswered(newest);
  for (const auto& reading : {store, restarted()}) {
    const auto sent = reading->formThingInDoubt(robin, "note");
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->key->carried().key, note->key());
    EXPECT_EQ(sent->stamp, "2026-12-15T18:31:00.000+0000") << "goes again as first sent";
    EXPECT_TRUE(reading->formThingInDoubt(robin, "newest note").has_value()) << "the newest in doubt is kept";
    const auto areaKey = reading->keyOf(robin, "area photo", "", Lifetime::whileTheThingLasts);
    EXPECT_EQ(areaKey->key(), area) << "a photograph in doubt is kept as a form's thing is";
    EXPECT_TRUE(areaKey->isInDoubt()) << "with its doubt";
    EXPECT_EQ(reading->keyOf(robin, "front photo", "", Lifetime::whileTheThingLasts)->key(), photograph)
        << "a participant's settled key outlasts those of no participant";
  }
}

// The most things in doubt the phone allows, each participant's most, each with the longest
// stamp and the most twins kept, fit within the file's bound and are read back whole. One more is
// refused for a participant only at their own bound, in words naming theirs, and for anyone once
// the phone holds its most, in words naming everyone's.
TEST_F(KeptKeysTest, TheMostThingsInDoubtThePhoneAllowsAreReadBackWhole) {
  const auto participant = [](int index) {
    return KeptThings::Owner{std::string(19, '1') + std::to_string(index), std::string(4096, 'b')};
  };
  std::vector<std::string> twins;
  for (int id = 0; id < 40; ++id) twins.push_back(std::to_string(1000000 + id));
  auto store = KeptThings::readFrom(file());
  for (std::size_t i = 0; i < ThingKeys::mostInDoubt; ++i) {
    EXPECT_FALSE(store->refusalOfAnotherInDoubt(participant(0)).has_value()) << i;
    auto key = std::make_shared<SubmissionKey>();
    store->keepFormThing(participant(0), "note " + std::to_string(i), "notes", key,
                         {std::string(FormThingKeys::longestStamp, '9'), "After lunch",
                          ListedBefore(std::make_shared<platform::Data>(32, 7), "notes", twins)});
    key->key();
    key->sending();
    key->unanswered();
  }
  EXPECT_EQ(store->refusalOfAnotherInDoubt(participant(0)), std::string(reply_texts::tooManyInDoubt));
  EXPECT_FALSE(store->refusalOfAnotherInDoubt(participant(1)).has_value()) << "another participant's first thing";

  // The same for three more participants, as the writer wrote the first's.
  auto kept = keptInFile();
  ASSERT_EQ(kept.size(), ThingKeys::mostInDoubt);
  const auto firsts = kept;
  for (int other = 1; other < 4; ++other) {
    for (auto entry : firsts) {
      entry["participant"] = participant(other).participant;
      kept.push_back(std::move(entry));
    }
  }
  std::ofstream(file()) << nlohmann::json{{"names", "HMAC-SHA256"}, {"keys", kept}}.dump();
  auto after = restarted();
  EXPECT_EQ(after->refusalOfAnotherInDoubt(participant(3)), std::string(reply_texts::tooManyInDoubt));
  EXPECT_EQ(after->refusalOfAnotherInDoubt(participant(4)), std::string(reply_texts::tooManyInDoubtOnThePhone));
  after->keyOf(participant(4), "front photo", "", Lifetime::whileTheThingLasts)->key();
  EXPECT_LE(std::filesystem::file_size(file()), KeptThings::largestFile) << "written within the bound";
  auto again = restarted();
  for (int index = 0; index < 4; ++index) {
    for (std::size_t i = 0; i < ThingKeys::mostInDoubt; ++i) {
      const auto sent = again->formThingInDoubt(participant(index), "note " + std::to_string(i));
      ASSERT_TRUE(sent.has_value()) << index << ", " << i;
      ASSERT_TRUE(sent->listedBefore.has_value());
    }
  }
  EXPECT_EQ(again->refusalOfAnotherInDoubt(participant(4)), std::string(reply_texts::tooManyInDoubtOnThePhone));
}

// A thing in doubt is kept however old, by the reader and the writer alike: only a read can settle
// it. Its key is made anew when it goes, as the back end no longer knows the old one; a settled key
// that old goes.
TEST_F(KeptKeysTest, AThingInDoubtNeverLapses) {
  auto& clock = useTestClock();
  auto store = KeptThings::readFrom(file());
  const std::string area = leftUnanswered(store->keyOf(robin, "area photo", "", Lifetime::whileTheThingLasts))->key();
  auto note = std::make_shared<SubmissionKey>();
  store->keepFormThing(robin, "note", "notes", note, {"18:31", "After lunch", std::nullopt});
  leftUnanswered(note);
  const std::string settled = store->keyOf(robin, "front photo", "", Lifetime::whileTheThingLasts)->key();
  clock.advance(3 * keyLifetimeSeconds);

  auto read = restarted();
  read->keyOf(robin, "another photo", "", Lifetime::whileTheThingLasts)->key();
  for (const auto& reading : {read, restarted()}) {
    const auto areaKey = reading->keyOf(robin, "area photo", "", Lifetime::whileTheThingLasts);
    EXPECT_TRUE(areaKey->isInDoubt());
    EXPECT_NE(areaKey->carried().key, area) << "goes under a new key";
    const auto sent = reading->formThingInDoubt(robin, "note");
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->stamp, "18:31");
    EXPECT_TRUE(sent->key->isInDoubt());
    EXPECT_NE(reading->keyOf(robin, "front photo", "", Lifetime::whileTheThingLasts)->key(), settled);
  }
}

// The halves of a thing given together (a Keep's area and its gallery copy): one accepted is kept,
// before and after a restart, however many others come, while the other is in doubt, and counts
// toward its participant's bound; once neither is in doubt it gives way as any other.
TEST_F(KeptKeysTest, AHalfAcceptedIsKeptWhileTheOtherIsInDoubt) {
  auto store = KeptThings::readFrom(file());
  auto area = store->keyOf(robin, "area", "", Lifetime::whileTheThingLasts, "keep");
  area->key();
  area->sending();
  area->succeeded();
  auto copy = store->keyOf(robin, "copy", "", Lifetime::whileTheThingLasts, "keep");
  copy->key();
  copy->sending();
  copy->unanswered();
  const auto others = [](const std::shared_ptr<KeptThings>& into, const std::string& name) {
    for (std::size_t i = 0; i < 2 * ThingKeys::kept; ++i) {
      into->keyOf({"7", "http://127.0.0.1:8080/api/"}, name + std::to_string(i), "", Lifetime::untilAccepted)->key();
    }
  };
  others(store, "thing ");
  auto after = restarted();
  others(after, "other thing ");
  EXPECT_TRUE(after->keyOf(robin, "area", "", Lifetime::whileTheThingLasts, "keep")->wasLatestAccepted());
  EXPECT_TRUE(restarted()->keyOf(robin, "area", "", Lifetime::whileTheThingLasts, "keep")->wasLatestAccepted());

  after->keyOf(robin, "copy", "", Lifetime::whileTheThingLasts, "keep")->succeeded();
  others(after, "later thing ");
  EXPECT_FALSE(restarted()->keyOf(robin, "area", "", Lifetime::whileTheThingLasts, "keep")->wasLatestAccepted());
}

// A form's thing accepted since the list was read leaves an entry the list lacks: the list before
// the next Submit is unknown until it is read again. A read that settles a thing holds it, so it
// stays known, and a later thing of the same words takes it for a twin.
TEST_F(KeptKeysTest, AThingAcceptedSinceTheListWasReadLeavesItUnknown) {
  auto store = KeptThings::readFrom(file());
  store->listed(robin, "notes", {{"1", "Morning"}});
  auto accepted = std::make_shared<SubmissionKey>();
  store->keepFormThing(robin, "note", "notes", accepted,
                       {"", "After lunch", store->twinsListed(robin, "notes", "After lunch")});
  accepted->key();
  accepted->sending();
  accepted->succeeded();
  EXPECT_FALSE(store->twinsListed(robin, "notes", "After lunch").has_value());

  store->listed(robin, "notes", {{"1", "Morning"}, {"2", "After lunch"}});
  auto found = std::make_shared<SubmissionKey>();
  store->keepFormThing(robin, "evening note", "notes", found,
                       {"", "Evening", store->twinsListed(robin, "notes", "Evening")});
  found->key();
  found->sending();
  found->unanswered();
  store->listed(robin, "notes", {{"1", "Morning"}, {"2", "After lunch"}, {"3", "Evening"}});
  EXPECT_FALSE(found->isInDoubt());
  const auto twins = store->twinsListed(robin, "notes", "Evening");
  ASSERT_TRUE(twins.has_value());
  EXPECT_FALSE(twins->tell({"3"}).oneIsNew);
}

// A read of the list settles a thing in doubt it shows: listed as sent, and an entry that is none
// of its twins in the list before the thing left; a thing whose list before is unknown is never
// settled by a list. Ten thousand other notes listed before take nothing from its own entry. The
// twins are kept as digests, never in the clear.
TEST_F(KeptKeysTest, AListReadSettlesOnlyANewEntryListedAsSent) {
  auto store = KeptThings::readFrom(file());
  std::vector<ListedThing> longList;
  for (int id = 10; id < 10010; ++id) longList.push_back({std::to_string(id), "Morning " + std::to_string(id)});
  longList.push_back({"1", "After lunch"});
  store->listed(robin, "notes", longList);
  const auto inDoubt = [&](const std::string& name, std::optional<ListedBefore> before) {
    auto key = std::make_shared<SubmissionKey>();
    store->keepFormThing(robin, name, "notes", key, {"", "After lunch", std::move(before)});
    key->key();
    key->sending();
    key->unanswered();
    return key;
  };
  const auto listedBefore = inDoubt("second note", store->twinsListed(robin, "notes", "After lunch"));
  const auto unknownBefore = inDoubt("first note", std::nullopt);
  store->listed(robin, "notes", longList);
  EXPECT_TRUE(listedBefore->isInDoubt()) << "the entry was there before it left";
  store->listed(robin, "other kind", {{"20000", "After lunch"}});
  store->listed({"8", robin.backEnd}, "notes", {{"20000", "After lunch"}});
  store->listed(robin, "notes", {{"20000", "Evening"}});
  EXPECT_TRUE(listedBefore->isInDoubt()) << "another kind, participant or words shows nothing of it";
  longList.push_back({"20000", "After lunch"});
  store->listed(robin, "notes", longList);
  EXPECT_FALSE(listedBefore->isInDoubt());
  EXPECT_TRUE(listedBefore->wasLatestAccepted());
  EXPECT_TRUE(unknownBefore->isInDoubt()) << "no entry can be told new without the list before";
  EXPECT_FALSE(restarted()->formThingInDoubt(robin, "second note").has_value());
  std::ifstream stored(file());
  const std::string bytes((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find(robin.backEnd), std::string::npos) << "the back end by its digest";
  EXPECT_EQ(bytes.find("\"1\""), std::string::npos) << "no id in the clear";
}

// A thing told it may have been saved that a read settles stays its participant's, across a
// restart, until they are told: once by the words its form wrote (sealed in the file), or once by
// the same words given again; another participant hears nothing of it, and a thing settled by its
// form's own telling is owed nothing.
TEST_F(KeptKeysTest, ASettledThingStaysUntilItsParticipantIsTold) {
  auto store = KeptThings::readFrom(file());
  store->listed(robin, "notes", {});
  const auto inDoubt = [&](const std::string& name, const std::string& words) {
    auto key = std::make_shared<SubmissionKey>();
    store->keepFormThing(robin, name, "notes", key,
                         {"", words, store->twinsListed(robin, "notes", words), "Your note '" + words + "' is saved."});
    key->key();
    key->sending();
    key->unanswered();
    return key;
  };
  inDoubt("told by the notice", "After lunch");
  inDoubt("given again", "Evening");
  const auto toldByItsForm = inDoubt("told by its form", "Morning");
  store->listed(robin, "notes", {{"1", "After lunch"}, {"2", "Evening"}, {"3", "Morning"}});
  store->toldUnder(toldByItsForm);
  EXPECT_EQ(keptInFile().dump().find("After lunch"), std::string::npos) << "the words sealed, never plain";

  auto after = restarted();
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*after, {"8", robin.backEnd}).empty()) << "another participant's";
  EXPECT_FALSE(after->formThingInDoubt(robin, "given again").has_value()) << "settled";
  EXPECT_TRUE(after->tellUntold(robin, "given again"));
  EXPECT_FALSE(after->tellUntold(robin, "given again")) << "told once: the same words are new now";
  EXPECT_FALSE(after->tellUntold(robin, "told by its form"));
  EXPECT_EQ(testing_support::readOwedWordsAndTapOK(*after, robin), std::vector<std::string>{"Your note 'After lunch' is saved."});
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*after, robin).empty());
  EXPECT_TRUE(testing_support::readOwedWordsAndTapOK(*restarted(), robin).empty()) << "told, it goes from the file too";
}

// A file an earlier version wrote, whose lists before name every id, in the clear or as a filter, is
// read with them: an entry they may hold tells nothing, so the thing stays in doubt and is never
// sent again on its word; one they certainly lack settles it; and the list is written back as
// digests.
TEST_F(KeptKeysTest, AnEarlierFileWithIdsInTheClearIsReadAndWrittenAsDigests) {
  auto store = KeptThings::readFrom(file());
  auto key = std::make_shared<SubmissionKey>();
  store->keepFormThing(robin, "note", "notes", key, {"", "After lunch", std::nullopt});
  key->key();
  key->sending();
  key->unanswered();
  auto earlier = keptInFile();
  ASSERT_EQ(earlier.size(), 1u);
  earlier[0]["listedBefore"] = {"41", "42"};
  earlier[0]["backEnd"] = robin.backEnd;
  earlier[0].erase("whileInDoubt");
  std::ofstream(file()) << nlohmann::json{{"names", "HMAC-SHA256"}, {"keys", earlier}}.dump();
  auto after = restarted();
  const auto sent = after->formThingInDoubt(robin, "note");
  ASSERT_TRUE(sent.has_value());
  ASSERT_TRUE(sent->listedBefore.has_value());
  EXPECT_TRUE(sent->listedBefore->tell({"41"}).undetermined);
  after->listed(robin, "notes", {{"42", "After lunch"}});
  EXPECT_TRUE(after->formThingInDoubt(robin, "note").has_value()) << "listed before it left";

  // The filter alone, as the version after wrote it.
  auto filtered = keptInFile();
  ASSERT_EQ(filtered.size(), 1u);
  ASSERT_TRUE(filtered[0]["listedBefore"].is_string()) << "written over as digests at once";
  const std::string text = filtered[0]["listedBefore"].get<std::string>();
  filtered[0]["listedBefore"] = text.substr(text.rfind(':') + 1);
  std::ofstream(file()) << nlohmann::json{{"names", "HMAC-SHA256"}, {"keys", filtered}}.dump();
  auto filter = restarted();
  filter->listed(robin, "notes", {{"41", "After lunch"}});
  EXPECT_TRUE(filter->formThingInDoubt(robin, "note").has_value()) << "listed before it left";
  filter->listed(robin, "notes", {{"41", "After lunch"}, {"43", "After lunch"}});
  EXPECT_FALSE(filter->formThingInDoubt(robin, "note").has_value());
}

// A damaged file is set aside and the keys start over; a key text that could forge a header is
// refused with it.
TEST_F(KeptKeysTest, ADamagedFileIsSetAsideAndKeepingGoesOn) {
  const std::string damaged[] = {
      "{\"keys\": [",
      R"({"names":"HMAC-SHA256","keys":[{"participant":"7","backEnd":"b","thing":"t","place":"",
          "key":"abc\r\nX-Forged: 1",
          "madeAt":1700000000,"lifetime":"untilAccepted"}]})",
      R"({"names":"HMAC-SHA256","keys":[{"participant":7,"backEnd":"b","thing":"t","place":"",
          "key":"0123456789abcdef0123456789abcdef",
          "madeAt":1700000000,"lifetime":"untilAccepted"}]})",
      R"({"keys":{}})"};
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes);
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file()) << bytes;
    auto store = KeptThings::readFrom(file());
    const std::string key = store->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key();
    EXPECT_THAT(key, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_TRUE(std::filesystem::exists(file().string() + ".corrupt")) << "the evidence is kept";
    EXPECT_EQ(restarted()->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key(), key) << "kept anew";
    std::filesystem::remove(file().string() + ".corrupt");
    std::filesystem::remove(file());
  }
}

// A file that cannot be written (a full disk) or read (no descriptor left) keeps the keys
// for the run: the same thing still takes the same key, and nothing is written over what is there.
TEST_F(KeptKeysTest, AFileThatCannotBeWrittenOrReadKeepsTheKeysForTheRun) {
  platform::SecureFile::interruptBeforeRenameForTesting([](const std::filesystem::path&) { return false; });
  auto full = KeptThings::readFrom(file());
  const std::string ticket = full->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key();
  EXPECT_EQ(full->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key(), ticket);
  EXPECT_FALSE(std::filesystem::exists(file()));
  platform::SecureFile::interruptBeforeRenameForTesting(nullptr);

  std::ofstream(file()) << "what a later run may read";
  std::shared_ptr<KeptThings> unreadable;
  {
    foundation_test::ExhaustedDescriptors exhausted;
    unreadable = KeptThings::readFrom(file());
  }
  const std::string note = unreadable->keyOf(robin, "note", "", Lifetime::untilAccepted)->key();
  EXPECT_EQ(unreadable->keyOf(robin, "note", "", Lifetime::untilAccepted)->key(), note);
  std::ifstream left(file());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), "what a later run may read")
      << "left for the next run to try";
}

// Something other than a file at its name (a pipe, a folder, a link) is set aside unread, never
// waited on, and the keys start anew.
TEST_F(KeptKeysTest, WhatIsNoFileAtItsNameIsSetAsideAndTheKeysStartAnew) {
  using testing_support::Planted;
  for (const Planted kind : {Planted::pipe, Planted::folder, Planted::link}) {
    SCOPED_TRACE(testing_support::nameOf(kind));
    const std::string ticket = KeptThings::readFrom(file())->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key();
    std::filesystem::remove(file());
    testing_support::plant(kind, file());
    std::string again;
    EXPECT_TRUE(testing_support::endsWithoutWaitingOnPipes(
        [&] { again = restarted()->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key(); }, {file()}));
    EXPECT_NE(again, ticket);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file().string() + ".corrupt")));
    EXPECT_EQ(restarted()->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key(), again) << "kept anew";
    std::filesystem::remove_all(file().string() + ".corrupt");
    std::filesystem::remove(file());
  }
}

// A file grown past what the keys take is set aside without a byte read: the start neither waits
// on it nor holds it, and goes on with no kept keys, as with a damaged file. Up to the bound, and
// at the size of the kept-keys file found on a phone that took a minute to start, by the bytes.
TEST_F(KeptKeysTest, AFilePastItsBoundIsSetAsideUnread) {
  const struct {
    std::uintmax_t size;
    bool read;
  } cases[] = {{KeptThings::largestFile, true}, {KeptThings::largestFile + 1, false}, {95u << 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string ticket = KeptThings::readFrom(file())->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key();
    // Padded with white space, the file holds the key to its last byte: only its size can keep
    // it from being read.
    {
      std::ofstream padding(file(), std::ios::app);
      const std::string spaces(1 << 20, ' ');
      for (auto left = c.size - std::filesystem::file_size(file()); left > 0;) {
        const auto piece = std::min<std::uintmax_t>(left, spaces.size());
        padding.write(spaces.data(), static_cast<std::streamsize>(piece));
        left -= piece;
      }
    }
    ASSERT_EQ(std::filesystem::file_size(file()), c.size);

    const std::string after = restarted()->keyOf(robin, "ticket", "", Lifetime::untilAccepted)->key();
    EXPECT_EQ(after == ticket, c.read);
    EXPECT_EQ(std::filesystem::exists(file().string() + ".corrupt"), !c.read);
    std::filesystem::remove(file().string() + ".corrupt");
    std::filesystem::remove(file());
  }
}

// The things' names are digests keyed by a secret of the install, kept in the keychain: the same
// thing keeps its key across a restart, while the file holds no digest that an address guessed
// could be checked against, and another install names the same thing otherwise.
TEST_F(KeptKeysTest, TheFileNamesNoThingAGuessCouldConfirm) {
  const auto plainDigest = [](std::initializer_list<std::string_view> what) {
    platform::Sha256 digest;
    for (const std::string_view piece : what) digest.add(std::to_string(piece.size()) + ':' + std::string(piece));
    return platform::lowercaseHex(digest.finish());
  };
  const auto namesInFile = [this] {
    std::set<std::string> names;
    for (const auto& entry : keptInFile()) names.insert(entry.value("thing", ""));
    return names;
  };
  auto store = KeptThings::readFrom(file());
  const std::string code = store->keyOf(robin, store->nameOf({"SentOTP", "robin@example.org", "email"}), "",
                                        Lifetime::untilAccepted)->key();
  const auto names = namesInFile();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_FALSE(names.contains(plainDigest({"SentOTP", "robin@example.org", "email"})));
  EXPECT_THAT(*names.begin(), testing::MatchesRegex("[0-9a-f]{64}"));

  platform::Keychain::resetStandard();
  auto again = restarted();
  EXPECT_EQ(again->keyOf(robin, again->nameOf({"SentOTP", "robin@example.org", "email"}), "",
                         Lifetime::untilAccepted)->key(),
            code)
      << "the secret outlives the program";

  ASSERT_TRUE(platform::Keychain::standard().remove(KeychainItem::keptThingsSecret));
  auto otherInstall = restarted();
  EXPECT_NE(otherInstall->nameOf({"SentOTP", "robin@example.org", "email"}), *names.begin());
}

// Keys kept before the names were keyed name their things by plain digests: they match nothing
// now, and the file is written anew without them at once rather than kept for their two days.
TEST_F(KeptKeysTest, AnEarlierFileOfPlainDigestsIsDroppedAtOnce) {
  std::filesystem::create_directories(file().parent_path());
  std::ofstream(file()) << R"({"keys":[{"participant":"7","backEnd":"b","thing":"0123456789abcdef0123456789abcdef",)"
                           R"("place":"","key":"0123456789abcdef0123456789abcdef","madeAt":)"
                        << platform::Date::now().timeIntervalSince1970()
                        << R"(,"lifetime":"untilAccepted"}]})";
  auto store = restarted();
  EXPECT_FALSE(std::filesystem::exists(file())) << "nothing left to keep";
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".corrupt")) << "nor kept aside";
  const KeptThings::Owner owner{"7", "b"};
  EXPECT_NE(store->keyOf(owner, "0123456789abcdef0123456789abcdef", "", Lifetime::untilAccepted)->key(),
            "0123456789abcdef0123456789abcdef");
}

}  // namespace
}  // namespace app
