#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/net/http_headers.h"
#include "src/base/unsent_words.h"
#include "src/network/listed_before.h"
#include "src/network/thing_life.h"

namespace app {

// A request that records something names the thing it records with a random key, so the back end
// knows a repeat by its key, never by its words: sent again after a failure it carries the same
// key, and the back end changes nothing further (or replaces what the first one stored).
inline constexpr std::string_view idempotencyKeyHeader = "Idempotency-Key";

// 32 hex digits from the platform's secure random.
std::string newIdempotencyKey();
// Whether `text` is such a key: only those go out as a header value, whatever a file holds.
bool isIdempotencyKeyText(std::string_view text);

// Puts the key on a request's headers; no key leaves them as they are.
void addIdempotencyKey(platform::HTTPHeaders& headers, const std::optional<std::string>& key);

// The status with which the back end refuses a repeat that comes too late: something recorded
// since depends on what the key first did, so it changed nothing and says why.
inline constexpr std::int64_t refusedAsTooLate = 409;

// How long the back end keeps a key: two days. A key older than that names nothing there any
// more, so the phone never hands one out.
inline constexpr platform::TimeInterval keyLifetimeSeconds = 2 * 24 * 60 * 60;

// A key as a thing kept on the phone carries it beside itself (a held recording's note), so that
// the thing, sent again after a sign-out ended the session it was first sent in, goes under it.
struct CarriedKey {
  std::string key;
  platform::Date madeAt;
};

// The key of one thing the participant gives, and where the thing stands in its life
// (`ThingState`): the key holds its state, and every change to it is an exit of `thingExits`, so a
// call the state has no exit for leaves it as it is. A form's submission lives until a reply accepts
// it: the same on every Submit until one succeeds, a new one for the submission after that. A thing
// named by what it is (a photograph of an area) lives as long as it can be given again, its reply
// accepted too, so the same thing kept again is known for a repeat and never stored twice.
class SubmissionKey {
 public:
  enum class Lifetime { untilAccepted, whileTheThingLasts };

  SubmissionKey() = default;
  explicit SubmissionKey(Lifetime lifetime) : lifetime_(lifetime) {}

  // Made on first use, and anew once it is older than the back end keeps keys.
  const std::string& key();
  // A call under the key leaves now (`ThingEvent::sent`). From this moment the back end may hold
  // the thing: until its reply is read the thing is in doubt, as after a reply that never came.
  void sending();
  // The back end has recorded the thing, by its reply or a read on the screen that gave it
  // (`ThingEvent::accepted`): nothing of it is in doubt any more.
  void succeeded();
  // The back end refused the call with `status` and said why. Refused as too late, the thing as it
  // was sent is done with: the screen reads what the server holds, and the participant's next act
  // is a new thing under a new key. Any other refusal kept nothing of this call, so the key may go
  // out again; what an earlier call left in doubt stands.
  void refused(std::optional<std::int64_t> status);
  // A call under the key got no reply it could read, so the back end may hold the thing; until a
  // reply accepts or ends it.
  void unanswered();
  // A call under the key left before this run and the phone's own note of the thing says no reply
  // to it was read: in doubt (`ThingEvent::sent`, then `ThingEvent::unanswered`) until a read tells,
  // whatever the key was written as since. A kill can fall between the key's write and the note's.
  void sentWithoutAReply();
  // Nothing of the thing goes again: what it belonged to was started afresh by the back end (a
  // questionnaire opened anew). Its key is done with and the next call is a new thing.
  void outlived();
  // A read showed the thing missing and the participant gives another in its place (a new take):
  // its key is done with and the next call is a new thing.
  void replacedAfterShownMissing();
  // The thing in doubt ends without a reply (`ThingEvent::participantLeaves`: their "Don't Send";
  // `ThingEvent::leftBehind`: the program ended with it and nothing on the phone can send it
  // again, left once its naming is seen): it counts toward no bound, though the back end may hold
  // it. A thing with no such exit stays as it is.
  void leave(ThingEvent why = ThingEvent::participantLeaves);

