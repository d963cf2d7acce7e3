#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"
#include "src/network/idempotency_key.h"

namespace app {

// Whether `screen` goes for good as it disappears: popped or dismissed, itself or with a screen
// that holds it (a navigation controller dismissed, a tab bar popped off an outer stack). A screen
// pushed over it, another tab, a presentation over it and the lock leave these unset.
inline bool isBeingClosed(const platform::UIViewController& screen) {
  const auto goes = [](const platform::UIViewController& one) {
    return one.isMovingFromParent() || one.isBeingDismissed();
  };
  if (goes(screen)) return true;
  for (auto holder = screen.parent(); holder != nullptr; holder = holder->parent()) {
    if (goes(*holder)) return true;
  }
  return false;
}

// What the back end may hold of a screen's words, told by the key its Submits went under and the
// words each carried: a thing named by its form or by what it is alike.
class WordsSent {
 public:
  // A Submit leaves under `key`, carrying `words`: everything the participant gave, as one text.
  void leaving(const std::shared_ptr<SubmissionKey>& key, std::string words) {
    if (key != key_ || !key_->isInDoubt()) {
      mayBeHeld_.clear();
    } else if (key_->isLatestUnanswered()) {
      mayBeHeld_.insert(latest_);
    }
    key_ = key;
    latest_ = std::move(words);
  }
  // Where the screen's `words` now stand: saved once a Submit carrying them was accepted (by its
  // reply or a read that shows it stored); "may have been saved" only where a Submit carrying these
  // very words got no reply it could read. Words refused since, or changed since, were not saved.
  SendOutcome outcome(const std::string& words) const {
    if (key_ && key_->wasLatestAccepted() && latest_ == words) return SendOutcome::saved;
    if (!key_ || !key_->isInDoubt()) return SendOutcome::notSaved;
    const bool held = mayBeHeld_.contains(words) || (key_->isLatestUnanswered() && latest_ == words);
    return held ? SendOutcome::maybeSaved : SendOutcome::notSaved;
  }

 private:
  std::shared_ptr<SubmissionKey> key_;
  // The words of earlier Submits under the key whose replies never came, and the latest Submit's.
  std::set<std::string> mayBeHeld_;
  std::string latest_;
};

// The key of a new thing named only by the form it is given on: a new note, ticket, appointment
// or photo-diary entry, an edit of a record. Nothing else tells two of them apart, so the key
// lives with the form while it is on show and while something covers it without closing it (an
// alert, the camera, a screen pushed over it, another tab, the lock): Retry and Submit again carry
// it, with the same words or corrected ones. Once the form is closed (Back, closed after its
// confirmation, the program's end) "+" opens a new form with a key of its own, and the next thing
// never takes the place of the one given before; a reply that accepts the thing ends its key.
// A thing whose Submit left and was not settled is in doubt, wherever the participant goes next:
// the same words given again on a form of the same kind, in this form or a later one, after a
// session's end or a restart, go out as the very request first sent (`FormThingKeys`), until a
// reply or a read of the form's list settles it.
class FormSubmission {
 public:
  // What a Submit sends: under `key`, with `stamp` as what the form makes as it sends (a note's
  // date), the first Submit's own where these words go again.
  struct Outgoing {
    std::shared_ptr<SubmissionKey> key;
    std::string stamp;
  };

  // `form` names the kind of form: the call its Submit makes.
  explicit FormSubmission(std::string form) : form_(std::move(form)) {}

  // The Submit leaving now, which carries `words` (everything the participant gave on the form,
  // as one text) and `stamp`; `listedAs` is what the form's list gives back of it
  // (`FormThingKeys::Leaving`).
  Outgoing send(std::string words, std::string stamp = {}, std::optional<std::string> listedAs = std::nullopt) {
    const auto kept = FormThingKeys::inDoubt(form_, words);
    if (!key_->isInDoubt()) {
      listedBefore_ = FormThingKeys::lastListed(form_);
      // Nothing under the form's own key may be held, so these very words, if still in doubt from
      // an earlier form, go out as they went then.
      if (kept) key_->carryOn(kept->key);
    }
    if (kept && key_->is(kept->key.key)) {
      stamp = kept->stamp;
      listedBefore_ = kept->listedBefore;
    }
    FormThingKeys::sending(form_, words, key_, {stamp, std::move(listedAs), listedBefore_});
    sent_.leaving(key_, std::move(words));
    return {key_, std::move(stamp)};
  }
  // Where the form's `words` now stand (`WordsSent::outcome`).
  SendOutcome outcome(const std::string& words) const { return sent_.outcome(words); }
  // The ids the form's list held, as read before the thing's first Submit; none without a read.
  const std::optional<std::vector<std::string>>& listedBefore() const { return listedBefore_; }
  // The form went off screen; called from its viewDidDisappear.
  void disappeared(const platform::UIViewController& form) {
    // A fresh key rather than the old one ended: a reply still on its way settles the thing it
    // was sent for, never the next one, and a thing in doubt stays kept under its words.
    if (!isBeingClosed(form)) return;
    key_ = std::make_shared<SubmissionKey>();
    sent_ = {};
    listedBefore_.reset();
  }

 private:
  std::string form_;
  std::shared_ptr<SubmissionKey> key_ = std::make_shared<SubmissionKey>();
  WordsSent sent_;
  std::optional<std::vector<std::string>> listedBefore_;
};

}  // namespace app
