#include "src/network/idempotency_key.h"

#include <algorithm>

#include "platform/foundation/user_defaults.h"
#include "platform/security/secure_random.h"
#include "src/network/kept_things.h"

namespace app {

std::string newIdempotencyKey() { return platform::lowercaseHex(platform::secureRandomBytes(16)); }

void addIdempotencyKey(platform::HTTPHeaders& headers, const std::optional<std::string>& key) {
  if (key) headers.set(idempotencyKeyHeader, *key);
}

bool isIdempotencyKeyText(std::string_view text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

const std::string& SubmissionKey::key() {
  if (key_ && platform::Date::now().timeIntervalSince(madeAt_) < keyLifetimeSeconds) return *key_;
  key_ = newIdempotencyKey();
  madeAt_ = platform::Date::now();
  if (changed_) changed_();
  return *key_;
}

CarriedKey SubmissionKey::carried() {
  const std::string& text = key();
  return {text, madeAt_};
}

void SubmissionKey::carryOn(const CarriedKey& carried) {
  const bool expired = platform::Date::now().timeIntervalSince(carried.madeAt) >= keyLifetimeSeconds;
  if (!isIdempotencyKeyText(carried.key) || expired || key_ == carried.key) return;
  key_ = carried.key;
  madeAt_ = carried.madeAt;
  if (changed_) changed_();
}

void SubmissionKey::sending() {
  if (!key_) return;
  out_ = true;
  latestAccepted_ = refused_ = false;
  leftFrom_.reset();
  // What the screen recorded as it goes (a switch's turn) is on disk before the thing is in doubt.
  platform::UserDefaults::standard().synchronize();
  if (changed_) changed_();
  // It leaves now: on disk in doubt first, whatever a handler holds back.
  KeptThings::writeHeldBack();
}

void SubmissionKey::unanswered() {
  out_ = latestAccepted_ = refused_ = false;
  if (key_) leftFrom_.reset();
  if (key_) inDoubt_ = latestUnanswered_ = true;
  if (changed_) changed_();
}

void SubmissionKey::succeeded() {
  out_ = inDoubt_ = latestUnanswered_ = refused_ = false;
  leftFrom_.reset();
  latestAccepted_ = true;
  if (lifetime_ == Lifetime::untilAccepted) return end();
  if (changed_) changed_();
}

void SubmissionKey::refused(std::optional<std::int64_t> status) {
  out_ = latestAccepted_ = false;
  if (status) latestUnanswered_ = false;
  // What an earlier call left in doubt stands: the back end kept nothing of this one alone.
  const bool refusedAlone = !inDoubt_;
  if (status == refusedAsTooLate) end();
  refused_ = refusedAlone;
  if (status == refusedAsTooLate) return;
  if (changed_) changed_();
}

void SubmissionKey::outlived() { end(); }

ThingState SubmissionKey::state() const {
  if (out_) return ThingState::sending;
  if (inDoubt_) return ThingState::inDoubt;
  if (leftFrom_) return ThingState::left;
  if (latestAccepted_) return ThingState::stored;
  if (refused_) return ThingState::refused;
  return ThingState::given;
}

void SubmissionKey::leave(ThingEvent why) {
  const ThingState from = state();
  if (thingStateAfter(from, why) != ThingState::left) return;
  inDoubt_ = latestUnanswered_ = false;
  leftFrom_ = from;
  if (changed_) changed_();
}

void SubmissionKey::end() {
  out_ = inDoubt_ = latestUnanswered_ = refused_ = false;
  leftFrom_.reset();
  if (!key_) return;
  key_.reset();
  if (changed_) changed_();
}

std::shared_ptr<SubmissionKey> ThingKeys::of(std::initializer_list<std::string_view> what,
                                             SubmissionKey::Lifetime lifetime) {
  const auto store = KeptThings::shared();
  return store->keyOf(KeptThings::currentOwner(), store->nameOf(what), "", lifetime);
}

bool ThingKeys::settledElsewhere(std::initializer_list<std::string_view> what, const std::string& toldSaved,
                                 bool ofNoParticipant) {
  const auto store = KeptThings::shared();
  const KeptThings::Owner owner = KeptThings::currentOwner();
  std::optional<KeptThings::Owner> from;
  if (ofNoParticipant) from = KeptThings::Owner{"", owner.backEnd};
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
  return store->keyOf(KeptThings::currentOwner(), store->nameOf(what), "", lifetime, store->nameOf(whole));
}

std::optional<FormThingKeys::Sent> FormThingKeys::inDoubt(std::string_view form, std::string_view words) {
  const auto store = KeptThings::shared();
  return store->formThingInDoubt(KeptThings::currentOwner(), store->nameOf({"form", form, words}));
}

void FormThingKeys::formClosed(std::string_view form) {
  const auto store = KeptThings::shared();
  store->formClosed(KeptThings::currentOwner(), store->nameOf({"form", form}));
}

void FormThingKeys::sending(std::string_view form, std::string_view words, const std::shared_ptr<SubmissionKey>& key,
                            Leaving leaving) {
  const auto store = KeptThings::shared();
  store->keepFormThing(KeptThings::currentOwner(), store->nameOf({"form", form, words}), store->nameOf({"form", form}),
                       key, std::move(leaving));
}

std::optional<std::string> ThingKeys::refusalOfAnotherInDoubt() {
  return KeptThings::shared()->refusalOfAnotherInDoubt(KeptThings::currentOwner());
}

void ThingKeys::nameWhileInDoubt(const std::shared_ptr<SubmissionKey>& key, const std::string& words) {
  KeptThings::shared()->nameWhileInDoubt(key, words);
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

std::vector<std::string> FormThingKeys::tellSettled() {
  return KeptThings::shared()->tellEveryUntold(KeptThings::currentOwner());
}

namespace {

constexpr std::string_view questionnaireStep = "questionnaire step";

}  // namespace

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

std::optional<std::string> QuestionnaireStepKeys::takeOverKeptStep() {
  if (questionnaire_.empty() || step_->isInDoubt()) return std::nullopt;
  const auto kept = FormThingKeys::inDoubt(questionnaireStep, questionnaire_);
  if (!kept) return std::nullopt;
  step_ = kept->key;
  return kept->stamp;
}

std::optional<std::string> QuestionnaireStepKeys::keptStepStored(bool tellNow) {
  if (questionnaire_.empty()) return std::nullopt;
  const auto kept = FormThingKeys::inDoubt(questionnaireStep, questionnaire_);
  if (!kept || !FormThingKeys::settledElsewhere(questionnaireStep, questionnaire_)) return std::nullopt;
  if (!tellNow || !FormThingKeys::tellSavedAgain(questionnaireStep, questionnaire_)) return std::nullopt;
  return kept->toldSaved;
}

void QuestionnaireStepKeys::handedIn(const std::string& questionnaire) {
  if (FormThingKeys::inDoubt(questionnaireStep, questionnaire)) {
    FormThingKeys::settledElsewhere(questionnaireStep, questionnaire);
  }
}

std::string QuestionnaireStepKeys::digestOf(std::string_view answer) {
  return KeptThings::shared()->nameOf({"answer", answer}).substr(0, 16);
}

void forgetKeysOfNoParticipant() { KeptThings::shared()->forgetThingsOfNoParticipant(); }

}  // namespace app