  ThingState state() const { return state_; }
  // Whether a call under the key is out, or got no reply it could read, and no reply nor read has
  // settled the thing since.
  bool isInDoubt() const;
  // Whether a call under the key has left in this run and its reply is not read yet.
  bool isOut() const { return state_ == ThingState::sending || state_ == ThingState::sendingAgain; }
  // Whether the back end may hold what went under the key and no reply said so: in doubt, or left
  // while it was. Given again, such a thing is asked about (or read for) before it goes.
  bool mayBeHeld() const;
  // Whether the participant is owed words about the thing that they have not seen yet.
  bool isOwed() const;
  // Whether the latest call under the key got no reply it could read; a refusal with a reason
  // since says the back end kept nothing of that later call (what an earlier one left stands).
  bool isLatestUnanswered() const;
  // Whether the latest call under the key was accepted, by its reply or by a read that shows it
  // stored: the back end holds what it carried, whatever the key has become since.
  bool wasLatestAccepted() const { return state_ == ThingState::stored || state_ == ThingState::settledUntold; }
  // The key as the thing carries it, made first when it has none.
  CarriedKey carried();
  // The thing went out under `carried` before (in another session, or before this store knew of
  // it) and its answer is not known: that key is taken in place of this one's. One that is no key,
  // or older than the back end keeps keys, is not.
  void carryOn(const CarriedKey& carried);

 private:
  friend class KeptThings;
  // Moves the thing by `event` where its state has that exit; false (and nothing changes) where it
  // has none.
  bool move(ThingEvent event);
  // The key text goes: the next call under it is a new thing.
  void endKey();
  void notify();

  Lifetime lifetime_ = Lifetime::untilAccepted;
  ThingState state_ = ThingState::given;
  std::optional<std::string> key_;
  platform::Date madeAt_;
  // A kept thing's store hears of every change, so its file follows the key and its state.
  std::function<void()> changed_;
};

// The key of a questionnaire's steps from the question on screen: whatever is sent from it (Next,
// Previous, a changed answer) names the same step until a reply to a step from that question
// comes, so our server knows a step sent again after its reply was lost for a repeat. What keeps
// such a step from answering another question is the read before it goes again (a back end that
// knows no keys takes it as the answer to the question it stands on). A reply, or a read, brings
// the next question, and with it a new key. A step goes with its key as the thing it records
// (`RequestOptions::submission`), so the road marks it in doubt as it leaves and settles it by its
// reply: refused as too late the key ends, and the participant's next act goes under a new one.
// Named by its questionnaire (`keptAs`), a step in doubt is kept in the kept keys as a form's thing
// is (`FormThingKeys`), with what it left as and the words that tell it saved, across Back, every
// end of a session and a restart: the next screen of the questionnaire takes it over and holds its
// first read against it.
class QuestionnaireStepKeys {
 public:
  // The questionnaire the steps belong to, as the kept keys name it: its call and what it is of (a
  // survey by its id). Unnamed, its steps live with the screen only.
  void keptAs(std::string questionnaire) { questionnaire_ = std::move(questionnaire); }
  const std::shared_ptr<SubmissionKey>& submission() const { return step_; }
  void replyArrived() { step_->succeeded(); }
  void refused(std::optional<std::int64_t> status) { step_->refused(status); }
  // Whether a step from the question on screen left and no reply has settled it: the back end may
  // hold the answer it carried.
  bool isInDoubt() const { return step_->isInDoubt(); }
  // Whether such a step got no reply it could read and none of it is out now: only a read of where
  // the questionnaire stands can settle it. While it is out, its own reply will.
  bool awaitsARead() const { return step_->isInDoubt() && !step_->isOut(); }
  // A step leaves now, as `stamp` tells (what a read after a restart is held against), to be told
  // `toldSaved` once a read elsewhere shows it stored, and named as `named` by the start after the
  // program ended with it in doubt. One that follows a settled step is a new thing.
  void leaving(std::string stamp, std::string toldSaved, UnsentThing named);
  // A step leaves that gives a whole the list of `form` shows as `listedAs` (the medicine a "+"
  // Submit adds): it is kept as that thing, by `words`, as a form's thing is (`FormThingKeys::sending`,
  // with its twins in the list as last read), never as a step, so opening the questionnaire afresh
  // never lets it go. One that follows a settled step is a new thing.
  void leavingAsWhole(std::string_view form, std::string_view words, const std::string& listedAs,
                      std::string toldSaved, UnsentThing named);
  // The step an earlier screen of the questionnaire left in doubt (before Back, a session's end or
  // a restart), while none of this screen's is: its key is this screen's from now on, and the answer
  // is what it left as (its stamp).
  std::optional<std::string> takeOverKeptStep();
  // The step taken over was shown stored by a read: it is settled and theirs until told, and the
  // answer tells them now where the screen can (`FormThingKeys::tellSavedAgain`), in the words
  // it left with; none once told.
  std::optional<std::string> keptStepStored(bool tellNow);
  // A keyed digest of an answer, so what a step left as names no answer a guess could confirm.
  static std::string digestOf(std::string_view answer);
  // A read shows `questionnaire` handed in: a step of it kept in doubt went with it, settled and
  // theirs until the next screen that holds nothing of theirs tells it.
  static void handedIn(const std::string& questionnaire);

