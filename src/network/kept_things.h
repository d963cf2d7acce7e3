#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/data.h"
#include "src/network/idempotency_key.h"

namespace app {

// The keys `ThingKeys` hands out, kept in a file of the data folder so that a thing given again
// after a restart goes under the key it had. Each thing moves through the one life every thing
// given has (`ThingState`, `thingExits` in thing_life.h): its key knows where it stands, and this
// store knows it settled and not yet told, and left behind by a program that ended with it in
// doubt, which the participant is told at the next start. Each key is kept with the participant and the back end
// it belongs to, and handed out to them only. A key's doubt is its own state, written and read with
// it for every kind of thing: every thing in doubt is kept, however old (at most
// `ThingKeys::mostInDoubt` a participant, `ThingKeys::mostInDoubtOnThePhone` in all), and so is a
// settled thing while the other half of what it was given with is in doubt, however old; beside them
// the things the participant left (and what they were given with), which count toward no bound
// and go only to keep the file within its bound, and the most recent `ThingKeys::kept` others, a
// participant's before those asked before any sign-in. A settled key older than the back end keeps
// keys, and none of these, is dropped when the file is read. A file that cannot be
// read or written never stops a request: the keys then last for the run. The file names each
// thing, its back end and what it was listed as by digests keyed by the install's own secret, kept
// in the keychain, so nothing in it confirms a guess at what a thing was (an address). One bound,
// `largestFile`, holds for the writer and the reader: every thing held fits within it, the writer
// lets the oldest settled things go before it would pass it, and the reader sets a file past it
// aside unread.
class KeptThings : public std::enable_shared_from_this<KeptThings> {
 public:
  static constexpr std::uintmax_t largestFile = 2 << 20;
  // The most a thing takes in the file: its names, key and marks; a form's thing, kept only while
  // in doubt or not yet told, its longest stamp, its list before and its sealed words told once saved.
  static constexpr std::size_t largestKeyEntry = 1024;
  // A form's thing's name as kept (`FormThingKeys::Leaving::named`): its title and what it is.
  static constexpr std::size_t largestName = FormThingKeys::longestTitle + 64;
  static constexpr std::size_t largestEntry = largestKeyEntry + FormThingKeys::longestStamp + ListedBefore::textSize +
                                              (FormThingKeys::longestToldSaved + 32) * 4 / 3 + 4 +
                                              (largestName + 32) * 4 / 3 + 4;
  static_assert(ThingKeys::mostInDoubtOnThePhone * largestEntry + ThingKeys::kept * largestKeyEntry <= largestFile,
                "every thing held for doubt, on the whole phone, and the others kept fit within the file's bound");

  // Whose a key is: the signed-in participant's user id (empty before sign-in) on a back end.
  struct Owner {
    std::string participant;
    std::string backEnd;
    auto operator<=>(const Owner&) const = default;
  };

  // The store of the data folder in use, read from its file on first use and again whenever the
  // data folder changes.
  static std::shared_ptr<KeptThings> shared();
  // The participant signed in now on the configured back end.
  static Owner currentOwner();

  // Reads the keys `file` holds; none keeps them for the run only.
  static std::shared_ptr<KeptThings> readFrom(std::optional<std::filesystem::path> file);

  // The name a thing given piece by piece (`ThingKeys::of`) is kept under: the digest of its
  // pieces, each piece's length first, so ("ab", "c") and ("a", "bc") are two things, keyed by the
  // install's secret.
  std::string nameOf(std::initializer_list<std::string_view> what) const;

