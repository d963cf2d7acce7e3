#pragma once

#include <memory>
#include <optional>
#include <string>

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

// The key of a new thing named only by the form it is given on: a new note, ticket, appointment
// or photo-diary entry, an edit of a record. Nothing else tells two of them apart, so the key
// lives with the form, in memory only, for as long as the form lives: while it is on show and
// while something covers it without closing it (an alert, the camera, a screen pushed over it,
// another tab, the lock), Retry and Submit again carry it, with the same words or corrected ones.
// Once the form is closed (Back, closed after its confirmation, the program's end) its thing is
// done with, and "+" opens a new form with a key of its own: the next thing never takes the place
// of the one given before. A reply that accepts the thing ends its key as well.
class FormSubmission {
 public:
  // What the form's next Submit records.
  const std::shared_ptr<SubmissionKey>& key() const { return key_; }
  // A Submit got no reply it could read: its thing may be stored already.
  bool isInDoubt() const { return key_->isInDoubt(); }
  // The form went off screen; called from its viewDidDisappear.
  void disappeared(const platform::UIViewController& form) {
    // A fresh key rather than the old one ended: a reply still on its way settles the thing it
    // was sent for, never the next one.
    if (isBeingClosed(form)) key_ = std::make_shared<SubmissionKey>();
  }

 private:
  std::shared_ptr<SubmissionKey> key_ = std::make_shared<SubmissionKey>();
};

// Lets a session ended under `form` tell what it holds unsent: `notice` says it, none while the
// form holds nothing of the participant's. Called once, from the form's viewDidLoad.
template <typename Form>
void tellWhenUnsent(const std::shared_ptr<Form>& form, std::optional<std::string> (Form::*notice)() const) {
  std::weak_ptr<Form> weak = form;
  UnsentWords::add(weak, [weak, notice]() -> std::optional<std::string> {
    auto alive = weak.lock();
    return alive ? ((*alive).*notice)() : std::nullopt;
  });
}

}  // namespace app
