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
  for (const json& entry : stored["keys"]) {
    if (!entry.is_object()) throw std::invalid_argument("a kept key that is not an object");
    const auto madeAt = entry.find("madeAt");
    if (madeAt == entry.end() || !madeAt->is_number()) throw std::invalid_argument("a kept key without its time");
    auto key = std::make_shared<SubmissionKey>(lifetimeOf(textAt(entry, "lifetime")));
    // Settled by a read and not told yet: its key is done with, the thing stays until told.
    const auto untoldFlag = entry.find("untold");
    const bool untold = untoldFlag != entry.end() && untoldFlag->is_boolean() && untoldFlag->get<bool>();
    // Shown missing by a read and not told yet: its key is done with too.
    const auto missingFlag = entry.find("missing");
    const bool missing = missingFlag != entry.end() && missingFlag->is_boolean() && missingFlag->get<bool>();
    if (!untold && !missing) {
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
    const auto flag = entry.find("inDoubt");
    const bool inDoubt = flag != entry.end() && flag->is_boolean() && flag->get<bool>();
    if (inDoubt) key->inDoubt_ = key->latestUnanswered_ = true;
    // Accepted by its reply or a read, and nothing sent under it since: a thing the back end lists
    // nowhere (a body-map area) is known held across a restart by this alone.
    const auto accepted = entry.find("accepted");
    if (!inDoubt && accepted != entry.end() && accepted->is_boolean()) key->latestAccepted_ = accepted->get<bool>();
    // Let go in doubt by the participant: the back end may hold it.
    const auto left = entry.find("left");
    if (!inDoubt && left != entry.end() && left->is_boolean() && left->get<bool>()) key->leftFrom_ = ThingState::inDoubt;
    if (things.contains(thing)) continue;
    // A settled key older than the back end keeps keys names nothing there, and goes below unless
    // it is held; a thing in doubt, or settled and not yet told, is kept however old, as only a
    // read can settle it.
    if (!inDoubt && !untold && !missing && isExpired(key->madeAt_)) expired.insert(thing);
    const auto whileInDoubt = entry.find("whileInDoubt");
    Kept kept{std::move(key), place, whileInDoubt != entry.end() ? whileInDoubt->is_boolean() && whileInDoubt->get<bool>()
                                                                 : inDoubt};
    if (entry.contains("together")) kept.together = textAt(entry, "together");
    kept.untold = untold;
    kept.shownMissing = missing;
    if (entry.contains("named")) {
      kept.namedSealed = textAt(entry, "named");
      kept.namedWhileInDoubt = opened(kept.namedSealed);
      // The program ended with it in doubt: what would have sent it again went with it.
      kept.leftBehind = inDoubt && !kept.namedWhileInDoubt.empty();
    }
    if (entry.contains("kind")) {
      kept.kind = textAt(entry, "kind");
      if (entry.contains("toldSaved")) kept.toldSaved = opened(textAt(entry, "toldSaved"));
      kept.stamp = textAt(entry, "stamp");
      if (kept.stamp.size() > FormThingKeys::longestStamp) throw std::invalid_argument("a stamp past its bound");
      if (entry.contains("listedAs")) kept.listedAs = textAt(entry, "listedAs");
      if (entry.contains("givenAs")) kept.named = nameOfText(opened(textAt(entry, "givenAs")));
      const auto atTheNextStart = entry.find("nameAtStart");
      kept.namedAtTheNextStart =
          atTheNextStart != entry.end() && atTheNextStart->is_boolean() && atTheNextStart->get<bool>();
      const auto toldMissing = entry.find("toldMissing");
      kept.toldMissingOnItsForm = toldMissing != entry.end() && toldMissing->is_boolean() && toldMissing->get<bool>();
      // The program ended with it in doubt, and its words with it.
      if (inDoubt && kept.named && kept.namedAtTheNextStart) kept.leftBehind = true;
      if (const auto before = entry.find("listedBefore"); before != entry.end()) {
        // Earlier files listed every id, in the clear or as a filter.
        kept.readInTheClear = before->is_array();
        kept.listedBefore = before->is_array()
                                ? ListedBefore::ofEveryId(secret_, kept.kind, before->get<std::vector<std::string>>())
                                : ListedBefore::read(secret_, kept.kind, before->get<std::string>());
        if (!kept.listedBefore) throw std::invalid_argument("a list before that is none");
      }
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
  if (const auto found = things_.find(thing); found != things_.end() && found->second.key == key) {
    // Going again, it is named at the next start again, should the program end with it in doubt.
    Kept& again = found->second;
    again.onItsForm = again.namedAtTheNextStart = true;
    again.toldMissingOnItsForm = false;
    if (named && !again.named) again.named = named;
    return save();
  }
  forget(thing);
  Kept kept{key, "", true, kind, std::move(leaving.stamp)};
  kept.named = named;
  kept.onItsForm = kept.namedAtTheNextStart = true;
  if (leaving.listedAs) kept.listedAs = listedName(kind, *leaving.listedAs);
  kept.listedBefore = std::move(leaving.listedBefore);
  kept.toldSaved = std::move(leaving.toldSaved);
  if (kept.toldSaved.size() > FormThingKeys::longestToldSaved) {
    std::size_t cut = FormThingKeys::longestToldSaved - 3;
    while (cut > 0 && (static_cast<unsigned char>(kept.toldSaved[cut]) & 0xC0) == 0x80) --cut;
    kept.toldSaved = kept.toldSaved.substr(0, cut) + "...";
  }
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
  return FormThingKeys::Sent{kept.key, kept.stamp, kept.listedBefore, kept.toldSaved};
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
  std::vector<std::pair<std::string, std::string>> shown;
  for (const ListedThing& listed : things) shown.emplace_back(listed.id, listedName(kind, listed.members));
  // Notes and tickets are never edited: a list without one as it was sent proves it missing. An
  // appointment or an event may have been edited since, on another phone.
  const bool listProvesMissing = kind == nameOf({"form", noteForm}) || kind == nameOf({"form", ticketForm});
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
        kept.shownMissing = true;
        kept.leftBehind = false;
        continue;
      }
      stored.push_back(kept.key);
      // It stays theirs until they are told what this read shows: by the notice, the form it is
      // given on again, or the reply of a call still out, where its screen is there to hear it.
      kept.untold = true;
    }
  }
  // Settled outside the guard: a key's change writes the file under it. Then the list is noted, as
  // it holds the things it settled.
  for (const auto& key : stored) key->succeeded();
  for (const auto& key : missing) key->outlived();
  const std::lock_guard lock(guard_);
  lastListed_.insert_or_assign(std::pair{owner, kind}, std::move(shown));
}