 private:
  std::string questionnaire_;
  std::shared_ptr<SubmissionKey> step_ = std::make_shared<SubmissionKey>();
};

// The keys of things the app tells apart by what they are rather than by the screen that sends
// them: a photograph by its call, the view or area it shows and its bytes; a switch of the
// settings by its name; a medicine's end date by its medicine; a code or a mail asked for an
// account by its address. The same thing asked for again (the alert's Retry, another answer to the
// same switch, leaving the screen and coming back to it, a restart of the program) gets the key it
// had, for as long as `lifetime` keeps it; any other thing gets its own. A new thing that only its
// form tells apart (a new note, ticket or appointment, an edit) is no such thing: its key lives
// with its form (`FormSubmission`), and is kept here only while it is in doubt (`FormThingKeys`).
// Every thing in doubt is kept, in the data folder, whatever its kind, with its doubt, however old,
// and never let go for another, nor what it was given together with; beside them the most recent
// `kept` others. Each is kept with the participant
// (none before sign-in) and the back end it belongs to: only theirs are handed out, and a sign-out
// forgets only those of no participant (`forgetKeysOfNoParticipant`).
class ThingKeys {
 public:
  static constexpr std::size_t kept = 64;
  // The most things a participant holds in doubt at once, and the most on the phone for everyone
  // who signs in on it: a thing that would be one more is not sent (`refusalOfAnotherInDoubt`), so
  // every thing in doubt is always kept, in memory and in the file.
  static constexpr std::size_t mostInDoubt = 256;
  static constexpr std::size_t mostInDoubtOnThePhone = 4 * mostInDoubt;
  // `what` names the thing piece by piece, the call first.
  static std::shared_ptr<SubmissionKey> of(std::initializer_list<std::string_view> what,
                                           SubmissionKey::Lifetime lifetime = SubmissionKey::Lifetime::untilAccepted);
  // As `of`, for a thing that is no participant's until a sign-in makes it theirs (a registration):
  // kept under no participant whoever is signed in, so it is found in doubt under any, or none.
  static std::shared_ptr<SubmissionKey> ofNoParticipant(std::initializer_list<std::string_view> what);
  // As `of`, for a thing that takes the place of every other thing of `place` (named the same
  // way): their keys go, so any of them given again is a new thing with a new key.
  static std::shared_ptr<SubmissionKey> replacingOthersOf(
      std::initializer_list<std::string_view> place, std::initializer_list<std::string_view> what,
      SubmissionKey::Lifetime lifetime = SubmissionKey::Lifetime::untilAccepted);
  // As `of`, for one of the things given together as `whole` (the two halves of a Keep): while
  // one of them is in doubt, none of them is let go, settled or not.
  static std::shared_ptr<SubmissionKey> givenTogether(
      std::initializer_list<std::string_view> whole, std::initializer_list<std::string_view> what,
      SubmissionKey::Lifetime lifetime = SubmissionKey::Lifetime::untilAccepted);
  // Why a thing not yet in doubt may not leave, in words naming whose things hold the room: the
  // participant's own `mostInDoubt`, or the phone's `mostInDoubtOnThePhone`. None while there is room.
  static std::optional<std::string> refusalOfAnotherInDoubt();
  // A read or a sign-in shows the thing `what` held where the participant was not looking: where
  // it may be held and no reply said so, its key is done with and it is theirs, settled and not
  // told, until the next screen that holds nothing of theirs tells `toldSaved`
  // (`KeptThings::settledElsewhere`). `ofNoParticipant`: it was given before any sign-in (a
  // registration) and is the participant's signed in now. False where nothing of it was so held.
  static bool settledElsewhere(std::initializer_list<std::string_view> what, const std::string& toldSaved,
                               bool ofNoParticipant = false);
  // A thing that nothing could send again once the program ends (its bytes live on the screen
  // only) names itself, `named` as the participant knows it: should the program end while it is in
  // doubt, the next start tells `words` and leaves it once seen; a reply that comes after its
  // screen has gone tells it by that name (`KeptThings::nameWhileInDoubt`).
  static void nameWhileInDoubt(const std::shared_ptr<SubmissionKey>& key, const UnsentThing& named,
                               const std::string& words);
  // The same in the words of a thing its screen reads for before it goes again: "... may have been
  // saved. The app closed before a reply came ... Open the screen you sent it from ...".
  static void nameWhileInDoubt(const std::shared_ptr<SubmissionKey>& key, const UnsentThing& named);
};

// Words the phone owes the participant about one thing (it is saved; it was not; it may have been
// saved as the program closed), kept with the thing until they tap OK on them: the sentence that
// names the thing and its outcome, what follows it (why, and what the participant can do), the
// thing's key, and the state that owes them, so that words seen after the thing moved on cross
// nothing out.
struct OwedWords {
  std::string words = "";
  std::string detail = "";
  std::shared_ptr<SubmissionKey> key = nullptr;
  ThingState owedAs = ThingState::given;

