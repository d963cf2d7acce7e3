#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"
#include "platform/net/http_headers.h"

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

// The key of one thing the participant gives. A form's submission lives until a reply accepts it:
// the same on every Submit until one succeeds, a new one for the submission after that. A thing
// named by what it is (a photograph of an area) lives as long as it can be given again, its reply
// accepted too, so the same thing kept again is known for a repeat and never stored twice.
class SubmissionKey {
 public:
  enum class Lifetime { untilAccepted, whileTheThingLasts };

  SubmissionKey() = default;
  explicit SubmissionKey(Lifetime lifetime) : lifetime_(lifetime) {}

  // Made on first use, and anew once it is older than the back end keeps keys.
  const std::string& key();
  // The back end has recorded the thing.
  void succeeded();
  // The back end refused the call with `status`. Refused as too late, the thing as it was sent is
  // done with: the screen reads what the server holds, and the participant's next act is a new
  // thing under a new key. Any other refusal kept nothing, so the key may go out again.
  void refused(std::optional<std::int64_t> status);
  // A call under the key got no reply it could read, so the back end may hold the thing; until a
  // reply accepts or ends it.
  void unanswered() {
    if (key_) inDoubt_ = latestUnanswered_ = true;
  }
  bool isInDoubt() const { return inDoubt_; }
  // The key as the thing carries it, made first when it has none.
  CarriedKey carried();
  // The thing went out under `carried` before (in another session, or before this store knew of
  // it) and its answer is not known: that key is taken in place of this one's. One that is no key,
  // or older than the back end keeps keys, is not.
  void carryOn(const CarriedKey& carried);
  // Whether the latest call under the key got no reply it could read; a refusal with a reason
  // since says the back end kept nothing of that later call (what an earlier one left stands).
  bool isLatestUnanswered() const { return latestUnanswered_; }

 private:
  friend class KeptThings;
  void end();

  Lifetime lifetime_ = Lifetime::untilAccepted;
  std::optional<std::string> key_;
  bool inDoubt_ = false;
  bool latestUnanswered_ = false;
  platform::Date madeAt_;
  // A kept thing's store hears of every change, so its file follows the key.
  std::function<void()> changed_;
};

// The key of a questionnaire's steps from the question on screen: whatever is sent from it (Next,
// Previous, the alert's Retry, a changed answer) names the same step until a reply to a step from
// that question comes, so a step sent again after its reply was lost, in either direction, is
// known for a repeat and never answers another question. A reply brings the next question, and
// with it a new key.
class QuestionnaireStepKeys {
 public:
  const std::string& key() { return step_.key(); }
  void replyArrived() { step_.succeeded(); }
  void refused(std::optional<std::int64_t> status) { step_.refused(status); }

 private:
  SubmissionKey step_;
};

// The keys of things the app tells apart by what they are rather than by the screen that sends
// them: a photograph by its call, the view or area it shows and its bytes; a switch of the
// settings by its name; a medicine's end date by its medicine; a code or a mail asked for an
// account by its address. The same thing asked for again (the alert's Retry, another answer to the
// same switch, leaving the screen and coming back to it, a restart of the program) gets the key it
// had, for as long as `lifetime` keeps it; any other thing gets its own. A new thing that only its
// form tells apart (a new note, ticket or appointment, an edit) is no such thing: its key lives
// with its form (`FormSubmission`), never here. The most recent things are kept, in the data folder,
// each with the participant (none before sign-in) and the back end it belongs to: only theirs are
// handed out, and a sign-out forgets only those of no participant (`forgetKeysOfNoParticipant`).
class ThingKeys {
 public:
  static constexpr std::size_t kept = 64;
  // `what` names the thing piece by piece, the call first.
  static std::shared_ptr<SubmissionKey> of(std::initializer_list<std::string_view> what,
                                           SubmissionKey::Lifetime lifetime = SubmissionKey::Lifetime::untilAccepted);
  // As `of`, for a thing that takes the place of every other thing of `place` (named the same
  // way): their keys go, so any of them given again is a new thing with a new key.
  static std::shared_ptr<SubmissionKey> replacingOthersOf(
      std::initializer_list<std::string_view> place, std::initializer_list<std::string_view> what,
      SubmissionKey::Lifetime lifetime = SubmissionKey::Lifetime::untilAccepted);
};

// The session is over (a sign-out, a withdrawal, a session the back end ended): the keys asked
// before any sign-in go, from memory and from the file. A participant's keys stay with them, handed
// to them alone: a thing whose answer never came, given again at their next sign-in, goes under
// the key it had, and one accepted under a key that lasts with it is still known for a repeat.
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

}  // namespace app
