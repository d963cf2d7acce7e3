#include "tests/model/phone_under_test.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/security/keychain.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/network/kept_things.h"
#include "src/network/listed_before.h"
#include "src/network/listed_things.h"
#include "src/network/thing_life.h"

namespace model {

namespace {

using app::ThingState;

constexpr const char* areaCall = "SaveAffectedImage";
constexpr const char* areaName = "Thigh";
const std::vector<std::string> participants = {"7", "8"};

// The title a telling names, between its first quotes.
std::string titleIn(const std::string& words) {
  const auto open = words.find('\'');
  const auto close = open == std::string::npos ? open : words.find('\'', open + 1);
  return close == std::string::npos ? std::string() : words.substr(open + 1, close - open - 1);
}

// Whether the table leads from `from` to `to` by some run of its exits.
bool reachable(ThingState from, ThingState to) {
  std::set<ThingState> seen{from};
  std::deque<ThingState> next{from};
  while (!next.empty()) {
    const ThingState at = next.front();
    next.pop_front();
    if (at == to) return true;
    for (const app::ThingExit& exit : app::thingExits()) {
      if (exit.from == at && seen.insert(exit.to).second) next.push_back(exit.to);
    }
  }
  return false;
}

}  // namespace

PhoneUnderTest::PhoneUnderTest(bool keyedBackEnd) : backEnd_(keyedBackEnd) {
  // On a memory-backed folder: the stores sync each write, and a long run writes millions.
  std::random_device random;
  const std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  root_ = base / ("velm-model-" + std::to_string(random()) + "-" + std::to_string(random()));
  // The same folder by another name, which the stores take for another data folder.
  alias_ = root_ / ".";
  std::filesystem::create_directories(root_);
  platform::AppFolders::setDataRoot(root_);
  platform::RunLoop::main().reset();
  platform::UserDefaults::resetStandard();
  platform::Keychain::resetStandard();
  clock_ = std::make_shared<platform::TestClock>(platform::Date(1'700'000'000));
  platform::Clock::install(clock_);
}

PhoneUnderTest::~PhoneUnderTest() {
  noteForm_.reset();
  out_.reset();
  keys_.clear();
  shown_.reset();
  platform::RunLoop::main().reset();
  platform::Clock::install(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void PhoneUnderTest::fail(const std::string& what) {
  if (fault_.empty()) fault_ = what;
}

int PhoneUnderTest::intentOf(const std::shared_ptr<app::SubmissionKey>& key, Kind kind, const std::string& words) {
  // Only a thing the back end may hold goes again as itself, under its key.
  if (key->mayBeHeld()) {
    if (const auto found = intentOfKey_.find(key.get()); found != intentOfKey_.end()) return found->second;
    if (const auto found = intentOfKeyText_.find(key->key()); found != intentOfKeyText_.end()) return found->second;
  }
  // The latest of these words still open (a key past the back end's two days has a new text; a
  // thing shown missing whose words are written anew before they were told goes as a new one): the
  // participant gives the same thing again.
  for (auto intent = intents_.rbegin(); intent != intents_.rend(); ++intent) {
    const bool open = backEnd_.recordsOf(intent->id) == 0 && !intent->toldNotSaved && !intent->leftByChoice;
    if (intent->participant == participant_ && intent->kind == kind && intent->words == words && open) {
      return intent->id;
    }
  }
  intents_.push_back({static_cast<int>(intents_.size()) + 1, participant_, kind, words});
  return intents_.back().id;
}

void PhoneUnderTest::send(Kind kind, const std::string& words, int intent, const std::shared_ptr<app::SubmissionKey>& key) {
  const std::string keyText = key->key();
  intentOfKey_[key.get()] = intent;
  intentOfKeyText_[keyText] = intent;
  // Other words under the key of a thing not held are its correction: the thing is those words now.
  intents_[static_cast<std::size_t>(intent - 1)].words = words;
  intents_[static_cast<std::size_t>(intent - 1)].wordsSent.insert(words);
  for (Intent& other : intents_) {
    const bool open = backEnd_.recordsOf(other.id) == 0 && !other.toldNotSaved && !other.leftByChoice;
    if (other.id != intent && other.participant == participant_ && other.kind == kind && other.words == words && open) {
      other.givenAgainAs = intent;
    }
  }
  if (kind == Kind::note) {
    std::erase_if(seenInDoubt_, [this](const auto& seen) { return seen.first == participant_; });
  }
  key->sending();
  out_ = Call{kind, intent, participant_, words, key, keyText, kind == Kind::note ? noteScreen_ : areaScreen_};
  if (std::none_of(keys_.begin(), keys_.end(), [&key](const auto& kept) { return kept.first == key; })) {
    keys_.emplace_back(key, key->state());
  }
}

bool PhoneUnderTest::screenAlive(const Call& call) const {
  if (call.participant != participant_) return false;
  return call.kind == Kind::note ? noteForm_ && call.screen == noteScreen_ : call.screen == areaScreen_;
}

void PhoneUnderTest::writeNote(const std::string& words, Choice whenAsked) {
  if (!usable() || out_) return;
  if (!noteForm_) {
    noteForm_.emplace(std::string(app::noteForm));
    noteFormSent_.clear();
  }
  noteWords_ = words;
  app::FormGiving giving(words, "", words);
  giving.named = app::UnsentThing("note", words);
  giving.toldSaved = giving.named->isSaved();
  app::FormSubmission& form = *noteForm_;
  // Words a read settled before the participant was told: that thing, told saved, nothing sent; the
  // confirmation closes the form.
  if (form.tellSavedAgain(giving)) {
    told(Kind::note, words, Claim::saved);
    return closeNoteForm();
  }
  const auto thing = form.inDoubt(giving);
  // The list is read before anything goes: its decoder settles what it shows, then the form asks
  // about its own thing in doubt as the read shows it.
  const auto listed = backEnd_.notesOf(participant_);
  app::FormThingKeys::listed(app::noteForm, listed);
  if (thing) {
    std::vector<std::string> alike;
    for (const auto& entry : listed) {
      if (thing->listedAs && entry.members == *thing->listedAs) alike.push_back(entry.id);
    }
    const app::ListedBefore::Told shows = app::tellByListBefore(thing->listedBefore, alike);
    if (shows.oneIsNew) {
      thing->key->succeeded();
      app::FormThingKeys::toldSaved(thing->key);
      told(Kind::note, thing->words, Claim::saved);
      // Saved as these very words, the confirmation closes the form; saved as first given, the form
      // keeps the words typed since, not sent.
      if (thing->words == words) closeNoteForm();
      return;
    }
    if (shows.undetermined) {
      if (whenAsked == Choice::dontSend) {
        thing->key->leave();
        form.left(thing->key, thing->words);
        for (Intent& intent : intents_) {
          if (intent.participant == participant_ && intent.words == thing->words) intent.leftByChoice = true;
        }
        return;
      }
    }
  }
  const app::FormSubmission::Outgoing outgoing = form.send(giving);
  noteFormSent_.insert(words);
  send(Kind::note, words, intentOf(outgoing.key, Kind::note, words), outgoing.key);
}

void PhoneUnderTest::keepArea(const std::string& photo, Choice whenAsked) {
  if (!usable() || out_) return;
  const auto key = app::photographKey(areaCall, areaName, photo);
  if (key->isOut()) return;
  if (key->wasLatestAccepted()) return told(Kind::area, photo, Claim::saved);
  int intent = 0;
  if (key->mayBeHeld()) {
    // No read can tell: the participant decides, told the study may then keep it twice (past the
    // back end's two days its key is new, so ours may too).
    if (whenAsked == Choice::dontSend) {
      key->leave();
      for (Intent& each : intents_) {
        if (each.participant == participant_ && each.kind == Kind::area && each.words == photo) each.leftByChoice = true;
      }
      return;
    }
    intent = intentOf(key, Kind::area, photo);
    intents_[static_cast<std::size_t>(intent - 1)].mayBeTwice = true;
    intents_[static_cast<std::size_t>(intent - 1)].leftByChoice = false;
  } else {
    intent = intentOf(key, Kind::area, photo);
  }
  const app::UnsentThing area = app::photographOf(std::string(areaName), app::SendOutcome::maybeSaved);
  app::ThingKeys::nameWhileInDoubt(
      key, area, area.inDoubt() + ". The app closed before a reply came to say whether the study has it.");
  send(Kind::area, photo, intent, key);
}

void PhoneUnderTest::reply(Reply how) {
  if (!out_) return;
  const Call call = *std::exchange(out_, std::nullopt);
  const bool reached = how == Reply::accepted || how == Reply::lost;
  int& unanswered = intents_[static_cast<std::size_t>(call.intent - 1)].callsUnanswered;
  unanswered = how == Reply::accepted ? 0 : unanswered + (how == Reply::refused ? 0 : 1);
  if (reached) backEnd_.record(call.participant, call.kind, call.words, call.intent, call.keyText);
  if (!screenAlive(call)) {
    // Its screen has gone: the reply is still the thing's, told to its owner when next seen.
    std::optional<app::FailureModel> refusal;
    if (how == Reply::refused) refusal = app::FailureModel{{400, "Storage is full."}};
    app::settleWithoutItsScreen(call.key, true, how == Reply::accepted, refusal);
    return present();
  }
  switch (how) {
    case Reply::accepted:
      call.key->succeeded();
      app::FormThingKeys::toldSaved(call.key);
      told(call.kind, call.words, Claim::saved);
      // The note's confirmation closes its form.
      if (call.kind == Kind::note) closeNoteForm();
      return;
    case Reply::refused:
      call.key->refused(400);
      if (call.key->state() == ThingState::refused) intents_[static_cast<std::size_t>(call.intent - 1)].toldNotSaved = true;
      return;
    case Reply::lost:
    case Reply::dropped:
      call.key->unanswered();
      return;
  }
}

void PhoneUnderTest::closeNoteForm() {
  if (!noteForm_ || shown_ || locked_) return;
  app::FormThingKeys::formClosed(app::noteForm);
  noteForm_.reset();
  ++noteScreen_;
}

void PhoneUnderTest::readNotes() {
  if (!usable()) return;
  app::FormThingKeys::listed(app::noteForm, backEnd_.notesOf(participant_));
  present();
}

void PhoneUnderTest::present() {
  if (participant_.empty() || locked_ || shown_) return;
  auto owed = app::FormThingKeys::owed();
  if (owed.empty()) return;
  for (const app::OwedWords& words : owed) {
    const Kind kind = words.words.starts_with("Your photograph") ? Kind::area : Kind::note;
    const bool saved = words.owedAs == ThingState::settledUntold;
    const bool notSaved = words.owedAs == ThingState::missingUntold || words.owedAs == ThingState::refusedUntold;
    const Claim claim = saved ? Claim::saved : notSaved ? Claim::notSaved : Claim::mayBeSaved;
    told(kind, titleIn(words.words), claim, words.words);
    const bool seenAsTheSessionEnded = seenInDoubt_.contains({participant_, titleIn(words.words)});
    if (kind == Kind::note && claim == Claim::mayBeSaved && seenAsTheSessionEnded) {
      fail("'" + titleIn(words.words) + "' named in doubt again after participant " + participant_ +
           " saw it so over the sign-in screen");
    }
    unseen_.insert({participant_, kind, titleIn(words.words)});
  }
  shown_ = std::move(owed);
}

void PhoneUnderTest::told(Kind kind, const std::string& title, Claim claim, const std::string& words) {
  const auto theirs = [&](const Intent& intent) {
    return intent.participant == participant_ && intent.kind == kind &&
           (kind == Kind::area || title.empty() || intent.words == title || intent.wordsSent.contains(title));
  };
  if (std::none_of(intents_.begin(), intents_.end(), theirs)) {
    return fail("participant " + participant_ + " was told of '" + title + "', nothing of theirs");
  }
  const bool held = std::any_of(backEnd_.records().begin(), backEnd_.records().end(), [&](const auto& record) {
    return record.participant == participant_ && record.kind == kind && (kind == Kind::area || record.words == title);
  });
  const bool saysSaved = claim == Claim::saved;
  const bool saysNotSaved = claim == Claim::notSaved;
  if (words.find("The app closed before a reply came") != std::string::npos &&
      std::all_of(intents_.begin(), intents_.end(), [&](const Intent& intent) {
        return !theirs(intent) || intent.callsUnanswered == 0;
      })) {
    fail("told the app closed before a reply came to '" + title + "', whose reply came");
  }
  if (saysSaved && !held) fail("told '" + title + "' is saved, which the back end lacks");
  // Not saved, of words some thing of theirs carried that the back end holds none of for it.
  const auto lacks = [&](const Intent& intent) {
    return std::none_of(backEnd_.records().begin(), backEnd_.records().end(), [&](const auto& record) {
      return record.intent == intent.id && (kind == Kind::area || record.words == title);
    });
  };
  if (saysNotSaved && std::none_of(intents_.begin(), intents_.end(), [&](const Intent& intent) {
        return theirs(intent) && lacks(intent);
      })) {
    fail("told '" + title + "' was not saved, which the back end holds");
  }
}

void PhoneUnderTest::tapOK() {
  if (signInWords_) {
    const SignInWords seen = *std::exchange(signInWords_, std::nullopt);
    app::FormThingKeys::namedAtTheSessionEnd(seen.named);
    for (const std::string& title : seen.titles) seenInDoubt_.insert({seen.participant, title});
    return;
  }
  if (!shown_ || locked_) return;
  const auto owed = *std::exchange(shown_, std::nullopt);
  app::FormThingKeys::seen(owed);
  for (const app::OwedWords& words : owed) {
    unseen_.erase({participant_, words.words.starts_with("Your photograph") ? Kind::area : Kind::note,
                   titleIn(words.words)});
  }
  for (const app::OwedWords& words : owed) {
    if (words.owedAs != ThingState::missingUntold && words.owedAs != ThingState::refusedUntold) continue;
    const bool ofAnArea = words.words.starts_with("Your photograph");
    for (Intent& intent : intents_) {
      const bool named = ofAnArea ? intent.kind == Kind::area : intent.words == titleIn(words.words);
      if (intent.participant == participant_ && named && backEnd_.recordsOf(intent.id) == 0) intent.toldNotSaved = true;
    }
  }
  present();
}

void PhoneUnderTest::lock() {
  if (participant_.empty() || locked_) return;
  locked_ = true;
}

void PhoneUnderTest::unlock() {
  if (participant_.empty() || !locked_) return;
  locked_ = false;
  // Home's read, then what is owed.
  present();
}

void PhoneUnderTest::restartStores() {
  // The same folder by another name: every store reads its file again, as a new run does.
  onAlias_ = !onAlias_;
  platform::AppFolders::setDataRoot(onAlias_ ? alias_ : root_);
  platform::UserDefaults::resetStandard();
  platform::Keychain::resetStandard();
  // A start reads the kept keys as it begins.
  app::KeptThings::shared();
}

void PhoneUnderTest::kill(bool callArrived) {
  if (out_ && callArrived) backEnd_.record(out_->participant, out_->kind, out_->words, out_->intent, out_->keyText);
  if (out_) ++intents_[static_cast<std::size_t>(out_->intent - 1)].callsUnanswered;
  out_.reset();
  shown_.reset();
  signInWords_.reset();
  noteForm_.reset();
  ++noteScreen_;
  ++areaScreen_;
  // Nothing of this run's keys is seen again: the store the next run reads is its own.
  keys_.clear();
  intentOfKey_.clear();
  restartStores();
  // Home appears as the program starts, and the lock comes over it.
  present();
  locked_ = !participant_.empty();
}

void PhoneUnderTest::setParticipant(const std::string& participant) {
  participant_ = participant;
  auto& defaults = platform::UserDefaults::standard();
  if (participant.empty()) defaults.removeObject(app::SessionKey::userId);
  else defaults.set(std::stoll(participant), app::SessionKey::userId);
  defaults.synchronize();
}

std::vector<std::string> PhoneUnderTest::toldAsTheSessionEnds() {
  if (!noteForm_) return {};
  const app::SendOutcome outcome = noteForm_->outcome(noteWords_);
  if (outcome == app::SendOutcome::saved || outcome == app::SendOutcome::left) return {};
  const app::UnsentThing note("note", noteWords_, outcome);
  // Words typed and never sent from this form (it told an earlier thing saved instead) are not saved,
  // whatever the back end holds of another's: only words that went from it are checked against it.
  if (noteFormSent_.contains(noteWords_)) {
    told(Kind::note, noteWords_, outcome == app::SendOutcome::maybeSaved ? Claim::mayBeSaved : Claim::notSaved);
  }
  return {note.notice()};
}

void PhoneUnderTest::signOut() {
  if (participant_.empty()) return;
  // Told over the sign-in screen; the participant's OK on them crosses out what they name of the
  // things the next start would name.
  const std::vector<std::string> toldWords = toldAsTheSessionEnds();
  if (!toldWords.empty()) {
    SignInWords words{participant_, {}, app::FormThingKeys::inDoubtNamedBy(toldWords)};
    if (!words.named.empty()) words.titles.push_back(noteWords_);
    signInWords_ = std::move(words);
  }
  shown_.reset();
  noteForm_.reset();
  ++noteScreen_;
  ++areaScreen_;
  setParticipant("");
  locked_ = false;
  app::forgetKeysOfNoParticipant();
}

void PhoneUnderTest::signIn(const std::string& participant) {
  if (!participant_.empty() || signInWords_) return;
  setParticipant(participant);
  present();
}

void PhoneUnderTest::twoDaysPass() { clock_->advance(app::keyLifetimeSeconds + 60); }

void PhoneUnderTest::endFor(const std::string& participant) {
  signOut();
  tapOK();
  signIn(participant);
  unlock();

  for (int round = 0; round < 8; ++round) {
    while (shown_) tapOK();
    closeNoteForm();
    readNotes();
    while (shown_) tapOK();
    // What no read can tell, the participant decides.
    for (const Intent& intent : std::vector<Intent>(intents_)) {
      if (intent.participant != participant || intent.kind != Kind::area) continue;
      if (app::photographKey(areaCall, areaName, intent.words)->mayBeHeld()) keepArea(intent.words, Choice::dontSend);
    }
    while (shown_) tapOK();
  }
  if (!app::FormThingKeys::owed().empty()) fail("participant " + participant + " is still owed words at the end");
  for (const auto& [whose, kind, title] : unseen_) {
    if (whose == participant) fail("words about '" + title + "' left before participant " + participant + " saw them");
  }
  std::ifstream file(platform::AppFolders::library() / "kept-keys.json");
  const auto kept = nlohmann::json::parse(file, nullptr, false);
  if (kept.is_object() && kept.contains("keys")) {
    for (const auto& entry : kept["keys"]) {
      if (entry.value("participant", "") == participant && entry.value("inDoubt", false)) {
        fail("participant " + participant + " still has a thing in doubt at the end");
      }
    }
  }
  const auto ended = [this](const Intent& intent) {
    return backEnd_.recordsOf(intent.id) > 0 || intent.toldNotSaved || intent.leftByChoice;
  };
  for (const Intent& intent : intents_) {
    if (intent.participant != participant) continue;
    const bool givenAgain = intent.givenAgainAs > 0 && ended(intents_[static_cast<std::size_t>(intent.givenAgainAs - 1)]);
    if (!ended(intent) && !givenAgain) fail("'" + intent.words + "' of participant " + participant + " ended untold");
  }
}

void PhoneUnderTest::quietEnding() {
  if (out_) reply(Reply::accepted);
  for (const std::string& participant : participants) {
    const bool gave = std::any_of(intents_.begin(), intents_.end(),
                                  [&](const Intent& intent) { return intent.participant == participant; });
    if (gave) endFor(participant);
  }
}

void PhoneUnderTest::check() {
  checkEveryRecordOnce();
  checkMoves();
}

void PhoneUnderTest::checkEveryRecordOnce() {
  for (const Intent& intent : intents_) {
    if (backEnd_.recordsOf(intent.id) > 1 && !intent.mayBeTwice) {
      fail("'" + intent.words + "' of participant " + intent.participant + " stored " +
           std::to_string(backEnd_.recordsOf(intent.id)) + " times");
    }
  }
}

void PhoneUnderTest::checkMoves() {
  for (auto& [key, last] : keys_) {
    if (!reachable(last, key->state())) {
      fail(std::string("a key moved from ") + std::string(app::toString(last)) + " to " +
           std::string(app::toString(key->state())) + ", which the table has no road for");
    }
    last = key->state();
  }
}

}  // namespace model