  // The naming and what follows it, as one text.
  std::string whole() const { return detail.empty() ? words : words + " " + detail; }
};

// A thing named only by its form as a read of its list shows it: its id there, its members that
// the list gives back, as one text (the same text its form writes of what it sent), and the
// address of its picture where it holds one, which only the picture's bytes can tell.
struct ListedThing {
  std::string id;
  std::string members;
  std::optional<std::string> picture = std::nullopt;
};

// The things named only by the form they are given on (a new note, ticket, appointment or
// photo-diary entry, an edit of a record) whose Submit left: from that moment the back end may
// hold the thing, so it is kept whole, by the form's call and everything the Submit carried, with
// the participant and back end it belongs to, in the data folder: its key, what the form made as
// it sent it (a note's date) and what its list showed before it left, across the form's closing,
// every end of a session and a restart, for the back end's two days, and nothing else pushes it
// out. The same words given again on the same kind of form go out as the very request first sent,
// under its key, so a repeat never acts as a correction. A reply that accepts the thing or refuses
// it with a reason settles it, and so does any read of its list that shows it stored: its key is
// done with, and the same words given later are a new thing.
class FormThingKeys {
 public:
  // The longest stamp a form makes (a note's date is 28 characters): what keeps every thing in
  // doubt within the kept-keys file's bound.
  static constexpr std::size_t longestStamp = 64;
  // The longest words told once a thing is saved that are kept with it; longer ones are cut.
  static constexpr std::size_t longestToldSaved = 160;
  // The longest title a thing is kept named by (`Leaving::named`); a longer one is cut.
  static constexpr std::size_t longestTitle = 64;
  // What a thing in doubt went out as.
  struct Sent {
    // The key as the store keeps it: a read that settles the thing settles this very key.
    std::shared_ptr<SubmissionKey> key;
    // What the form made as the Submit left, beside the participant's words (a note's date).
    std::string stamp;
    // Its twins in its list as last read before the first Submit, and before each Submit of other
    // words since (`ListedBefore`); none when no read came first.
    std::optional<ListedBefore> listedBefore;
    // What the participant is told once a read shows it saved.
    std::string toldSaved = {};
  };
  // How a Submit of `words` on `form` leaves.
  struct Leaving {
    std::string stamp;
    // What a read of the form's list gives back of the thing (`ListedThing::members`); none where
    // the list alone cannot tell it (a picture it gives back only as an address).
    std::optional<std::string> listedAs;
    std::optional<ListedBefore> listedBefore;
    // What the participant is told once a read shows it saved ("Your note 'After lunch' is saved.").
    std::string toldSaved = {};
    // The thing as the participant knows it ("note" 'After lunch'): what a read elsewhere that shows
    // it missing, and the start after the program ended with it in doubt, name it by.
    std::optional<UnsentThing> named = std::nullopt;
  };

  // What a Submit of `words` on the form `form` went out as, while its thing is in doubt. Asked by
  // a form that holds these words: from now on the thing's words are on a form again.
  static std::optional<Sent> inDoubt(std::string_view form, std::string_view words);
  // The form of the kind `form` was closed: the words it held are no longer on the phone, so a read
  // elsewhere that shows its thing missing tells the participant so (`KeptThings::listed`).
  static void formClosed(std::string_view form);
  // A Submit of `words` on `form` leaves under `key`, as `leaving` tells.
  static void sending(std::string_view form, std::string_view words, const std::shared_ptr<SubmissionKey>& key,
                      Leaving leaving);
  // The entries of `form`'s list as last read for the participant signed in now that give back
  // `listedAs` (`ListedBefore`); none before any read this run, or since a thing of the form was
  // accepted.
  static std::optional<ListedBefore> listedBefore(std::string_view form, const std::optional<std::string>& listedAs);
  // A read of `form`'s list shows `things`: each thing of the participant's in doubt that one of
  // them is (listed as it was sent, and not listed before it left) is settled as its reply would
  // have settled it. A thing whose list before it left is unknown is never settled by a list.
  static void listed(std::string_view form, const std::vector<ListedThing>& things);

