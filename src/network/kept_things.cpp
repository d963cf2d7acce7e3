#include "src/network/kept_things.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "platform/foundation/secure_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/security/aes_cbc.h"
#include "platform/security/base64.h"
#include "platform/security/hmac.h"
#include "platform/security/keychain.h"
#include "platform/security/secure_random.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/listed_things.h"
#include "src/network/reply_texts.h"

namespace app {
namespace {

using nlohmann::json;

constexpr std::string_view fileName = "kept-keys.json";
// The file's mark that its things are named by digests keyed by the install's secret. Earlier
// files named them by plain SHA-256.
constexpr std::string_view keyedNames = "HMAC-SHA256";

// The install's secret the things' names are keyed by: made once from the secure random and kept
// in the keychain, as the access token is. One the keychain cannot keep serves this run only; the
// names then written match nothing after a restart, and the keys they name are made anew.
std::shared_ptr<const platform::Data> installSecret() {
  auto& keychain = platform::Keychain::standard();
  if (const auto kept = keychain.get(KeychainItem::keptThingsSecret); kept && kept->size() >= 32) {
    return std::make_shared<const platform::Data>(platform::dataFromString(*kept));
  }
  const std::string secret = platform::lowercaseHex(platform::secureRandomBytes(32));
  if (!keychain.set(secret, KeychainItem::keptThingsSecret)) {
    platform::Log::warning("The kept keys' secret could not be stored; the keys last for this run");
  }
  return std::make_shared<const platform::Data>(platform::dataFromString(secret));
}

constexpr std::string_view lifetimeName(SubmissionKey::Lifetime lifetime) {
  return lifetime == SubmissionKey::Lifetime::untilAccepted ? "untilAccepted" : "whileTheThingLasts";
}

SubmissionKey::Lifetime lifetimeOf(const std::string& name) {
  if (name == lifetimeName(SubmissionKey::Lifetime::untilAccepted)) return SubmissionKey::Lifetime::untilAccepted;
  if (name == lifetimeName(SubmissionKey::Lifetime::whileTheThingLasts)) {
    return SubmissionKey::Lifetime::whileTheThingLasts;
  }
  throw std::invalid_argument("unknown lifetime");
}

std::string textAt(const json& entry, const char* member) {
  const auto found = entry.find(member);
  if (found == entry.end() || !found->is_string()) throw std::invalid_argument("a kept key without its text");
  return found->get<std::string>();
}

// `words` cut at a character's start to fit `bound` bytes with "..." after them.
std::string cutToBound(std::string words, std::size_t bound) {
  if (words.size() <= bound) return words;
  std::size_t cut = bound - 3;
  while (cut > 0 && (static_cast<unsigned char>(words[cut]) & 0xC0) == 0x80) --cut;
  return words.substr(0, cut) + "...";
}

// A member that is true; absent, or anything but a boolean, is false.
bool flagAt(const json& entry, const char* member) {
  const auto found = entry.find(member);
  return found != entry.end() && found->is_boolean() && found->get<bool>();
}

bool isExpired(platform::Date madeAt) { return platform::Date::now().timeIntervalSince(madeAt) >= keyLifetimeSeconds; }

bool isDigest(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A participant is their user id: digits, never longer than a 64-bit number is written.
bool isParticipant(std::string_view text) {
  return text.size() <= 20 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// How many `LearntBeforeKeysGo` live on this thread, and the stores whose writes they hold back.
thread_local int writesHeldBack = 0;
thread_local std::vector<std::weak_ptr<KeptThings>> storesHeldBack;

}  // namespace

std::shared_ptr<KeptThings> KeptThings::shared() {
  static std::mutex guard;
  static std::shared_ptr<KeptThings> store;
  static std::filesystem::path storeRoot;
  const std::lock_guard lock(guard);
  const std::filesystem::path root = platform::AppFolders::dataRoot();
  if (!store || root != storeRoot) {
    storeRoot = root;
    store = readFrom(platform::SecureFile::locate(fileName));
  }
  return store;
}

KeptThings::Owner KeptThings::currentOwner() {
  const auto userId = storedUserId();
  return {userId ? std::to_string(*userId) : std::string(), AppConfig::shared().apiBaseURL};
}

std::shared_ptr<KeptThings> KeptThings::readFrom(std::optional<std::filesystem::path> file) {
  std::shared_ptr<KeptThings> store(new KeptThings(std::move(file)));
  store->load();
  return store;
}

KeptThings::KeptThings(std::optional<std::filesystem::path> file) : secret_(installSecret()), file_(std::move(file)) {}

std::string KeptThings::nameOf(std::initializer_list<std::string_view> what) const {
  platform::HmacSha256 digest(*secret_);
  for (const std::string_view piece : what) {
    digest.add(std::to_string(piece.size()) + ':');
    digest.add(piece);
  }
  return platform::lowercaseHex(digest.finish());
}

void KeptThings::load() {
  if (!file_) return;
  bool keyed = true;
  bool inTheClear = false;
  const auto outcome = platform::SecureFile::load(
      *file_,
      [this, &keyed, &inTheClear](std::string_view bytes) {
        keyed = decode(bytes);
        inTheClear = std::any_of(things_.begin(), things_.end(),
                                 [](const auto& kept) { return kept.second.readInTheClear; });
      },
      largestFile);
  // Keys that could not be read are not written over: the file is left for the next run.
  if (outcome == platform::SecureFile::LoadOutcome::unreadable) file_.reset();
  // Names made without the secret would confirm a guess at their things, and match none now; ids
  // an earlier version wrote in the clear are written over as digests at once.
  if (!keyed || inTheClear) {
    const std::lock_guard lock(guard_);
    save();
  }
}

bool KeptThings::decode(std::string_view bytes) {
  const json stored = json::parse(bytes);
  if (!stored.is_object() || !stored.contains("keys") || !stored["keys"].is_array()) {
    throw std::invalid_argument("not a list of kept keys");
  }
  if (stored.value("names", "") != keyedNames) return false;
  std::map<Thing, Kept> things;
  std::deque<Thing> order;
  std::set<Thing> expired;
  std::map<std::pair<Owner, std::string>, std::shared_ptr<SubmissionKey>> sharedKeys;
  for (const json& entry : stored["keys"]) {
    if (!entry.is_object()) throw std::invalid_argument("a kept key that is not an object");
    const auto madeAt = entry.find("madeAt");
    if (madeAt == entry.end() || !madeAt->is_number()) throw std::invalid_argument("a kept key without its time");
    auto key = std::make_shared<SubmissionKey>(lifetimeOf(textAt(entry, "lifetime")));
    // Settled by a read or a late reply and not told yet, shown missing and not told yet, or
    // refused while the participant looked elsewhere: the thing stays until they have seen it.
    const bool untold = flagAt(entry, "untold");
    const bool missing = flagAt(entry, "missing");
    const bool refusedUntold = entry.contains("toldRefused");
    const bool owed = untold || missing || refusedUntold;
    if (!owed || entry.contains("key")) {
      key->key_ = textAt(entry, "key");
      if (!isIdempotencyKeyText(*key->key_)) throw std::invalid_argument("a kept key that is not one");
    }
    key->madeAt_ = platform::Date(madeAt->get<double>());
    const std::string participant = textAt(entry, "participant");
    if (!isParticipant(participant)) throw std::invalid_argument("a kept key of no participant's");
    // Earlier files named the back end in the clear.
    std::string backEnd = textAt(entry, "backEnd");
    if (!isDigest(backEnd)) backEnd = nameOf({"backEnd", backEnd});
    const Thing thing{{participant, backEnd}, textAt(entry, "thing")};
    const std::string place = textAt(entry, "place");
    // Written while its thing was in doubt, and nothing has settled it since.
    const bool inDoubt = !owed && flagAt(entry, "inDoubt");
    key->state_ = untold              ? ThingState::settledUntold
                  : missing           ? ThingState::missingUntold
                  : refusedUntold     ? ThingState::refusedUntold
                  : !inDoubt          ? (flagAt(entry, "left")       ? ThingState::left
                                         : flagAt(entry, "accepted") ? ThingState::stored
                                         : flagAt(entry, "refused")  ? ThingState::refused
                                                                     : ThingState::given)
                  : flagAt(entry, "latestRefused") ? ThingState::inDoubtLatestRefused
                                                   : ThingState::inDoubt;
    if (things.contains(thing)) continue;
    // Several things under one key (a form's words and their correction) are one thing, as they
    // were before the restart: they share its key and its state.
    if (key->key_) {
      const auto [shared, first] = sharedKeys.try_emplace({thing.owner, *key->key_}, key);
      if (!first) key = shared->second;
    }
    // A settled key older than the back end keeps keys names nothing there, and goes below unless
    // it is held; a thing in doubt, or owed words, is kept however old, as only a read or the
    // participant's OK ends it.
    if (!inDoubt && !owed && isExpired(key->madeAt_)) expired.insert(thing);
    const auto whileInDoubt = entry.find("whileInDoubt");
    Kept kept{std::move(key), place, whileInDoubt != entry.end() ? whileInDoubt->is_boolean() && whileInDoubt->get<bool>()
                                                                 : inDoubt};
    if (entry.contains("together")) kept.together = textAt(entry, "together");
    if (refusedUntold) kept.toldWords = opened(textAt(entry, "toldRefused"));
    if (entry.contains("toldSaved")) kept.toldWords = opened(textAt(entry, "toldSaved"));
    if (entry.contains("givenAs")) kept.named = nameOfText(opened(textAt(entry, "givenAs")));
    if (entry.contains("named")) {
      kept.namedSealed = textAt(entry, "named");
      kept.namedWhileInDoubt = opened(kept.namedSealed);
    }
    if (entry.contains("kind")) {
      kept.kind = textAt(entry, "kind");
      kept.stamp = textAt(entry, "stamp");
      if (kept.stamp.size() > FormThingKeys::longestStamp) throw std::invalid_argument("a stamp past its bound");
      if (entry.contains("listedAs")) kept.listedAs = textAt(entry, "listedAs");
      kept.namedAtTheNextStart = flagAt(entry, "nameAtStart");
      kept.toldMissingOnItsForm = flagAt(entry, "toldMissing");
      if (const auto before = entry.find("listedBefore"); before != entry.end()) {
        // Earlier files listed every id, in the clear or as a filter.
        kept.readInTheClear = before->is_array();
        kept.listedBefore = before->is_array()
                                ? ListedBefore::ofEveryId(secret_, kept.kind, before->get<std::vector<std::string>>())
                                : ListedBefore::read(secret_, kept.kind, before->get<std::string>());
        if (!kept.listedBefore) throw std::invalid_argument("a list before that is none");
      }
    }
    // The program ended with it in doubt: what would have sent it again went with it, so this start
    // names it, and owes the naming until the participant has seen it. A form's thing or a step
    // stays in doubt, read for before it goes again; any other is left once seen.
    if (inDoubt && kept.named && kept.namedAtTheNextStart && !kept.toldMissingOnItsForm) {
      kept.key->move(ThingEvent::namedAtTheStart);
    } else if (inDoubt && !kept.namedWhileInDoubt.empty()) {
      kept.key->move(ThingEvent::leftBehind);
    }
    things.emplace(thing, std::move(kept));
    order.push_back(thing);
  }
  const std::lock_guard lock(guard_);
  things_ = std::move(things);
  oldestFirst_ = std::move(order);
  // The settled half of a Keep stays while its other half is in doubt (or left), however long.
  const std::set<Thing> holding = held(true);
  for (const Thing& thing : expired) {
    if (!holding.contains(thing)) forget(thing);
  }
  keepToTheMost();
  for (auto& [thing, kept] : things_) watch(thing, *kept.key);
  return true;
}

KeptThings::Owner KeptThings::ownerAsKept(const Owner& owner) const {
  return {owner.participant, nameOf({"backEnd", owner.backEnd})};
}

std::shared_ptr<SubmissionKey> KeptThings::keyOf(const Owner& whose, const std::string& name, const std::string& place,
                                                 SubmissionKey::Lifetime lifetime, const std::string& together) {
  const Owner owner = ownerAsKept(whose);
  const std::lock_guard lock(guard_);
  const Thing thing{owner, name};
  if (!place.empty()) {
    std::vector<Thing> replaced;
    for (const auto& [other, kept] : things_) {
      if (other.owner == owner && kept.place == place && other.name != name) replaced.push_back(other);
    }
    for (const Thing& other : replaced) forget(other);
    if (!replaced.empty()) save();
  }
  if (const auto found = things_.find(thing); found != things_.end()) {
    found->second.place = place;
    if (!together.empty()) found->second.together = together;
    return found->second.key;
  }
  Kept kept{std::make_shared<SubmissionKey>(lifetime), place};
  kept.together = together;
  return remember(thing, std::move(kept));
}

std::shared_ptr<SubmissionKey> KeptThings::remember(const Thing& thing, Kept kept) {
  auto key = kept.key;
  watch(thing, *key);
  things_.emplace(thing, std::move(kept));
  oldestFirst_.push_back(thing);
  if (oldestFirst_.size() > ThingKeys::kept) {
    keepToTheMost(&thing);
    save();
  }
  return key;
}

void KeptThings::keepToTheMost(const Thing* newest) {
  const std::size_t holding = held(true).size();
  while (oldestFirst_.size() > holding + ThingKeys::kept && letOneGo(newest)) {
  }
}

bool KeptThings::letOneGo(const Thing* newest, bool evenLeft) {
  const std::set<Thing> holding = held(!evenLeft);
  for (const bool ofNoParticipantOnly : {true, false}) {
    const auto found = std::find_if(oldestFirst_.begin(), oldestFirst_.end(), [&](const Thing& thing) {
      return !holding.contains(thing) && (newest == nullptr || thing != *newest) &&
             (!ofNoParticipantOnly || thing.owner.participant.empty());
    });
    if (found != oldestFirst_.end()) {
      forget(*found);
      return true;
    }
  }
  return false;
}

std::set<KeptThings::Thing> KeptThings::held(bool withLeft) const {
  std::set<std::pair<Owner, std::string>> givenWithOneInDoubt;
  std::set<Thing> holding;
  for (const auto& [thing, kept] : things_) {
    if (!kept.isHeldForTheParticipant() && !(withLeft && kept.isLeft())) continue;
    holding.insert(thing);
    if (!kept.together.empty()) givenWithOneInDoubt.emplace(thing.owner, kept.together);
  }
  for (const auto& [thing, kept] : things_) {
    if (!kept.together.empty() && givenWithOneInDoubt.contains({thing.owner, kept.together})) holding.insert(thing);
  }
  return holding;
}

std::optional<std::string> KeptThings::refusalOfAnotherInDoubt(const Owner& whose) {
  const Owner owner = ownerAsKept(whose);
  const std::lock_guard lock(guard_);
  const std::set<Thing> holding = held();
  const auto theirs = std::count_if(holding.begin(), holding.end(), [&owner](const Thing& thing) {
    return thing.owner == owner;
  });
  if (static_cast<std::size_t>(theirs) >= ThingKeys::mostInDoubt) return reply_texts::tooManyInDoubt;
  if (holding.size() >= ThingKeys::mostInDoubtOnThePhone) return reply_texts::tooManyInDoubtOnThePhone;
  return std::nullopt;
}

void KeptThings::keepFormThing(const Owner& owner, const std::string& name, const std::string& kind,
                               const std::shared_ptr<SubmissionKey>& key, FormThingKeys::Leaving leaving) {
  if (leaving.stamp.size() > FormThingKeys::longestStamp) throw std::invalid_argument("a stamp past its bound");
  const std::lock_guard lock(guard_);
  const Thing thing{ownerAsKept(owner), name};
  const auto named = leaving.named ? keptName(*leaving.named) : std::nullopt;
  const auto found = things_.find(thing);
  if (found != things_.end() && found->second.key == key && key->mayBeHeld()) {
    // Going again, it is named at the next start again, should the program end with it in doubt.
    // (Under a key whose thing was settled, the same words are a new thing, with its own list before.)
    Kept& again = found->second;
    again.onItsForm = again.namedAtTheNextStart = true;
    // The newest of what went under its key: the words a reply accepting the key's latest call holds.
    oldestFirst_.erase(std::remove(oldestFirst_.begin(), oldestFirst_.end(), thing), oldestFirst_.end());
    oldestFirst_.push_back(thing);
    again.toldMissingOnItsForm = false;
    if (named && !again.named) again.named = named;
    return save();
  }
  forget(thing);
  // Words that went under the key before and that the back end cannot hold (refused, never sent)
  // are no thing of its: the key names these words alone from now on.
  if (!key->mayBeHeld()) {
    std::vector<Thing> earlier;
    for (const auto& [other, kept] : things_) {
      if (kept.key == key) earlier.push_back(other);
    }
    for (const Thing& other : earlier) forget(other);
  }
  Kept kept{key, "", true, kind, std::move(leaving.stamp)};
  kept.named = named;
  kept.onItsForm = kept.namedAtTheNextStart = true;
  if (leaving.listedAs) kept.listedAs = listedName(kind, *leaving.listedAs);
  kept.listedBefore = std::move(leaving.listedBefore);
  kept.toldWords = cutToBound(std::move(leaving.toldSaved), FormThingKeys::longestToldSaved);
  remember(thing, std::move(kept));
  save();
}

std::optional<FormThingKeys::Sent> KeptThings::formThingInDoubt(const Owner& owner, const std::string& name) {
  const std::lock_guard lock(guard_);
  const auto found = things_.find(Thing{ownerAsKept(owner), name});
  if (found == things_.end() || !found->second.isInDoubt()) return std::nullopt;
  Kept& kept = found->second;
  if (!kept.key->key_) return std::nullopt;
  kept.onItsForm = true;
  return FormThingKeys::Sent{kept.key, kept.stamp, kept.listedBefore, kept.toldWords};
}

void KeptThings::formClosed(const Owner& whose, const std::string& kind) {
  const Owner owner = ownerAsKept(whose);
  const std::lock_guard lock(guard_);
  for (auto& [thing, kept] : things_) {
    if (thing.owner == owner && kept.kind == kind) kept.onItsForm = false;
  }
}

std::optional<ListedBefore> KeptThings::twinsListed(const Owner& whose, const std::string& kind,
                                                    const std::optional<std::string>& members) {
  const Owner owner = ownerAsKept(whose);
  const std::optional<std::string> listedAs = members ? std::optional(listedName(kind, *members)) : std::nullopt;
  const std::lock_guard lock(guard_);
  const auto found = lastListed_.find({owner, kind});
  if (found == lastListed_.end()) return std::nullopt;
  std::vector<std::string> twins;
  for (const auto& [id, shownAs] : found->second) {
    if (shownAs == listedAs) twins.push_back(id);
  }
  return ListedBefore(secret_, kind, twins);
}

void KeptThings::listed(const Owner& whose, const std::string& kind, const std::vector<ListedThing>& things) {
  const Owner owner = ownerAsKept(whose);
  std::vector<std::shared_ptr<SubmissionKey>> stored;
  std::vector<std::shared_ptr<SubmissionKey>> missing;
  std::vector<Thing> shownHeld;
  std::vector<std::pair<std::string, std::string>> shown;
  for (const ListedThing& listed : things) shown.emplace_back(listed.id, listedName(kind, listed.members));
  // Notes and tickets are never edited, nor a medicine's name: a list without one as it was sent
  // proves it missing. An appointment or an event may have been edited since, on another phone.
  const bool listProvesMissing = kind == nameOf({"form", noteForm}) || kind == nameOf({"form", ticketForm}) ||
                                 kind == nameOf({"form", addedMedicineForm});
  {
    const std::lock_guard lock(guard_);
    for (auto& [thing, kept] : things_) {
      if (thing.owner != owner || kept.kind != kind || !kept.listedAs || !kept.isInDoubt()) continue;
      // Listed as it was sent, and an entry certainly new since it left (`ListedBefore`).
      std::vector<std::string> alike;
      for (const auto& [id, shownAs] : shown) {
        if (shownAs == *kept.listedAs) alike.push_back(id);
      }
      const ListedBefore::Told told = tellByListBefore(kept.listedBefore, alike);
      if (!told.oneIsNew) {
        // Missing, where the participant looks and no form holds its words: nothing can send it
        // again, so they are told it was not saved. A form that holds them reads for it itself,
        // and a call still out is told by its own reply.
        const bool tellable = listProvesMissing && !told.undetermined && kept.named && !kept.key->isOut();
        if (!tellable || kept.onItsForm || kept.toldMissingOnItsForm) continue;
        missing.push_back(kept.key);
        continue;
      }
      // It stays theirs until they are told what this read shows: by the notice, the form it is
      // given on again, or the reply of a call still out, where its screen is there to hear it.
      stored.push_back(kept.key);
      shownHeld.push_back(thing);
    }
    // The words the read shows held are the thing: other words under its key (a correction the
    // read does not show) were never held beside them.
    for (const Thing& held : shownHeld) keepOnly(held);
  }
  // Settled outside the guard: a key's change writes the file under it. Then the list is noted, as
  // it holds the things it settled.
  for (const auto& key : stored) settle(*key, ThingEvent::readShowsHeld);
  for (const auto& key : missing) settle(*key, ThingEvent::readShowsMissingElsewhere);
  const std::lock_guard lock(guard_);
  lastListed_.insert_or_assign(std::pair{owner, kind}, std::move(shown));
}

std::string KeptThings::listedName(const std::string& kind, const std::string& members) const {
  return nameOf({"listed", kind, members});
}

bool KeptThings::tellUntold(const Owner& owner, const std::string& name) {
  std::shared_ptr<SubmissionKey> key;
  {
    const std::lock_guard lock(guard_);
    const auto found = things_.find(Thing{ownerAsKept(owner), name});
    if (found == things_.end() || found->second.key->state() != ThingState::settledUntold) return false;
    key = found->second.key;
  }
  seen({OwedWords{.key = key, .owedAs = ThingState::settledUntold}});
  return true;
}

bool KeptThings::settledElsewhere(const Owner& owner, const std::string& name, const std::string& kind,
                                  const std::string& toldSaved, const std::optional<Owner>& from) {
  std::shared_ptr<SubmissionKey> settledKey;
  {
    const std::lock_guard lock(guard_);
    const Thing was{ownerAsKept(from.value_or(owner)), name};
    const auto found = things_.find(was);
    // A call still out is told by its own reply, on the screen that sent it.
    const bool held = found != things_.end() && found->second.key->mayBeHeld() && !found->second.key->isOut();
    if (!held) return false;
    settledKey = found->second.key;
    Kept settled = found->second;
    settled.kind = kind;
    settled.toldWords = cutToBound(toldSaved, FormThingKeys::longestToldSaved);
    forget(was);
    const Thing thing{ownerAsKept(owner), name};
    forget(thing);
    remember(thing, std::move(settled));
    save();
  }
  // Outside the guard: a key's change writes the file under it.
  settle(*settledKey, ThingEvent::readShowsHeld);
  return true;
}

void KeptThings::toldMissingUnder(const std::shared_ptr<SubmissionKey>& key) {
  const std::lock_guard lock(guard_);
  for (auto& [thing, kept] : things_) {
    if (kept.key == key) kept.toldMissingOnItsForm = true;
  }
  save();
}

void KeptThings::toldUnder(const std::shared_ptr<SubmissionKey>& key) {
  if (key->state() == ThingState::settledUntold) seen({OwedWords{.key = key, .owedAs = ThingState::settledUntold}});
}

void KeptThings::repliedWithoutItsScreen(const std::shared_ptr<SubmissionKey>& key,
                                         const std::optional<std::string>& refusal) {
  bool owesWords = false;
  {
    const std::lock_guard lock(guard_);
    if (!refusal) {
      // The back end holds what the latest call carried: the words that went under the key last.
      const auto latest = std::find_if(oldestFirst_.rbegin(), oldestFirst_.rend(),
                                       [&](const Thing& thing) { return things_.at(thing).key == key; });
      if (latest != oldestFirst_.rend()) keepOnly(*latest);
    }
    for (auto& [thing, kept] : things_) {
      if (kept.key != key) continue;
      if (!refusal) {
        owesWords = owesWords || !kept.toldWords.empty();
        continue;
      }
      // Whose screen has gone hears it by name, in the server's words.
      std::string notice = "Something you gave was not saved.";
      if (kept.named) {
        UnsentThing named = *kept.named;
        named.outcome = SendOutcome::notSaved;
        notice = named.notice();
      }
      kept.toldWords = cutToBound(notice + " " + *refusal, FormThingKeys::longestToldSaved);
      owesWords = true;
    }
  }
  // Outside the guard: a key's change writes the file under it. With no words of it kept, nothing
  // is owed: an accepted thing is saved, and nothing called it otherwise.
  if (refusal) return settle(*key, owesWords ? ThingEvent::refusedElsewhere : ThingEvent::refused);
  settle(*key, owesWords ? ThingEvent::acceptedElsewhere : ThingEvent::accepted);
}

namespace {

// `whole` parted after its first sentence, which names the thing (`named`, where it was named by
// that name) and its outcome: a title could hold a full stop of its own.
std::pair<std::string, std::string> partedAfterTheNaming(const std::string& whole,
                                                         const std::optional<UnsentThing>& named) {
  std::size_t from = 0;
  if (named) {
    const std::string name = named->named();
    if (!whole.starts_with(name)) return {whole, ""};
    from = name.size();
  } else if (!whole.starts_with("Something you gave")) {
    return {whole, ""};
  }
  const auto end = whole.find(". ", from);
  if (end == std::string::npos) return {whole, ""};
  return {whole.substr(0, end + 1), whole.substr(end + 2)};
}

}  // namespace

OwedWords KeptThings::owedWordsOf(const Kept& kept) const {
  auto [words, detail] = partedAfterTheNaming(wholeOwedWordsOf(kept), kept.named);
  return {std::move(words), std::move(detail), kept.key, kept.key->state()};
}

std::string KeptThings::wholeOwedWordsOf(const Kept& kept) const {
  switch (kept.key->state()) {
    case ThingState::settledUntold:
      // Sealed under another install's secret, the words are lost; that it is saved is not.
      return kept.toldWords.empty() ? "Something you gave that may have been saved is saved." : kept.toldWords;
    case ThingState::missingUntold: {
      if (!kept.named) return std::string("Something you gave was not saved. ") + reply_texts::formThingMissingWordsGone;
      UnsentThing missing = *kept.named;
      missing.outcome = SendOutcome::notSaved;
      return missing.notice() + " " + reply_texts::formThingMissingWordsGone;
    }
    case ThingState::refusedUntold:
      return kept.toldWords.empty() ? "Something you gave was not saved." : kept.toldWords;
    case ThingState::inDoubtNamedUntold:
      // A form's thing stays in doubt: its words given again are read for before they go.
      return kept.named->inDoubt() + ". " +
             (kept.named->shownInTheApp ? reply_texts::formThingInDoubtAtTheEnd
                                        : reply_texts::unshownFormThingInDoubtAtTheEnd);
    case ThingState::leftUntold:
      return kept.namedWhileInDoubt.empty() ? reply_texts::thingInDoubtAtTheEnd : kept.namedWhileInDoubt;
    default:
      return {};
  }
}

std::vector<OwedWords> KeptThings::owedTo(const Owner& whose) {
  const Owner owner = ownerAsKept(whose);
  const std::lock_guard lock(guard_);
  std::vector<OwedWords> owed;
  for (const Thing& thing : oldestFirst_) {
    const Kept& kept = things_.at(thing);
    if (thing.owner != owner || !kept.isOwed()) continue;
    if (kept.key->state() == ThingState::inDoubtNamedUntold && !kept.named) continue;
    // One key may name several things (a form's words and their correction): one telling, in the
    // words that went under it last.
    const auto same = std::find_if(owed.begin(), owed.end(), [&kept](const OwedWords& one) { return one.key == kept.key; });
    if (same != owed.end()) {
      *same = owedWordsOf(kept);
      continue;
    }
    owed.push_back(owedWordsOf(kept));
  }
  return owed;
}

void KeptThings::seen(const std::vector<OwedWords>& owed) {
  for (const OwedWords& one : owed) {
    // Words seen after the thing moved on (settled since its naming) cross nothing out.
    if (!one.key || one.key->state() != one.owedAs) continue;
    // Outside the guard: a key's change writes the file under it.
    one.key->move(ThingEvent::told);
    const std::lock_guard lock(guard_);
    afterTold(one.key);
    save();
  }
}

std::vector<std::shared_ptr<SubmissionKey>> KeptThings::inDoubtNamedBy(const Owner& whose,
                                                                       const std::vector<std::string>& told) {
  const Owner owner = ownerAsKept(whose);
  const std::lock_guard lock(guard_);
  std::vector<std::shared_ptr<SubmissionKey>> named;
  for (const auto& [thing, kept] : things_) {
    if (thing.owner != owner || !kept.named || !kept.namedAtTheNextStart || !kept.isInDoubt()) continue;
    const std::string naming = kept.named->inDoubt();
    const auto namesIt = [&naming](const std::string& words) { return words.starts_with(naming); };
    if (std::any_of(told.begin(), told.end(), namesIt)) named.push_back(kept.key);
  }
  return named;
}

void KeptThings::namedAtTheSessionEnd(const std::vector<std::shared_ptr<SubmissionKey>>& keys) {
  // Most sessions end naming nothing in doubt: their OK writes nothing.
  if (keys.empty()) return;
  const std::lock_guard lock(guard_);
  for (auto& [thing, kept] : things_) {
    if (std::find(keys.begin(), keys.end(), kept.key) != keys.end()) kept.namedAtTheNextStart = false;
  }
  save();
}

void KeptThings::afterTold(const std::shared_ptr<SubmissionKey>& key) {
  std::vector<Thing> done;
  for (auto& [thing, kept] : things_) {
    if (kept.key != key) continue;
    kept.namedAtTheNextStart = false;
    // Its key may still serve the form that holds it, or know the thing for a repeat; without
    // either the thing is done with.
    if (!key->key_ && !key->mayBeHeld()) done.push_back(thing);
  }
  for (const Thing& thing : done) forget(thing);
}

void KeptThings::nameWhileInDoubt(const std::shared_ptr<SubmissionKey>& key, const UnsentThing& named,
                                  const std::string& words) {
  const std::lock_guard lock(guard_);
  for (auto& [thing, kept] : things_) {
    if (kept.key != key) continue;
    if (!kept.named) kept.named = keptName(named);
    if (kept.toldWords.empty() && kept.named) kept.toldWords = cutToBound(kept.named->isSaved(), FormThingKeys::longestToldSaved);
    if (kept.namedWhileInDoubt == words) continue;
    kept.namedWhileInDoubt = words;
    kept.namedSealed = sealed(words);
  }
  save();
}

std::optional<ThingState> KeptThings::stateOf(const Owner& owner, const std::string& name) {
  const std::lock_guard lock(guard_);
  const auto found = things_.find(Thing{ownerAsKept(owner), name});
  if (found == things_.end()) return std::nullopt;
  return found->second.key->state();
}

void KeptThings::settle(SubmissionKey& key, ThingEvent event) {
  if (!key.move(event)) return;
  const bool held = event == ThingEvent::readShowsHeld || event == ThingEvent::acceptedElsewhere ||
                    event == ThingEvent::accepted;
  // Done with as an accepting reply would leave it; shown missing, the same words are a new thing.
  if ((held && key.lifetime_ == SubmissionKey::Lifetime::untilAccepted) ||
      event == ThingEvent::readShowsMissingElsewhere) {
    key.endKey();
  }
  key.notify();
}

std::string KeptThings::sealed(const std::string& words) const {
  platform::HmacSha256 sealing(*secret_);
  sealing.add("toldSaved");
  const platform::Data iv = platform::secureRandomBytes(platform::AesCbc::blockSize);
  const auto cipher = platform::AesCbc::encrypt(sealing.finish(), iv, platform::dataFromString(words));
  if (!cipher.ok()) return {};
  platform::Data both = iv;
  both.insert(both.end(), cipher.bytes.begin(), cipher.bytes.end());
  return platform::base64Encode(both);
}

std::string KeptThings::opened(const std::string& sealedWords) const {
  const auto both = platform::base64Decode(sealedWords);
  if (!both || both->size() <= platform::AesCbc::blockSize) return {};
  platform::HmacSha256 sealing(*secret_);
  sealing.add("toldSaved");
  const platform::Data iv(both->begin(), both->begin() + platform::AesCbc::blockSize);
  const platform::Data cipher(both->begin() + platform::AesCbc::blockSize, both->end());
  const auto words = platform::AesCbc::decrypt(sealing.finish(), iv, cipher);
  return words.ok() ? platform::stringFromData(words.bytes) : std::string();
}

std::optional<UnsentThing> KeptThings::keptName(const UnsentThing& named) {
  if (named.what.size() + named.whose.size() > largestName - FormThingKeys::longestTitle - 8) return std::nullopt;
  UnsentThing kept(named.what, named.title, SendOutcome::maybeSaved, named.plural, false, named.whose);
  kept.shownInTheApp = named.shownInTheApp;
  if (kept.title && kept.title->size() > FormThingKeys::longestTitle) {
    std::size_t cut = FormThingKeys::longestTitle - 3;
    while (cut > 0 && (static_cast<unsigned char>((*kept.title)[cut]) & 0xC0) == 0x80) --cut;
    kept.title = kept.title->substr(0, cut) + "...";
  }
  return kept;
}

// One member a line, the title last, as it may hold anything. The third line is "1" for a plural,
// "0" else, then "u" for a thing no screen shows (files before it have no "u").
std::string KeptThings::nameText(const UnsentThing& named) {
  return named.whose + "\n" + named.what + "\n" + (named.plural ? "1" : "0") + (named.shownInTheApp ? "" : "u") +
         "\n" +
         (named.title ? "=" + *named.title : std::string());
}

std::optional<UnsentThing> KeptThings::nameOfText(const std::string& text) {
  const auto first = text.find('\n');
  const auto second = first == std::string::npos ? first : text.find('\n', first + 1);
  const auto third = second == std::string::npos ? second : text.find('\n', second + 1);
  if (third == std::string::npos) return std::nullopt;
  const std::string title = text.substr(third + 1);
  const std::string marks = text.substr(second + 1, third - second - 1);
  UnsentThing named(text.substr(first + 1, second - first - 1),
                    title.empty() ? std::nullopt : std::optional(title.substr(1)), SendOutcome::maybeSaved,
                    marks.starts_with('1'), false, text.substr(0, first));
  named.shownInTheApp = marks.find('u') == std::string::npos;
  return named;
}

void KeptThings::forgetThingsOfNoParticipant() {
  const std::lock_guard lock(guard_);
  std::vector<Thing> unowned;
  for (auto& [thing, kept] : things_) {
    kept.onItsForm = false;
    if (thing.owner.participant.empty()) unowned.push_back(thing);
  }
  for (const Thing& thing : unowned) forget(thing);
  save();
}

void KeptThings::keepOnly(const Thing& thing) {
  const auto found = things_.find(thing);
  if (found == things_.end()) return;
  const auto key = found->second.key;
  std::vector<Thing> others;
  for (const auto& [other, kept] : things_) {
    if (kept.key == key && other != thing) others.push_back(other);
  }
  for (const Thing& other : others) forget(other);
}

// By value: the thing may be the deque's own, which this removes.
void KeptThings::forget(Thing thing) {
  if (const auto found = things_.find(thing); found != things_.end()) {
    const auto key = found->second.key;
    things_.erase(found);
    // A key that names another thing still has its changes written.
    const bool namesAnother = std::any_of(things_.begin(), things_.end(),
                                          [&key](const auto& kept) { return kept.second.key == key; });
    if (!namesAnother) key->changed_ = nullptr;
  }
  oldestFirst_.erase(std::remove(oldestFirst_.begin(), oldestFirst_.end(), thing), oldestFirst_.end());
}

void KeptThings::watch(const Thing& thing, SubmissionKey& key) {
  std::weak_ptr<KeptThings> weak = weak_from_this();
  key.changed_ = [weak, thing] {
    if (auto store = weak.lock()) {
      const std::lock_guard lock(store->guard_);
      store->outdateListBefore(thing);
      store->save();
    }
  };
}

// A form's thing accepted since its list was last read leaves an entry that list lacks: the next
// Submit of the kind reads the list again, so that entry is never taken for a new one.
void KeptThings::outdateListBefore(const Thing& thing) {
  const auto found = things_.find(thing);
  if (found == things_.end() || found->second.kind.empty() || !found->second.key->wasLatestAccepted()) return;
  lastListed_.erase({thing.owner, found->second.kind});
}

// Only keys in use are written: a thing not yet sent, or accepted and done with, has none; one
// kept while in doubt only while it is. A thing that owes words is written until they are seen: one
// named at this start as the program left it is written as it was read, in doubt, so a start that
// ends before its naming is seen names it again.
std::string KeptThings::written() const {
  json keys = json::array();
  for (const Thing& thing : oldestFirst_) {
    const Kept& kept = things_.at(thing);
    const ThingState state = kept.key->state();
    const bool owed = kept.isOwed();
    if (!owed && (!kept.key->key_ || (kept.whileInDoubt && !kept.key->isInDoubt()))) continue;
    json entry{{"participant", thing.owner.participant},
               {"backEnd", thing.owner.backEnd},
               {"thing", thing.name},
               {"place", kept.place},
               {"madeAt", kept.key->madeAt_.timeIntervalSince1970()},
               {"lifetime", lifetimeName(kept.key->lifetime_)}};
    if (kept.key->key_) entry["key"] = *kept.key->key_;
    const bool inDoubt = kept.isInDoubt() || state == ThingState::leftUntold;
    if (state == ThingState::settledUntold) entry["untold"] = true;
    if (state == ThingState::missingUntold) entry["missing"] = true;
    if (state == ThingState::refusedUntold) entry["toldRefused"] = sealed(kept.toldWords);
    if (inDoubt) entry["inDoubt"] = true;
    if (state == ThingState::inDoubtLatestRefused) entry["latestRefused"] = true;
    if (state == ThingState::stored) entry["accepted"] = true;
    if (state == ThingState::left) entry["left"] = true;
    if (state == ThingState::refused) entry["refused"] = true;
    if (!kept.namedWhileInDoubt.empty() && inDoubt) entry["named"] = kept.namedSealed;
    // Said of every thing in doubt: one without it is read as an earlier version wrote it, kept
    // only while in doubt, and would go once left or settled.
    if (kept.whileInDoubt || inDoubt) entry["whileInDoubt"] = kept.whileInDoubt;
    if (!kept.together.empty()) entry["together"] = kept.together;
    if (!kept.toldWords.empty() && state != ThingState::refusedUntold) entry["toldSaved"] = sealed(kept.toldWords);
    if (kept.named) entry["givenAs"] = sealed(nameText(*kept.named));
    if (!kept.kind.empty()) {
      entry["kind"] = kept.kind;
      entry["stamp"] = kept.stamp;
      if (kept.listedAs) entry["listedAs"] = *kept.listedAs;
      if (kept.listedBefore) entry["listedBefore"] = kept.listedBefore->text();
      if (kept.namedAtTheNextStart && inDoubt) entry["nameAtStart"] = true;
      if (kept.toldMissingOnItsForm && inDoubt) entry["toldMissing"] = true;
    }
    keys.push_back(std::move(entry));
  }
  // With none left (a sign-out) no file stays behind for the next participant to find.
  return keys.empty() ? std::string() : json{{"names", keyedNames}, {"keys", keys}}.dump();
}

LearntBeforeKeysGo::LearntBeforeKeysGo() { ++writesHeldBack; }

LearntBeforeKeysGo::~LearntBeforeKeysGo() {
  if (--writesHeldBack == 0) KeptThings::writeHeldBack();
}

void KeptThings::writeHeldBack() {
  auto stores = std::exchange(storesHeldBack, {});
  if (stores.empty()) return;
  // What the handlers recorded in the defaults (saved later by the main loop) is on disk first.
  platform::UserDefaults::standard().synchronize();
  const int holding = std::exchange(writesHeldBack, 0);
  for (const auto& weak : stores) {
    if (auto store = weak.lock()) {
      const std::lock_guard lock(store->guard_);
      store->save();
    }
  }
  writesHeldBack = holding;
}

void KeptThings::save() {
  if (!file_) return;
  if (writesHeldBack > 0) {
    const auto self = weak_from_this();
    const bool noted = std::any_of(storesHeldBack.begin(), storesHeldBack.end(), [&self](const auto& held) {
      return !held.owner_before(self) && !self.owner_before(held);
    });
    if (!noted) storesHeldBack.push_back(self);
    return;
  }
  std::string text = written();
  // What the reader would set aside is never written: the oldest settled things go first.
  while (text.size() > largestFile && (letOneGo(nullptr) || letOneGo(nullptr, true))) text = written();
  if (text.size() > largestFile) {
    return platform::Log::warning("The kept keys pass their file's bound; they last for this run");
  }
  if (text == written_) return;
  std::error_code removal;
  const bool saved =
      text.empty() ? std::filesystem::remove(*file_, removal) || !removal : platform::SecureFile::write(*file_, text);
  if (!saved) return platform::Log::warning("The kept keys could not be written; they last for this run");
  written_ = text;
}

}  // namespace app
