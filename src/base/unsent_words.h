#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class UITextField;
class UIViewController;
}

namespace app {

// Where the participant's words on a screen stand with the back end.
enum class SendOutcome {
  // Never sent, changed since, or refused with the back end's reason: it holds none of them.
  notSaved,
  // A Submit carrying them went out and no reply came that could be read: the back end may hold
  // these very words.
  maybeSaved,
  // A Submit carrying them was accepted: the back end holds them, and nothing is unsent.
  saved,
  // They went unanswered and the participant let them go ("Don't Send"), told so then: that is
  // their end, and nothing more is owed of them.
  left,
};

// One thing a screen holds that has not reached the back end, named as the participant knows it:
// "note" titled "After lunch", "answer to" the question on screen.
struct UnsentThing {
  UnsentThing(std::string what, std::optional<std::string> title = std::nullopt,
              SendOutcome outcome = SendOutcome::notSaved, bool plural = false, bool keptOnPhone = false,
              std::string whose = "Your")
      : what(std::move(what)), title(std::move(title)), outcome(outcome), plural(plural), keptOnPhone(keptOnPhone),
        whose(std::move(whose)) {}

  std::string what;
  std::optional<std::string> title;
  SendOutcome outcome = SendOutcome::notSaved;
  // "changes" and the like: "were", not "was".
  bool plural = false;
  // A copy stays on the phone for the owner's next sign-in (a recording): said, so the participant
  // does not make it again.
  bool keptOnPhone = false;
  // Whose it is: "Your", or "The" for what the person holding the phone typed for someone else
  // (a parent's consent for their child).
  std::string whose = "Your";
  // Whether a screen of the app shows it once stored (a note in its list, a name on My Account):
  // a new password is shown nowhere, so words about it never send the participant looking.
  bool shownInTheApp = true;

  // "Your note 'After lunch' was not saved.", without the title when it has nothing but blanks.
  std::string notice() const;
  // "Your note 'After lunch' may have been saved": the words of a thing in doubt at its failure.
  std::string inDoubt() const;
  // "Your note 'After lunch' was saved as first given": a thing a read found held with the words it
  // first carried, where the screen's words changed since.
  std::string savedAsFirstGiven() const;
  // "Your note 'After lunch' is saved.": a thing a read showed stored that the participant last
  // heard may have been saved.
  std::string isSaved() const;
  // "Your note 'After lunch' was not sent again": a thing in doubt the participant chose not to send.
  std::string notSentAgain() const;
  // "Your note 'After lunch'", without the title when it has nothing but blanks.
  std::string named() const;
};

// A photograph named by the place it shows ("photograph of" 'Face and Neck'); a plain
// "photograph" when the place has nothing but blanks.
UnsentThing photographOf(const std::optional<std::string>& place, SendOutcome outcome = SendOutcome::notSaved);

// What a screen holds of the participant's (words, a choice, a photograph, a signature, an answer,
// a date or time) until the back end has it. Every screen the app shows is one, through
// `registerScreen` (screen_registration.h), and says what it holds; one that holds nothing says so by
// being a `HoldsNoParticipantWords`. A session that ends while the screen lives, whichever road ends
// it, tells what it holds over the sign-in screen (`unsentNotices`). The words stay in the screen's
// memory only and go with it. Main thread only.
class HoldsParticipantWords {
 public:
  virtual ~HoldsParticipantWords() = default;
  // What the screen holds unsent now, named in the participant's words; nothing while it holds
  // nothing of theirs.
  virtual std::vector<UnsentThing> unsentThings() const = 0;
};

// A screen with nothing the participant gives on it: lists, pages, menus, waits. A screen that takes
// words, a choice, a photograph or a signature is a `HoldsParticipantWords` of its own instead.
class HoldsNoParticipantWords : public HoldsParticipantWords {
 public:
  std::vector<UnsentThing> unsentThings() const final { return {}; }
};

// Whether any of `fields` holds typed text: a form's words before anything is sent.
bool holdsTypedText(std::initializer_list<std::shared_ptr<platform::UITextField>> fields);

// What a screen on the way in (sign-in, sign-up, a code) holds: `typed` while any of `fields`
// holds text, until the sign-in they were typed for is complete and they have done their work.
std::vector<UnsentThing> typedOnTheWayIn(std::initializer_list<std::shared_ptr<platform::UITextField>> fields,
                                         UnsentThing typed);

// What every screen under `root` holds unsent: its stacks, its tabs, the children of each and what
// each presents, on show or covered, in that order.
std::vector<std::string> unsentNotices(const std::shared_ptr<platform::UIViewController>& root);

}  // namespace app