  // A read shows the thing `words` on `form` stored while it is in doubt: settled, it is theirs,
  // not told, in the words it left with (`KeptThings::settledElsewhere`). False where it was not so.
  static bool settledElsewhere(std::string_view form, std::string_view words);
  // A thing the participant was told may have been saved stays theirs until they are told what a
  // read settled: until then the same words on any form of the kind are that thing, saved. Whether
  // `words` on `form` are such a thing; the answer tells it, so they are a new thing from then on.
  static bool tellSavedAgain(std::string_view form, std::string_view words);
  // The thing that went under `key` was told saved by its form: nothing more is owed of it.
  static void toldSaved(const std::shared_ptr<SubmissionKey>& key);
  // The thing that went under `key` was told not saved by its form, a read there showing it
  // missing: no list nor start tells it again, unless it goes again.
  static void toldMissing(const std::shared_ptr<SubmissionKey>& key);
  // The words the participant signed in now is owed and has not seen (`KeptThings::owedTo`).
  static std::vector<OwedWords> owed();
  // They tapped OK on `owed`: crossed out, each thing goes where its telling takes it.
  static void seen(const std::vector<OwedWords>& owed);
  // The session ends, the sign-in screen about to tell `told`: the keys of the participant's form
  // things in doubt those words name as they would be named at the next start ("... may have been
  // saved"). Asked while the participant is still signed in.
  static std::vector<std::shared_ptr<SubmissionKey>> inDoubtNamedBy(const std::vector<std::string>& told);
  // They tapped OK on those words: the next start does not name those things again. Each stays in
  // doubt, read for where the app shows it and before it goes again.
  static void namedAtTheSessionEnd(const std::vector<std::shared_ptr<SubmissionKey>>& keys);
  // The reply to the thing that went under `key` came after its screen had gone
  // (`KeptThings::repliedWithoutItsScreen`).
  static void repliedWithoutItsScreen(const std::shared_ptr<SubmissionKey>& key,
                                      const std::optional<std::string>& refusal);
};

// While one lives on a thread, what the kept keys' file would be given is held back until it ends:
// a reply's or a read's handler records what it taught (a switch's new position) before the keys it
// settled go from the file, so a kill in between leaves the thing in doubt beside what was learnt,
// never settled with nothing of it recorded. A call that leaves writes at once: a thing in doubt is
// on disk before it goes.
class LearntBeforeKeysGo {
 public:
  LearntBeforeKeysGo();
  ~LearntBeforeKeysGo();
  LearntBeforeKeysGo(const LearntBeforeKeysGo&) = delete;
  LearntBeforeKeysGo& operator=(const LearntBeforeKeysGo&) = delete;
};

// The session is over (a sign-out, a withdrawal, a session the back end ended): the keys asked
// before any sign-in go, from memory and from the file. A participant's keys stay with them, handed
// to them alone: a thing whose answer never came, given again at their next sign-in, goes under
// the key it had, and one accepted under a key that lasts with it is still known for a repeat. The
// screens went with the session: no form holds the words of a thing in doubt any more, so a read of
// its list that shows it missing tells them it was not saved.
void forgetKeysOfNoParticipant();

// One photograph of one view or area: a retake is another photograph and takes another key, the
// same photograph sent again takes the same one, after its reply was accepted too, so keeping it
// again stores nothing twice. `view` names the view or area in the call's own words (a part's id
// and title, an area's description).
inline std::shared_ptr<SubmissionKey> photographKey(std::string_view call, std::string_view view,
                                                    std::string_view photo) {
  return ThingKeys::of({call, view, photo}, SubmissionKey::Lifetime::whileTheThingLasts);
}

// One photograph of a view that holds one picture (a guided view, a screening part): as
// `photographKey`, and sending it lets the keys of the view's other photographs go. The back end
// keeps it in their place, so an earlier photograph chosen again is a new act: under its old key
// it would repeat, or try to correct, a call the newer one has since replaced.
inline std::shared_ptr<SubmissionKey> heldViewPhotographKey(std::string_view call, std::string_view view,
                                                            std::string_view photo) {
  return ThingKeys::replacingOthersOf({call, view}, {call, view, photo},
                                      SubmissionKey::Lifetime::whileTheThingLasts);
}

// One half of a photograph of a view kept in two calls (`call`: the area's record, its gallery
// copy): as `photographKey`, and neither half's key goes while the other is in doubt, so an
// accepted half is never sent again for a Keep still in doubt.
inline std::shared_ptr<SubmissionKey> photographHalfKey(std::string_view call, std::string_view view,
                                                        std::string_view photo) {
  return ThingKeys::givenTogether({view, photo}, {call, view, photo}, SubmissionKey::Lifetime::whileTheThingLasts);
}

}  // namespace app