std::string KeptThings::listedName(const std::string& kind, const std::string& members) const {
  return nameOf({"listed", kind, members});
}

bool KeptThings::tellUntold(const Owner& owner, const std::string& name) {
  const std::lock_guard lock(guard_);
  const Thing thing{ownerAsKept(owner), name};
  const auto found = things_.find(thing);
  if (found == things_.end() || !found->second.untold) return false;
  told(thing);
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
    if (!held || found->second.untold) return false;
    settledKey = found->second.key;
    forget(was);
    // Its words are what is kept of it now: the key is done with.
    Kept untold{std::make_shared<SubmissionKey>(settledKey->lifetime_), ""};
    untold.key->madeAt_ = settledKey->madeAt_;
    untold.kind = kind;
    untold.toldSaved = toldSaved.substr(0, FormThingKeys::longestToldSaved);
    untold.untold = true;
    const Thing thing{ownerAsKept(owner), name};
    forget(thing);
    remember(thing, std::move(untold));
    save();
  }
  // Outside the guard: a key's change writes the file under it.
  settledKey->succeeded();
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
  const std::lock_guard lock(guard_);
  std::vector<Thing> toldOf;
  for (const auto& [thing, kept] : things_) {
    if (kept.key == key && kept.untold) toldOf.push_back(thing);
  }
  for (const Thing& thing : toldOf) told(thing);
}

std::vector<std::string> KeptThings::tellEveryUntold(const Owner& whose) {
  const Owner owner = ownerAsKept(whose);
  std::vector<std::string> words;
  std::vector<std::shared_ptr<SubmissionKey>> leftBehind;
  {
    const std::lock_guard lock(guard_);
    std::vector<Thing> untold;
    for (const Thing& thing : oldestFirst_) {
      const Kept& kept = things_.at(thing);
      if (thing.owner != owner || !kept.isUntold()) continue;
      untold.push_back(thing);
      if (kept.shownMissing) {
        UnsentThing missing = *kept.named;
        missing.outcome = SendOutcome::notSaved;
        words.push_back(missing.notice() + " " + reply_texts::formThingMissingWordsGone);
        continue;
      }
      // Sealed under another install's secret, the words are lost; that it is saved is not.
      words.push_back(kept.toldSaved.empty() ? "Something you gave that may have been saved is saved."
                                             : kept.toldSaved);
    }
    for (const Thing& thing : untold) told(thing);
    for (const Thing& thing : oldestFirst_) {
      Kept& kept = things_.at(thing);
      if (thing.owner != owner || !kept.leftBehind) continue;
      kept.leftBehind = false;
      if (!kept.isInDoubt() || kept.key->isOut() || kept.toldMissingOnItsForm) continue;
      if (kept.named) {
        // A form's thing stays in doubt: its words given again are read for before they go.
        words.push_back(kept.named->inDoubt() + ". " + reply_texts::formThingInDoubtAtTheEnd);
        kept.namedAtTheNextStart = false;
        continue;
      }
      words.push_back(kept.namedWhileInDoubt);
      leftBehind.push_back(kept.key);
    }
    save();
  }
  // Outside the guard: a key's change writes the file under it.
  for (const auto& key : leftBehind) key->leave(ThingEvent::leftBehind);
  return words;
}

