#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace app {

// The life of every thing a participant gives, of every kind: a form's thing (a note, a ticket, an
// appointment, an entry, a report, an edit), a question's step, a photograph and an area, a gallery
// copy, a recording, a registration, a consent or assent, a setting, a day's health. A thing's key
// (`SubmissionKey`) holds its state, and only `thingStateAfter` moves it, by the exits of
// `thingExits`: every state has an exit, and every end is told. The states ending "Untold" owe the
// participant words; they leave them only once the participant has seen them (`ThingEvent::told`).
enum class ThingState {
  // On the participant's screen, not sent (or sent and shown missing by a read, and told so).
  given,
  // A call under its key has left, and nothing of the thing can be held from before.
  sending,
  // A call under its key has left while an earlier one may be held (in doubt, or left so).
  sendingAgain,
  // The back end holds it: its reply or a read said so, and the participant was told.
  stored,
  // The back end refused it with a reason, which the participant was told.
  refused,
  // A call left and no reply that could be read came: the back end may hold it.
  inDoubt,
  // An earlier call got no reply that could be read, and the latest was refused with a reason: the
  // back end may hold what the earlier one carried, never what the latest did.
  inDoubtLatestRefused,
  // In doubt when the program ended, its words gone with the form or question that held them: named
  // at the next start and still in doubt, the naming owed until seen.
  inDoubtNamedUntold,
  // A read or a late reply showed it stored where the participant was not looking: theirs until told.
  settledUntold,
  // A read showed it missing where the participant was not looking, its words gone with the form
  // that held them: theirs until told it was not saved.
  missingUntold,
  // A reply refused it with a reason after the screen that sent it had gone: theirs until told.
  refusedUntold,
  // In doubt when the program ended, and nothing on the phone can send it again: named at the next
  // start, left once they have seen it.
  leftUntold,
  // The participant let it go in doubt ("Don't Send"), or saw it named as left behind by the
  // program's end. The back end may hold it. It counts toward no bound.
  left,
};

// What moves a thing from one state to the next.
enum class ThingEvent {
  // A call under its key leaves: Submit, Keep, Next, Retry, Send Again; after an end, the same
  // thing (or one like it) given again.
  sent,
  // Its reply accepts it, or a read on the screen that gave it shows it held; told there.
  accepted,
  // Its reply refuses it with a reason, told on its screen.
  refused,
  // Its reply refuses it as too late: something recorded since depends on what its key first did,
  // so its key ends and the participant's next act is a new thing.
  refusedAsTooLate,
  // Its call got no reply it could read.
  unanswered,
  // A read shows it held while the participant looks elsewhere.
  readShowsHeld,
  // A read shows it missing and the participant gives another in its place (a new take): it is
  // given anew.
  readShowsMissing,
  // A read shows a form's thing missing while the participant looks elsewhere, the form that held
  // its words closed: nothing on the phone can send it again.
  readShowsMissingElsewhere,
  // Its reply accepts it after the screen that sent it has gone (a sign-out, Back).
  acceptedElsewhere,
  // Its reply refuses it with a reason after the screen that sent it has gone.
  refusedElsewhere,
  // What it belonged to was started afresh (a questionnaire opened anew): nothing of it goes again.
  startedAfresh,
  // The participant tapped OK on the words owed about it.
  told,
  // The participant answers "Don't Send".
  participantLeaves,
  // The program ended with it in doubt and what would send it again gone (a body-map area).
  leftBehind,
  // The program ended with a form's thing or a question's step in doubt: named at the next start,
  // it stays in doubt, and given again it is read for first.
  namedAtTheStart,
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

// "inDoubt" and the like, for logs, tests and the README's table.
std::string_view toString(ThingState state);
std::string_view toString(ThingEvent event);

}  // namespace app