  // The key of the thing `name` of `owner`, made (keyless until it is first used) when there is
  // none. A thing with a `place` lets the keys of the owner's other things of that place go; a
  // thing given `together` with others (named alike) is kept, settled, while one of them is in doubt.
  std::shared_ptr<SubmissionKey> keyOf(const Owner& owner, const std::string& name, const std::string& place,
                                       SubmissionKey::Lifetime lifetime, const std::string& together = "");
  // Why one more thing of `owner` may not be in doubt (`ThingKeys::refusalOfAnotherInDoubt`); none
  // while there is room. Each thing held counts: in doubt (each of a key's names, as each takes
  // its room in the file), or settled and kept for another in doubt.
  std::optional<std::string> refusalOfAnotherInDoubt(const Owner& owner);
  // From now on `key` is the key of the form's thing `name` of `owner`, of the kind `kind`, in place
  // of any it had, kept (and written) only while the thing is in doubt: from the moment a call
  // under it leaves until a reply settles it, with what it left as (`FormThingKeys::sending`). One
  // key may name several things (a form's words and their correction); the same thing going again
  // under its key keeps what it first left as.
  void keepFormThing(const Owner& owner, const std::string& name, const std::string& kind,
                     const std::shared_ptr<SubmissionKey>& key, FormThingKeys::Leaving leaving);
  // What the form's thing `name` of `owner` went out as, while it is in doubt; a form holds its
  // words again.
  std::optional<FormThingKeys::Sent> formThingInDoubt(const Owner& owner, const std::string& name);
  // The form of `kind` was closed: the words of `owner`'s things of the kind are on no form now.
  void formClosed(const Owner& owner, const std::string& kind);
  // The entries the list of `kind` showed `owner` last that it gives back as `members` (a thing's
  // twins, `ListedBefore`); none before any read this run, or since a thing of the kind was accepted.
  std::optional<ListedBefore> twinsListed(const Owner& owner, const std::string& kind,
                                          const std::optional<std::string>& members);
  // A read of the list of `kind` showed `owner` `things` (`FormThingKeys::listed`): a thing in
  // doubt listed as sent and new since it left is settled, not yet told; one the read shows
  // missing whose words no form holds (`ThingEvent::readShowsMissingElsewhere`) is done with, and
  // theirs until told it was not saved.
  void listed(const Owner& owner, const std::string& kind, const std::vector<ListedThing>& things);
  // A read settled the form's thing `name` of `owner` and the participant has not been told: they
  // are now (true), by the form they gave the same words on again.
  bool tellUntold(const Owner& owner, const std::string& name);
  // A read or a sign-in showed the thing `name` of `owner` held while the participant looked
  // elsewhere (`ThingEvent::readShowsHeld`): where the back end may hold it (in doubt, or left) and
  // no reply said so, it is settled as an accepting reply would leave its key, and stays theirs,
  // settled and not told, of the kind `kind`, until they have seen `toldSaved`. `from` is whose it
  // was, where it was another's (a registration, of no participant before its owner signs in).
  // False where nothing of it was held so, or where a call of it is still out: its own reply tells it.
  bool settledElsewhere(const Owner& owner, const std::string& name, const std::string& kind,
                        const std::string& toldSaved, const std::optional<Owner>& from = std::nullopt);
  // The form's thing that went under `key` was told saved by its form.
  void toldUnder(const std::shared_ptr<SubmissionKey>& key);
  // The form's thing that went under `key` was told not saved by its form, a read there showing it
  // missing: nothing more is owed of it, at a list or a start, until it goes again.
  void toldMissingUnder(const std::shared_ptr<SubmissionKey>& key);
  // The reply to the thing that went under `key` came after the screen that sent it had gone: it
  // accepts the thing, or, with `refusal`, refuses it in those words. The thing is settled for its
  // owner, whoever is signed in now, and owes them the words they have not heard yet (it is saved;
  // it was not, and why), where it was kept with them.
  void repliedWithoutItsScreen(const std::shared_ptr<SubmissionKey>& key, const std::optional<std::string>& refusal);
  // The words `owner` is owed and has not seen, oldest first, one for each thing: what reads or late
  // replies settled, showed missing or refused, and each thing the program left in doubt when it
  // last ended, named (a form's thing by its name). Nothing is crossed out by reading them.
  std::vector<OwedWords> owedTo(const Owner& owner);
  // The participant tapped OK on `owed`: each thing still owing those words is told, and goes where
  // its telling takes it (`ThingEvent::told`).
  void seen(const std::vector<OwedWords>& owed);
  // The keys of `owner`'s form things in doubt, each to be named at the next start, that one of
  // `told` names as that start would ("Your note 'After lunch' may have been saved").
  std::vector<std::shared_ptr<SubmissionKey>> inDoubtNamedBy(const Owner& owner, const std::vector<std::string>& told);
  // The participant saw the things under `keys` named as their session ended: the next start
  // names them no more; still in doubt, they are read for where the app shows them.
  void namedAtTheSessionEnd(const std::vector<std::shared_ptr<SubmissionKey>>& keys);
  // While the thing that goes under `key` is in doubt, the program ending leaves it behind: the
  // next start tells `words` and leaves it once seen (`ThingEvent::leftBehind`). It is `named` so
  // wherever it is told: a late reply saves it ("... is saved.") or refuses it by that name.
  void nameWhileInDoubt(const std::shared_ptr<SubmissionKey>& key, const UnsentThing& named, const std::string& words);
  // Where the thing `name` of `owner` stands in its life; none when nothing of it is kept.
  std::optional<ThingState> stateOf(const Owner& owner, const std::string& name);
  // Writes what `LearntBeforeKeysGo` held back on this thread, of every store.
  static void writeHeldBack();
  // The session is over: forgets the keys that belong to no participant (asked before a sign-in),
  // in memory and in the file, each participant's staying theirs; and no form holds words now.
  void forgetThingsOfNoParticipant();

