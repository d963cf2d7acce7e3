#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"
#include "src/components/sent_picture.h"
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
    left_.erase(words);
    latest_ = std::move(words);
  }
  // The participant let `words`, unanswered, go ("Don't Send"), and was told so.
  void left(const std::string& words) { left_.insert(words); }
  // The words of the latest Submit.
  const std::string& latest() const { return latest_; }
  // Where the screen's `words` now stand: saved once a Submit carrying them was accepted (by its
  // reply or a read that shows it stored); "may have been saved" only where a Submit carrying these
  // very words got no reply it could read; left where the participant let them go so, until they
  // are sent again. Words refused since, or changed since, were not saved.
  SendOutcome outcome(const std::string& words) const {
    if (key_ && key_->wasLatestAccepted() && latest_ == words) return SendOutcome::saved;
    if (left_.contains(words)) return SendOutcome::left;
    if (!key_ || !key_->isInDoubt()) return SendOutcome::notSaved;
    const bool held = mayBeHeld_.contains(words) || (key_->isLatestUnanswered() && latest_ == words);
    return held ? SendOutcome::maybeSaved : SendOutcome::notSaved;
  }

 private:
  std::shared_ptr<SubmissionKey> key_;
  // The words of earlier Submits under the key whose replies never came, and the latest Submit's.
  std::set<std::string> mayBeHeld_;
  std::string latest_;
  std::set<std::string> left_;
};

// What a form gives on a Submit: everything the participant gave, as one text (`words`); what the
// form makes as it sends (`stamp`, a note's date); what its list gives back of the thing
// (`listedAs`, `listed_things.h`), and the picture it carries, which only its bytes can tell.
struct FormGiving {
  FormGiving(std::string words, std::string stamp = {}, std::optional<std::string> listedAs = std::nullopt,
             std::optional<SentPicture> picture = std::nullopt)
      : words(std::move(words)), stamp(std::move(stamp)), listedAs(std::move(listedAs)), picture(std::move(picture)) {}
  FormGiving(const char* words) : FormGiving(std::string(words)) {}

  std::string words;
  std::string stamp;
  std::optional<std::string> listedAs;
  std::optional<SentPicture> picture;
  // The thing as the participant knows it ("note" 'After lunch'), and what they are told once a read
  // shows it saved; the form's road fills both from what the form holds where the form leaves them.
  std::optional<UnsentThing> named = std::nullopt;
  std::string toldSaved = {};
};

// The key of a new thing named only by the form it is given on: a new note, ticket, appointment
// or photo-diary entry, an edit of a record. Nothing else tells two of them apart, so the key
// lives with the form while it is on show and while something covers it without closing it (an
// alert, the camera, a screen pushed over it, another tab, the lock): Retry and Submit again carry
// it. Once the form is closed (Back, closed after its confirmation, the program's end) "+" opens a
// new form with a key of its own, and the next thing never takes the place of the one given
// before; a reply that accepts the thing ends its key. A thing whose Submit left and was not
// settled is in doubt, wherever the participant goes next (`inDoubt`): before anything of it goes
// again the form reads what the back end holds (`submitFormThing`), and the same words given
// again, in this form or a later one, after a session's end or a restart, go out as the very
// request first sent (`FormThingKeys`), until a reply or a read of the form's list settles it.
class FormSubmission {
 public:
  // What a Submit sends: under `key`, with `stamp` as what the form makes as it sends (a note's
  // date), the first Submit's own where these words go again.
  struct Outgoing {
    std::shared_ptr<SubmissionKey> key;
    std::string stamp;
  };
  // What the back end may hold of the form's thing: the key it left under, the words it carried,
  // what its list would give back of it, and its twins in the list before it left.
  struct InDoubt {
    std::shared_ptr<SubmissionKey> key;
    std::string words;
    std::optional<std::string> listedAs;
    std::optional<SentPicture> picture;
    std::optional<ListedBefore> listedBefore;
    // The thing as it was first given, named so.
    std::optional<UnsentThing> named = std::nullopt;
  };

