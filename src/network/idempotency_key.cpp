/*
 * Gives each thing the app records a random key and follows it through its states as calls leave
 * and replies or reads settle it. SubmissionKey holds the key text and the state; its changes of
 * state go through move, and notify then lets the store that keeps it follow. ThingKeys and
 * FormThingKeys build a thing's name from its pieces and pass it, mostly with the current owner,
 * to the shared KeptThings store. QuestionnaireStepKeys holds the key of the step on screen and
 * keeps it through FormThingKeys. A caller needs key() before sending(), which does nothing while
 * there is no key.
 */
#include "src/network/idempotency_key.h"

#include <algorithm>

#include "platform/foundation/user_defaults.h"
#include "platform/security/secure_random.h"
#include "src/network/kept_things.h"
#include "src/network/reply_texts.h"

namespace app {

// Two hex digits for each of 16 bytes make the 32 that isIdempotencyKeyText asks for. The two must
// change together, or carryOn would turn down the app's own keys.
std::string newIdempotencyKey() { return platform::lowercaseHex(platform::secureRandomBytes(16)); }

void addIdempotencyKey(platform::HTTPHeaders& headers, const std::optional<std::string>& key) {
  if (key) headers.set(idempotencyKeyHeader, *key);
}

bool isIdempotencyKeyText(std::string_view text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A key 172,799 seconds old is handed out again; at 172,800 a new one takes its place, while the
// thing's state stays as it is. The reference points into this object, so copy the text if the key
// may end or be renewed while it is in use.
const std::string& SubmissionKey::key() {
  if (key_ && platform::Date::now().timeIntervalSince(madeAt_) < keyLifetimeSeconds) return *key_;
  key_ = newIdempotencyKey();
  madeAt_ = platform::Date::now();
  notify();
  return *key_;
}

CarriedKey SubmissionKey::carried() {
  // key() has to run before madeAt_ is read, as it may renew both.
  const std::string& text = key();
  return {text, madeAt_};
}

void SubmissionKey::carryOn(const CarriedKey& carried) {
  // At exactly two days a key counts as expired, matching the test in key(), so a key taken over
  // here is not one that key() would replace at once.
  const bool expired = platform::Date::now().timeIntervalSince(carried.madeAt) >= keyLifetimeSeconds;
  if (!isIdempotencyKeyText(carried.key) || expired || key_ == carried.key) return;
  key_ = carried.key;
  madeAt_ = carried.madeAt;
  notify();
}

// Does not notify: callers first end the key text where they must, so the store hears of state and
// key together.
bool SubmissionKey::move(ThingEvent event) {
  const auto next = thingStateAfter(state_, event);
  if (!next) return false;
  state_ = *next;
  return true;
}

void SubmissionKey::endKey() { key_.reset(); }

void SubmissionKey::notify() {
  if (changed_) changed_();
}

bool SubmissionKey::isInDoubt() const {
  switch (state_) {
    case ThingState::sending:
    case ThingState::sendingAgain:
    case ThingState::inDoubt:
    case ThingState::inDoubtLatestRefused:
    case ThingState::inDoubtNamedUntold:
      return true;
    default:
      return false;
  }
}

// These tests overlap: a thing in leftUntold may be held and is owed words too, and one in
// inDoubtNamedUntold is both in doubt and owed.
bool SubmissionKey::mayBeHeld() const {
  return isInDoubt() || state_ == ThingState::left || state_ == ThingState::leftUntold;
}

bool SubmissionKey::isOwed() const {
  switch (state_) {
    case ThingState::inDoubtNamedUntold:
    case ThingState::settledUntold:
    case ThingState::missingUntold:
    case ThingState::refusedUntold:
    case ThingState::leftUntold:
      return true;
    default:
      return false;
  }
}

// Also true while a call is still out, since both sending states count as in doubt.
bool SubmissionKey::isLatestUnanswered() const {
  return isInDoubt() && state_ != ThingState::inDoubtLatestRefused;
}

void SubmissionKey::sending() {
  // The key is tested first, so that a thing without a key text is not marked as sent here.
  if (!key_ || !move(ThingEvent::sent)) return;
  // What the screen recorded as it goes (a switch's turn) is on disk before the thing is in doubt.
  platform::UserDefaults::standard().synchronize();
  notify();
  // It leaves now: on disk in doubt first, whatever a handler holds back.
  KeptThings::writeHeldBack();
}

void SubmissionKey::unanswered() {
  if (move(ThingEvent::unanswered)) notify();
}

void SubmissionKey::sentWithoutAReply() {
  // A thing already in doubt needs nothing more. Otherwise it takes the same two steps as a real
  // call, and the store is told only after the second, so it does not hear of a call that is out.
  if (isInDoubt() || !move(ThingEvent::sent)) return;
  move(ThingEvent::unanswered);
  notify();
}

void SubmissionKey::succeeded() {
  if (!move(ThingEvent::accepted)) return;
  // A key that lasts with its thing stays, so the same photograph sent again is known for a
  // repeat. An untilAccepted key goes, and the next key() makes a new one.
  if (lifetime_ == Lifetime::untilAccepted) endKey();
  notify();
}

void SubmissionKey::refused(std::optional<std::int64_t> status) {
  // An absent status does not equal 409, so it counts as an ordinary refusal and the key stays for
  // another try.
  const bool tooLate = status == refusedAsTooLate;
  if (!move(tooLate ? ThingEvent::refusedAsTooLate : ThingEvent::refused)) return;
  if (tooLate) endKey();
  notify();
}

void SubmissionKey::outlived() {
  // The result of move is ignored on purpose of the rule here: the key ends even where the state
  // has no such exit, unlike in succeeded() and refused().
  move(ThingEvent::startedAfresh);
  endKey();
  notify();
}

void SubmissionKey::replacedAfterShownMissing() {
  move(ThingEvent::readShowsMissing);
  endKey();
  notify();
}

// Only the state changes; the key text stays, so the thing given again before the key expires goes
// under the same key.
void SubmissionKey::leave(ThingEvent why) {
  if (move(why)) notify();
}

std::shared_ptr<SubmissionKey> ThingKeys::of(std::initializer_list<std::string_view> what,
                                             SubmissionKey::Lifetime lifetime) {
  const auto store = KeptThings::shared();
  return store->keyOf(KeptThings::currentOwner(), store->nameOf(what), "", lifetime);
}

std::shared_ptr<SubmissionKey> ThingKeys::ofNoParticipant(std::initializer_list<std::string_view> what) {
  const auto store = KeptThings::shared();
  // The back end is still the current one, so a thing asked for while signed out is found again
  // after a sign-in to that same back end.
  return store->keyOf({"", KeptThings::currentOwner().backEnd}, store->nameOf(what), "",
                      SubmissionKey::Lifetime::untilAccepted);
}

bool ThingKeys::settledElsewhere(std::initializer_list<std::string_view> what, const std::string& toldSaved,
                                 bool ofNoParticipant) {
  const auto store = KeptThings::shared();
  const KeptThings::Owner owner = KeptThings::currentOwner();
  std::optional<KeptThings::Owner> from;
  if (ofNoParticipant) from = KeptThings::Owner{"", owner.backEnd};
  // The first piece, the call, serves as the kind. The size test keeps an empty list from being
  // dereferenced.
  const std::string kind = what.size() > 0 ? std::string(*what.begin()) : std::string();
  return store->settledElsewhere(owner, store->nameOf(what), kind, toldSaved, from);
}

std::shared_ptr<SubmissionKey> ThingKeys::replacingOthersOf(std::initializer_list<std::string_view> place,
                                                            std::initializer_list<std::string_view> what,
                                                            SubmissionKey::Lifetime lifetime) {
  const auto store = KeptThings::shared();
  return store->keyOf(KeptThings::currentOwner(), store->nameOf(what), store->nameOf(place), lifetime);
}

std::shared_ptr<SubmissionKey> ThingKeys::givenTogether(std::initializer_list<std::string_view> whole,
                                                        std::initializer_list<std::string_view> what,
                                                        SubmissionKey::Lifetime lifetime) {
  const auto store = KeptThings::shared();
  // The two halves of a photograph differ in their own names, which start with the call, but share
  // the whole made of view and photo; that shared name ties them together.
  return store->keyOf(KeptThings::currentOwner(), store->nameOf(what), "", lifetime, store->nameOf(whole));
}

std::optional<FormThingKeys::Sent> FormThingKeys::inDoubt(std::string_view form, std::string_view words) {
  const auto store = KeptThings::shared();
  // A form's thing is named by "form", the form and its words, and its list by the first two
  // alone. The methods here must build these names alike, or a thing kept by one is not found by
  // another.
  return store->formThingInDoubt(KeptThings::currentOwner(), store->nameOf({"form", form, words}));
}

void FormThingKeys::formClosed(std::string_view form) {
  const auto store = KeptThings::shared();
  store->formClosed(KeptThings::currentOwner(), store->nameOf({"form", form}));
}

void FormThingKeys::sending(std::string_view form, std::string_view words, const std::shared_ptr<SubmissionKey>& key,
                            Leaving leaving) {
  const auto store = KeptThings::shared();
  // Both names go along: the thing's own, by which the same words find it again, and the form's,
  // by which a read of the list reaches it.
  store->keepFormThing(KeptThings::currentOwner(), store->nameOf({"form", form, words}), store->nameOf({"form", form}),
                       key, std::move(leaving));
}

std::optional<std::string> ThingKeys::refusalOfAnotherInDoubt() {
  return KeptThings::shared()->refusalOfAnotherInDoubt(KeptThings::currentOwner());
}

void ThingKeys::nameWhileInDoubt(const std::shared_ptr<SubmissionKey>& key, const UnsentThing& named,
                                 const std::string& words) {
  KeptThings::shared()->nameWhileInDoubt(key, named, words);
}

void ThingKeys::nameWhileInDoubt(const std::shared_ptr<SubmissionKey>& key, const UnsentThing& named) {
  // Works on a copy, so the outcome is set before the sentence is built from it and the caller's
  // own value is left alone.
  UnsentThing inDoubt = named;
  inDoubt.outcome = SendOutcome::maybeSaved;
  nameWhileInDoubt(key, inDoubt, inDoubt.inDoubt() + reply_texts::notSentAgainAtTheEnd);
}

std::optional<ListedBefore> FormThingKeys::listedBefore(std::string_view form,
                                                        const std::optional<std::string>& listedAs) {
  const auto store = KeptThings::shared();
  return store->twinsListed(KeptThings::currentOwner(), store->nameOf({"form", form}), listedAs);
}

void FormThingKeys::listed(std::string_view form, const std::vector<ListedThing>& things) {
  const auto store = KeptThings::shared();
  store->listed(KeptThings::currentOwner(), store->nameOf({"form", form}), things);
}

bool FormThingKeys::settledElsewhere(std::string_view form, std::string_view words) {
  const auto store = KeptThings::shared();
  const KeptThings::Owner owner = KeptThings::currentOwner();
  const std::string name = store->nameOf({"form", form, words});
  const auto sent = store->formThingInDoubt(owner, name);
  // The words told are those the thing left with, so it has to be looked up first; one no longer
  // in doubt gives false.
  return sent && store->settledElsewhere(owner, name, store->nameOf({"form", form}), sent->toldSaved);
}

bool FormThingKeys::tellSavedAgain(std::string_view form, std::string_view words) {
  const auto store = KeptThings::shared();
  return store->tellUntold(KeptThings::currentOwner(), store->nameOf({"form", form, words}));
}

void FormThingKeys::toldSaved(const std::shared_ptr<SubmissionKey>& key) { KeptThings::shared()->toldUnder(key); }

void FormThingKeys::toldMissing(const std::shared_ptr<SubmissionKey>& key) {
  KeptThings::shared()->toldMissingUnder(key);
}

std::vector<OwedWords> FormThingKeys::owed() { return KeptThings::shared()->owedTo(KeptThings::currentOwner()); }

void FormThingKeys::seen(const std::vector<OwedWords>& owed) { KeptThings::shared()->seen(owed); }

std::vector<std::shared_ptr<SubmissionKey>> FormThingKeys::inDoubtNamedBy(const std::vector<std::string>& told) {
  return KeptThings::shared()->inDoubtNamedBy(KeptThings::currentOwner(), told);
}

void FormThingKeys::namedAtTheSessionEnd(const std::vector<std::shared_ptr<SubmissionKey>>& keys) {
  KeptThings::shared()->namedAtTheSessionEnd(keys);
}

void FormThingKeys::repliedWithoutItsScreen(const std::shared_ptr<SubmissionKey>& key,
                                            const std::optional<std::string>& refusal) {
  KeptThings::shared()->repliedWithoutItsScreen(key, refusal);
}

namespace {

constexpr std::string_view questionnaireStep = "questionnaire step";

}  // namespace

// May put a new object in step_, so read submission() after this call; a pointer taken earlier may
// belong to the settled step. While the step is in doubt the object stays, and a repeat goes under
// the same key.
void QuestionnaireStepKeys::leaving(std::string stamp, std::string toldSaved, UnsentThing named) {
  if (questionnaire_.empty()) return;
  // A step from a question whose last step was settled is a thing of its own, kept as it leaves.
  if (!step_->isInDoubt()) step_ = std::make_shared<SubmissionKey>();
  FormThingKeys::sending(questionnaireStep, questionnaire_, step_,
                         {.stamp = std::move(stamp),
                          .listedAs = std::nullopt,
                          .listedBefore = std::nullopt,
                          .toldSaved = std::move(toldSaved),
                          .named = std::move(named)});
}

// Works for an unnamed questionnaire too, since the thing is kept by its form and words. As in
// leaving(), submission() must be read afterwards.
void QuestionnaireStepKeys::leavingAsWhole(std::string_view form, std::string_view words, const std::string& listedAs,
                                           std::string toldSaved, UnsentThing named) {
  if (!step_->isInDoubt()) step_ = std::make_shared<SubmissionKey>();
  FormThingKeys::sending(form, words, step_,
                         {.stamp = {},
                          .listedAs = listedAs,
                          .listedBefore = FormThingKeys::listedBefore(form, listedAs),
                          .toldSaved = std::move(toldSaved),
                          .named = std::move(named)});
}

std::optional<std::string> QuestionnaireStepKeys::takeOverKeptStep() {
  // A step of this screen's own that is in doubt comes first; replacing it would lose the key its
  // call went out under.
  if (questionnaire_.empty() || step_->isInDoubt()) return std::nullopt;
  const auto kept = FormThingKeys::inDoubt(questionnaireStep, questionnaire_);
  if (!kept) return std::nullopt;
  // This is the store's own key object, not a copy, so a reply that settles the step here settles
  // the kept one as well.
  step_ = kept->key;
  return kept->stamp;
}

std::optional<std::string> QuestionnaireStepKeys::keptStepStored(bool tellNow) {
  if (questionnaire_.empty()) return std::nullopt;
  // Looked up before it is settled, because the lookup finds only things in doubt and the words to
  // tell are needed at the end.
  const auto kept = FormThingKeys::inDoubt(questionnaireStep, questionnaire_);
  if (!kept || !FormThingKeys::settledElsewhere(questionnaireStep, questionnaire_)) return std::nullopt;
  // With tellNow false the step is settled all the same, but its words stay owed and the caller
  // gets none.
  if (!tellNow || !FormThingKeys::tellSavedAgain(questionnaireStep, questionnaire_)) return std::nullopt;
  return kept->toldSaved;
}

// Takes the questionnaire as an argument, so a read can settle a step that no open screen holds.
void QuestionnaireStepKeys::handedIn(const std::string& questionnaire) {
  if (FormThingKeys::inDoubt(questionnaireStep, questionnaire)) {
    FormThingKeys::settledElsewhere(questionnaireStep, questionnaire);
  }
}

std::string QuestionnaireStepKeys::digestOf(std::string_view answer) {
  // Equal answers give equal digests, which is what comparing a stamp with a later read needs. The
  // cut to 16 characters stays well within longestStamp, which is 64.
  return KeptThings::shared()->nameOf({"answer", answer}).substr(0, 16);
}

void forgetKeysOfNoParticipant() { KeptThings::shared()->forgetThingsOfNoParticipant(); }

}  // namespace app
