#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace app {

// The life of every thing a participant gives, of every kind: a form's thing (a note, a ticket, an
// appointment, an entry, a report, an edit), a question's step, a photograph and an area, a gallery
// copy, a recording, a registration, a consent or assent, a setting, a day's health. Each kind goes
// through these states and no others, by the exits in `thingExits`; a key (`SubmissionKey`) and the
// kept things (`KeptThings`) move only along them. Every state has an exit, and every end is told.
enum class ThingState {
  // On the participant's screen, not sent (or sent and shown missing by a read, and told so).
  given,
  // A call under its key has left; its reply is not read yet.
  sending,
  // The back end holds it: its reply or a read said so, and the participant was told.
  stored,
  // The back end refused it with a reason, which the participant was told.
  refused,
  // A call left and no reply that could be read came: the back end may hold it.
  inDoubt,
  // A read showed it stored where the participant was not looking: theirs until told.
  settledUntold,
  // A read showed it missing where the participant was not looking, its words gone with the form
  // that held them: theirs until told it was not saved.
  missingUntold,
  // The participant let it go in doubt ("Don't Send"), or the program ended with it in doubt and
  // nothing on the phone could send it again: told at the next start. It counts toward no bound.
  left,
};

// What moves a thing from one state to the next.
enum class ThingEvent {
  // A call under its key leaves: Submit, Keep, Next, Retry, Send Again; after an end, the same
  // thing (or one like it) given again.
  sent,
  // Its reply accepts it, or a read on the screen that gave it shows it held.
  accepted,
  // Its reply refuses it with a reason.
  refused,
  // Its call got no reply it could read.
  unanswered,
  // A read shows it held while the participant looks elsewhere.
  readShowsHeld,
  // A read shows it missing and the participant gives another in its place (a new take), or what
  // it belonged to was started afresh: it is given anew.
  readShowsMissing,
  // A read shows a form's thing missing while the participant looks elsewhere, the form that held
  // its words closed: nothing on the phone can send it again.
  readShowsMissingElsewhere,
  // The participant is told what a read settled.
  told,
  // The participant answers "Don't Send", or leaves its form before it went.
  participantLeaves,
  // The program ended with it in doubt and what would send it gone: named at the next start. A
  // form's thing or a question's step is named too, and stays in doubt: given again, it is read for
  // first.
  leftBehind,
};

// One exit: from a state, by an event, to a state, and what the participant hears.
struct ThingExit {
  ThingState from;
  ThingEvent by;
  ThingState to;
  std::string_view words;
};

// Every exit of every state, once. A state absent from `from` here would be a place to wait for good.
std::span<const ThingExit> thingExits();

// Where `event` takes a thing in `from`; none where it is no exit of `from` (the thing stays).
std::optional<ThingState> thingStateAfter(ThingState from, ThingEvent event);

// "inDoubt" and the like, for logs and tests.
std::string_view toString(ThingState state);

}  // namespace app