  // `form` names the kind of form: the call its Submit makes.
  explicit FormSubmission(std::string form) : form_(std::move(form)) {}

  // The thing in doubt a Submit of `giving` would go again as: this form's own Submit whose reply
  // never came (whatever words it carried), else these very words left in doubt by an earlier
  // form of the kind. None: the back end holds nothing of it that is not known.
  std::optional<InDoubt> inDoubt(const FormGiving& giving) const {
    if (key_->isInDoubt()) {
      return InDoubt{key_, sent_.latest(), latest_.listedAs, latest_.picture, listedBefore_, latest_.named};
    }
    const auto kept = FormThingKeys::inDoubt(form_, giving.words);
    if (!kept) return std::nullopt;
    return InDoubt{kept->key, giving.words, giving.listedAs, giving.picture, kept->listedBefore, giving.named};
  }
  // Whether `giving` is a thing a read settled while the participant knew it only as one that may
  // have been saved: given again before they were told, it is that thing, and this tells them.
  bool tellSavedAgain(const FormGiving& giving) const {
    return !key_->isInDoubt() && FormThingKeys::tellSavedAgain(form_, giving.words);
  }
  // The Submit leaving now, which carries `giving`; the back end holds nothing of its thing, as far
  // as a reply or a read has told.
  Outgoing send(FormGiving giving) {
    const auto kept = FormThingKeys::inDoubt(form_, giving.words);
    if (!key_->isInDoubt()) {
      if (kept) key_ = kept->key;
      else listedBefore_ = FormThingKeys::listedBefore(form_, giving.listedAs);
    } else if (giving.listedAs != latest_.listedAs && listedBefore_) {
      // Other words under the same key: their own twins, in the list the read before them showed,
      // are kept beside the first words'; where that list is not known, no entry is told new.
      const auto twins = FormThingKeys::listedBefore(form_, giving.listedAs);
      if (twins) listedBefore_->add(*twins);
      else listedBefore_.reset();
    }
    // These very words in doubt go out as they went then, from this form or an earlier one.
    if (kept && kept->key == key_) {
      giving.stamp = kept->stamp;
      listedBefore_ = kept->listedBefore;
    }
    const bool pictured = giving.picture.has_value();
    FormThingKeys::sending(form_, giving.words, key_,
                           {giving.stamp, pictured ? std::nullopt : giving.listedAs, listedBefore_, giving.toldSaved,
                            giving.named});
    sent_.leaving(key_, giving.words);
    latest_ = giving;
    return {key_, std::move(giving.stamp)};
  }
  // Where the form's `words` now stand (`WordsSent::outcome`).
  SendOutcome outcome(const std::string& words) const { return sent_.outcome(words); }
  // The participant let the thing that went under `key` carrying `words` go in doubt
  // (`WordsSent::left`): the next Submit on this form is a new thing, under a new key.
  void left(const std::shared_ptr<SubmissionKey>& key, const std::string& words) {
    sent_.left(words);
    if (key == key_) key_ = std::make_shared<SubmissionKey>();
  }
  // The form went off screen; called from its viewDidDisappear.
  void disappeared(const platform::UIViewController& form) {
    // A fresh key rather than the old one ended: a reply still on its way settles the thing it
    // was sent for, never the next one, and a thing in doubt stays kept under its words.
    if (!isBeingClosed(form)) return;
    // Its words go with it: a read elsewhere that shows its thing missing tells the participant.
    FormThingKeys::formClosed(form_);
    key_ = std::make_shared<SubmissionKey>();
    sent_ = {};
    latest_ = FormGiving(std::string());
    listedBefore_.reset();
  }

 private:
  std::string form_;
  std::shared_ptr<SubmissionKey> key_ = std::make_shared<SubmissionKey>();
  WordsSent sent_;
  FormGiving latest_{std::string()};
  std::optional<ListedBefore> listedBefore_;
};

}  // namespace app