 private:
  struct Thing {
    Owner owner;
    std::string name;
    auto operator<=>(const Thing&) const = default;
  };
  struct Kept {
    std::shared_ptr<SubmissionKey> key;
    std::string place;
    // Kept only while its thing is in doubt.
    bool whileInDoubt = false;
    // A thing named only by its form: the kind of form, what it left as (its list's members
    // by their digest, never as words) and its twins in its list before.
    std::string kind = {};
    std::string stamp = {};
    std::optional<std::string> listedAs = {};
    std::optional<ListedBefore> listedBefore = {};
    // What the thing was given with (the two halves of a Keep), by digest: none of them goes while
    // one is in doubt.
    std::string together = {};
    // Read from a file that named the ids of its list before in the clear.
    bool readInTheClear = false;
    // What the participant is told once a read shows it saved, or, refused while they looked
    // elsewhere, the refusal they are owed (sealed in the file).
    std::string toldWords = {};
    // What the next start tells of a thing the program left in doubt when it ended, sealed in the
    // file.
    std::string namedWhileInDoubt = {};
    std::string namedSealed = {};
    // A form's thing as the participant knows it, sealed in the file; whether a form holds its
    // words in this run; and whether the next start names it, should the program end with it in
    // doubt (once for each time it goes).
    std::optional<UnsentThing> named = {};
    bool onItsForm = false;
    bool namedAtTheNextStart = false;
    // Its form told it not saved, a read there showing it missing (kept in the file).
    bool toldMissingOnItsForm = false;

    bool isInDoubt() const { return key->isInDoubt(); }
    // Owed words the participant has not seen.
    bool isOwed() const { return key->isOwed(); }
    // Still the participant's: in doubt, or owed words.
    bool isHeldForTheParticipant() const { return isOwed() || isInDoubt(); }
    // Let go in doubt by the participant (or left behind and seen so): it counts toward no bound,
    // yet is kept, so the same thing given again is asked about.
    bool isLeft() const { return key->state() == ThingState::left; }
  };

  explicit KeptThings(std::optional<std::filesystem::path> file);
  void load();
  // Answers false for a file whose names were not made with a secret: they match nothing now.
  bool decode(std::string_view bytes);
  // The owner as things are kept: the back end by its digest.
  Owner ownerAsKept(const Owner& owner) const;
  // Under `guard_`.
  std::shared_ptr<SubmissionKey> remember(const Thing& thing, Kept kept);
  // Lets the oldest things go past `ThingKeys::kept` others: never one held nor `newest`, and
  // those of no participant before a participant's.
  void keepToTheMost(const Thing* newest = nullptr);
  // Lets the oldest thing go that is not held, one of no participant first (`evenLeft`: a thing
  // the participant left may go too, to keep the file within its bound); false with none.
  bool letOneGo(const Thing* newest, bool evenLeft = false);
  // The things that count toward the bound: those in doubt or settled and not yet told, and the
  // settled ones given together with one of them. `withLeft`: the things that may not go for
  // another, which adds those the participant left and what they were given with.
  std::set<Thing> held(bool withLeft = false) const;
  std::string listedName(const std::string& kind, const std::string& members) const;
  // The words told once saved, sealed under a key drawn from the install's secret, and opened.
  std::string sealed(const std::string& words) const;
  std::string opened(const std::string& sealedWords) const;
  // A form's thing's name as the file keeps it (cut to its bound), and read back.
  static std::optional<UnsentThing> keptName(const UnsentThing& named);
  static std::string nameText(const UnsentThing& named);
  static std::optional<UnsentThing> nameOfText(const std::string& text);
  // Moves `key` by `event`, a read's or a late reply's settling, ending its key as that settling
  // does, and writes. Outside `guard_`.
  static void settle(SubmissionKey& key, ThingEvent event);
  // The words `kept` owes, as its state says: the sentence naming it, and what follows.
  OwedWords owedWordsOf(const Kept& kept) const;
  // The same as one text, as the file keeps it or its state composes it.
  std::string wholeOwedWordsOf(const Kept& kept) const;
  // Under `guard_`: what is left of the things under `key` once their owed words were seen.
  void afterTold(const std::shared_ptr<SubmissionKey>& key);
  void forget(Thing thing);
  // Under `guard_`: `thing` alone stays of the things its key names.
  void keepOnly(const Thing& thing);
  void watch(const Thing& thing, SubmissionKey& key);
  // Under `guard_`.
  void outdateListBefore(const Thing& thing);
  std::string written() const;
  void save();

  const std::shared_ptr<const platform::Data> secret_;
  std::mutex guard_;
  std::optional<std::filesystem::path> file_;
  // What the file was last given ("" once removed): a call's leaving and its reply often change
  // nothing written, and each write waits for the disk.
  std::optional<std::string> written_;
  std::map<Thing, Kept> things_;
  std::deque<Thing> oldestFirst_;
  // What each list read last showed: each entry's id and what it gives back, by digest.
  std::map<std::pair<Owner, std::string>, std::vector<std::pair<std::string, std::string>>> lastListed_;
};

}  // namespace app
