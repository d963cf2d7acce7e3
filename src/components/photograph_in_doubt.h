#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "src/base/alerts.h"
#include "src/base/unsent_words.h"
#include "src/components/form_submission.h"
#include "src/components/read_back.h"
#include "src/components/sent_picture.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/idempotency_key.h"

namespace app {

// A photograph a read shows is not where it was sent (nothing there, or another picture in its
// place): the back end certainly does not hold it.
inline constexpr const char* photographNotSavedTitle = "The photograph was not saved.";

// The photograph a screen sent last to a place that holds one picture (a guided view, a side of
// the scalp, a screening part), while the back end may hold it: the picture as the body carried it
// (Base64), under which key, and the place as the participant knows it.
class PhotographSent {
 public:
  // A photograph of `place` leaves under `key`, carrying `picture`. Named before it goes, so a
  // program that ends with it in doubt is followed by a start that says which photograph.
  void leaving(const std::shared_ptr<SubmissionKey>& key, std::string picture, std::string place) {
    sent_.leaving(key, std::move(picture));
    place_ = std::move(place);
    ThingKeys::nameWhileInDoubt(key, UnsentThing("photograph of", place_));
  }
  // The last picture sent, in Base64 as it went; empty before any.
  const std::string& picture() const { return sent_.latest(); }
  // Named "`what` `place`" ("photograph of" 'Front of your body'), while a save of it got no reply
  // it could read and nothing settled it since; none otherwise.
  std::optional<UnsentThing> inDoubt(const std::string& what = "photograph of") const {
    if (picture().empty() || sent_.outcome(picture()) != SendOutcome::maybeSaved) return std::nullopt;
    return UnsentThing(what, place_, SendOutcome::maybeSaved);
  }
  // The last photograph sent while the back end does not certainly hold it: in doubt, or refused
  // or found missing since (a session ended elsewhere refuses it); none once accepted, or before any.
  std::optional<UnsentThing> unsaved(const std::string& what = "photograph of") const {
    if (picture().empty()) return std::nullopt;
    const SendOutcome outcome = sent_.outcome(picture());
    if (outcome == SendOutcome::saved) return std::nullopt;
    return UnsentThing(what, place_, outcome);
  }

 private:
  WordsSent sent_;
  std::string place_;
};

// Tells that `thing` may have been saved, with what the app does before it sends it again, as
// every thing in doubt is told; its one `button` runs `then`.
void showPhotographInDoubt(const UnsentThing& thing, const std::string& button, std::function<void()> then = nullptr);

// A photograph's save under `key` got no reply it could read: before a word is said, what the back
// end holds tells, by the one road every thing in doubt takes (`askBeforeSending`). Held where it
// went as sent, the read settles it as its reply would have (`saved`); not there, or an earlier
// picture in its place, it was not saved (`notSaved`); the read failing too, it stays in doubt
// (`unread`). Whatever of it goes again asks the back end first the same way.
template <typename Owner, typename Read>
void tellPhotographInDoubt(const std::shared_ptr<Owner>& owner, const std::shared_ptr<SubmissionKey>& key,
                           ReadBackRequest<Owner, Read> read, std::type_identity_t<std::function<void(Owner&)>> saved,
                           std::type_identity_t<std::function<void(Owner&)>> notSaved,
                           std::type_identity_t<std::function<void(Owner&)>> unread) {
  askBeforeSending<Owner, Read>(owner, key, std::move(read), std::move(notSaved), std::move(saved), std::move(unread));
}

// The "not saved" alert of a photograph screen `owner`: its Retry sends the photograph again
// (`again`, which asks first as every send does).
template <typename Owner>
void showPhotographNotSaved(Owner& owner, std::type_identity_t<std::function<void(Owner&)>> again) {
  std::weak_ptr<Owner> weak = std::static_pointer_cast<Owner>(owner.shared_from_this());
  showAlertWithAction(photographNotSavedTitle, "", "Retry", [weak, again] {
    if (auto alive = weak.lock()) again(*alive);
  });
}

// The "not saved" alert (`title`) of a screen whose photograph can be sent again from where the
// participant is: OK leaves the screen as it is; Retry sends it again (`again`, which asks first as
// every send does).
template <typename Owner>
void offerPhotographAgain(Owner& owner, const std::string& title,
                          std::type_identity_t<std::function<void(Owner&)>> again) {
  std::weak_ptr<Owner> weak = std::static_pointer_cast<Owner>(owner.shared_from_this());
  showAlertWithTwoActions(title, "", "OK", [] {}, "Retry", [weak, again] {
    if (auto alive = weak.lock()) again(*alive);
  });
}

}  // namespace app
