#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/data.h"
#include "src/network/idempotency_key.h"

namespace app {

// The keys `ThingKeys` hands out, kept in a file of the data folder so that a thing given again
// after a restart goes under the key it had. Each key is kept with the participant and the back end
// it belongs to, and handed out to them only. A key's doubt is its own state, written and read with
// it for every kind of thing: every thing in doubt is kept (at most `ThingKeys::mostInDoubt`), and
// beside them the most recent `ThingKeys::kept` others, a participant's before those asked before
// any sign-in; a key older than the back end keeps keys is dropped when the file is read. A file
// that cannot be read or written never stops a request: the keys then last for the run. The file
// names each thing, its back end and what it was listed as by digests keyed by the install's own
// secret, kept in the keychain, so nothing in it confirms a guess at what a thing was (an address).
// One bound, `largestFile`, holds for the writer and the reader: every thing in doubt fits within
// it, the writer lets the oldest settled things go before it would pass it, and the reader sets a
// file past it aside unread.
class KeptThings : public std::enable_shared_from_this<KeptThings> {
 public:
  static constexpr std::uintmax_t largestFile = 1 << 20;
  // The most a thing takes in the file: its names and key, its longest stamp and its list before.
  static constexpr std::size_t largestEntry = 1024 + FormThingKeys::longestStamp + ListedBefore::textSize +
                                              (FormThingKeys::longestToldSaved + 32) * 4 / 3 + 4;
  static_assert((ThingKeys::mostInDoubt + ThingKeys::kept) * largestEntry < largestFile,
                "every thing in doubt and the others kept fit within the file's bound");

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
  // none. A thing with a `place` lets the keys of the owner's other things of that place go.
  std::shared_ptr<SubmissionKey> keyOf(const Owner& owner, const std::string& name, const std::string& place,
                                       SubmissionKey::Lifetime lifetime);
  // Whether fewer than `ThingKeys::mostInDoubt` things are in doubt (each of a key's names counts,
  // as each takes its room in the file).
  bool roomForAnotherInDoubt();
  // From now on `key` is the key of the form's thing `name` of `owner`, of the kind `kind`, in place
  // of any it had, kept (and written) only while the thing is in doubt: from the moment a call
  // under it leaves until a reply settles it, with what it left as (`FormThingKeys::sending`). One
  // key may name several things (a form's words and their correction); the same thing going again
  // under its key keeps what it first left as.
  void keepFormThing(const Owner& owner, const std::string& name, const std::string& kind,
                     const std::shared_ptr<SubmissionKey>& key, FormThingKeys::Leaving leaving);
  // What the form's thing `name` of `owner` went out as, while it is in doubt.
  std::optional<FormThingKeys::Sent> formThingInDoubt(const Owner& owner, const std::string& name);
  // The ids the list of `kind` showed `owner` last; none before any read this run.
  std::optional<ListedBefore> lastListed(const Owner& owner, const std::string& kind);
  // A read of the list of `kind` showed `owner` `things` (`FormThingKeys::listed`).
  void listed(const Owner& owner, const std::string& kind, const std::vector<ListedThing>& things);
  // A read settled the form's thing `name` of `owner` and the participant has not been told: they
  // are now (true), and it is done with.
  bool tellUntold(const Owner& owner, const std::string& name);
  // The form's thing that went under `key` was told saved by its form.
  void toldUnder(const std::shared_ptr<SubmissionKey>& key);
  // What reads settled of `owner`'s and they were not told yet, as each form wrote it; told now.
  std::vector<std::string> tellEveryUntold(const Owner& owner);
  // Forgets the keys that belong to no participant (asked before a sign-in), in memory and in the
  // file; each participant's stay theirs.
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
    // by their digest, never as words) and the ids its list held before.
    std::string kind = {};
    std::string stamp = {};
    std::optional<std::string> listedAs = {};
    std::optional<ListedBefore> listedBefore = {};
    // What the participant is told once a read shows it saved, and whether a read did so and they
    // were not told yet: kept until they are, across a restart, sealed in the file.
    std::string toldSaved = {};
    bool untold = false;

    bool isInDoubt() const { return key->isInDoubt(); }
    // Still the participant's: in doubt, or settled and not told.
    bool isHeldForTheParticipant() const { return untold || isInDoubt(); }
  };

  explicit KeptThings(std::optional<std::filesystem::path> file);
  void load();
  // Answers false for a file whose names were not made with a secret: they match nothing now.
  bool decode(std::string_view bytes);
  // The owner as things are kept: the back end by its digest.
  Owner ownerAsKept(const Owner& owner) const;
  // Under `guard_`.
  std::shared_ptr<SubmissionKey> remember(const Thing& thing, Kept kept);
  // Lets the oldest things go past `ThingKeys::kept` others: never one in doubt nor `newest`, and
  // those of no participant before a participant's.
  void keepToTheMost(const Thing* newest = nullptr);
  // Lets the oldest thing go that is not in doubt, one of no participant first; false with none.
  bool letOneGo(const Thing* newest);
  std::string listedName(const std::string& kind, const std::string& members) const;
  // The words told once saved, sealed under a key drawn from the install's secret, and opened.
  std::string sealed(const std::string& words) const;
  std::string opened(const std::string& sealedWords) const;
  // Under `guard_`: the participant was told of `thing`; it goes.
  void told(const Thing& thing);
  void forget(Thing thing);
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
  std::map<std::pair<Owner, std::string>, ListedBefore> lastListed_;
};

}  // namespace app