void KeptThings::nameWhileInDoubt(const std::shared_ptr<SubmissionKey>& key, const std::string& words) {
  const std::lock_guard lock(guard_);
  for (auto& [thing, kept] : things_) {
    if (kept.key != key || kept.namedWhileInDoubt == words) continue;
    kept.namedWhileInDoubt = words;
    kept.namedSealed = sealed(words);
  }
  save();
}

std::optional<ThingState> KeptThings::stateOf(const Owner& owner, const std::string& name) {
  const std::lock_guard lock(guard_);
  const auto found = things_.find(Thing{ownerAsKept(owner), name});
  if (found == things_.end()) return std::nullopt;
  if (found->second.shownMissing) return ThingState::missingUntold;
  return found->second.untold ? ThingState::settledUntold : found->second.key->state();
}

void KeptThings::told(const Thing& thing) {
  const auto found = things_.find(thing);
  if (found == things_.end()) return;
  found->second.untold = found->second.shownMissing = false;
  // Its key may still serve the form that holds it; the thing itself is done with.
  if (!found->second.isInDoubt()) forget(thing);
  save();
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
  if (kept.title && kept.title->size() > FormThingKeys::longestTitle) {
    std::size_t cut = FormThingKeys::longestTitle - 3;
    while (cut > 0 && (static_cast<unsigned char>((*kept.title)[cut]) & 0xC0) == 0x80) --cut;
    kept.title = kept.title->substr(0, cut) + "...";
  }
  return kept;
}

// One member a line, the title last, as it may hold anything.
std::string KeptThings::nameText(const UnsentThing& named) {
  return named.whose + "\n" + named.what + "\n" + (named.plural ? "1" : "0") + "\n" +
         (named.title ? "=" + *named.title : std::string());
}

std::optional<UnsentThing> KeptThings::nameOfText(const std::string& text) {
  const auto first = text.find('\n');
  const auto second = first == std::string::npos ? first : text.find('\n', first + 1);
  const auto third = second == std::string::npos ? second : text.find('\n', second + 1);
  if (third == std::string::npos) return std::nullopt;
  const std::string title = text.substr(third + 1);
  return UnsentThing(text.substr(first + 1, second - first - 1),
                     title.empty() ? std::nullopt : std::optional(title.substr(1)), SendOutcome::maybeSaved,
                     text.substr(second + 1, third - second - 1) == "1", false, text.substr(0, first));
}

void KeptThings::forgetThingsOfNoParticipant() {
  const std::lock_guard lock(guard_);
  std::vector<Thing> unowned;
  for (const auto& [thing, kept] : things_) {
    if (thing.owner.participant.empty()) unowned.push_back(thing);
  }
  for (const Thing& thing : unowned) forget(thing);
  save();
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
// kept while in doubt only while it is.
std::string KeptThings::written() const {
  json keys = json::array();
  for (const Thing& thing : oldestFirst_) {
    const Kept& kept = things_.at(thing);
    if (!kept.isUntold() && (!kept.key->key_ || (kept.whileInDoubt && !kept.key->isInDoubt()))) continue;
    json entry{{"participant", thing.owner.participant},
               {"backEnd", thing.owner.backEnd},
               {"thing", thing.name},
               {"place", kept.place},
               {"madeAt", kept.key->madeAt_.timeIntervalSince1970()},
               {"lifetime", lifetimeName(kept.key->lifetime_)}};
    if (kept.untold) entry["untold"] = true;
    else if (kept.shownMissing) entry["missing"] = true;
    else entry["key"] = *kept.key->key_;
    if (kept.key->isInDoubt()) entry["inDoubt"] = true;
    if (kept.key->wasLatestAccepted()) entry["accepted"] = true;
    if (kept.isLeft()) entry["left"] = true;
    if (!kept.namedWhileInDoubt.empty() && kept.isInDoubt()) entry["named"] = kept.namedSealed;
    // Said of every thing in doubt: one without it is read as an earlier version wrote it, kept
    // only while in doubt, and would go once left or settled.
    if (kept.whileInDoubt || kept.key->isInDoubt()) entry["whileInDoubt"] = kept.whileInDoubt;
    if (!kept.together.empty()) entry["together"] = kept.together;
    if (!kept.kind.empty()) {
      entry["kind"] = kept.kind;
      entry["stamp"] = kept.stamp;
      if (kept.listedAs) entry["listedAs"] = *kept.listedAs;
      if (kept.listedBefore) entry["listedBefore"] = kept.listedBefore->text();
      if (!kept.toldSaved.empty()) entry["toldSaved"] = sealed(kept.toldSaved);
      if (kept.named) entry["givenAs"] = sealed(nameText(*kept.named));
      if (kept.namedAtTheNextStart && kept.isInDoubt()) entry["nameAtStart"] = true;
      if (kept.toldMissingOnItsForm && kept.isInDoubt()) entry["toldMissing"] = true;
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
