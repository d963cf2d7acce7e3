/*
 * Holds the life of a given thing as one table of exits and answers questions about it.
 * thingStateAfter looks up a state and an event there, and thingExits hands out the same rows, so
 * the moves and their description cannot drift apart. No thing's current state is kept here: the
 * caller passes it in and gets the next one back. The toString functions turn states and events
 * into their enumerator names.
 */
#include "src/network/thing_life.h"

#include <algorithm>
#include <array>

namespace app {

namespace {

using S = ThingState;
using E = ThingEvent;

// Shared by the accepted exits of the three in-doubt states, where an earlier call turns out to
// have been held.
constexpr std::string_view readAgainWords = "'... is saved.' on the screen whose read or reply found it";
// For moves into settledUntold, missingUntold or refusedUntold. Every state ending in Untold has a
// told exit, which is how the debt of words is normally paid.
constexpr std::string_view untilToldWords = "nothing yet: told on the next screen seen, kept until OK";
// Goes with each startedAfresh exit; all of them lead to given, whatever became of the earlier
// calls.
constexpr std::string_view afreshWords = "nothing: what it belonged to starts again, and it with it";

// Each pair of from and by must stand once: the lookup takes the first match, so a second row for
// a pair would never be reached. What a refusal means depends on the calls before it. A thing
// given and sent is in sending, and refused then ends in refused, as nothing earlier can be held.
// One given, sent, unanswered and sent again passes through inDoubt to sendingAgain, and refused
// then gives inDoubtLatestRefused, because the first call may have been stored. refusedAsTooLate
// leads to refused from both sending states.
constexpr std::array exits = {
    ThingExit{S::given, E::sent, S::sending, "nothing yet: the loader shows"},
    ThingExit{S::given, E::accepted, S::stored, "a read shows it held already, given from elsewhere: told saved there"},

    ThingExit{S::sending, E::accepted, S::stored, "its confirmation"},
    ThingExit{S::sending, E::refused, S::refused, "named, in the server's words"},
    ThingExit{S::sending, E::refusedAsTooLate, S::refused, "named, in the server's words; the next act is a new thing"},
    ThingExit{S::sending, E::unanswered, S::inDoubt,
              "'... may have been saved': the app checks before anything of it goes again"},
    ThingExit{S::sending, E::readShowsHeld, S::settledUntold, untilToldWords},
    ThingExit{S::sending, E::acceptedElsewhere, S::settledUntold, untilToldWords},
    ThingExit{S::sending, E::refusedElsewhere, S::refusedUntold, untilToldWords},
    ThingExit{S::sending, E::startedAfresh, S::given, afreshWords},

    ThingExit{S::sendingAgain, E::accepted, S::stored, "its confirmation"},
    ThingExit{S::sendingAgain, E::refused, S::inDoubtLatestRefused,
              "named, in the server's words: what went before may still be held"},
    ThingExit{S::sendingAgain, E::refusedAsTooLate, S::refused,
              "named, in the server's words; the next act is a new thing"},
    ThingExit{S::sendingAgain, E::unanswered, S::inDoubt, "'... may have been saved'"},
    ThingExit{S::sendingAgain, E::readShowsHeld, S::settledUntold, untilToldWords},
    ThingExit{S::sendingAgain, E::acceptedElsewhere, S::settledUntold, untilToldWords},
    ThingExit{S::sendingAgain, E::refusedElsewhere, S::inDoubtLatestRefused,
              "nothing: what went before may still be held, and a read tells"},
    ThingExit{S::sendingAgain, E::startedAfresh, S::given, afreshWords},

    ThingExit{S::inDoubt, E::sent, S::sendingAgain, "nothing: it goes as first sent, after a read or 'Send Again'"},
    ThingExit{S::inDoubt, E::accepted, S::stored, readAgainWords},
    ThingExit{S::inDoubt, E::readShowsHeld, S::settledUntold, untilToldWords},
    ThingExit{S::inDoubt, E::readShowsMissing, S::given, "'... was not saved.', and what is given in its place goes"},
    ThingExit{S::inDoubt, E::readShowsMissingElsewhere, S::missingUntold, untilToldWords},
    ThingExit{S::inDoubt, E::startedAfresh, S::given, afreshWords},
    ThingExit{S::inDoubt, E::participantLeaves, S::left,
              "'... was not sent again': the study may not have it, and how to give it anew"},
    ThingExit{S::inDoubt, E::leftBehind, S::leftUntold,
              "at the next start: '... may have been saved', not sent again, and how to give it anew"},
    ThingExit{S::inDoubt, E::namedAtTheStart, S::inDoubtNamedUntold,
              "at the next start: '... may have been saved', its words not kept, read for before it goes again"},

    ThingExit{S::inDoubtLatestRefused, E::sent, S::sendingAgain, "nothing: it goes after a read"},
    ThingExit{S::inDoubtLatestRefused, E::accepted, S::stored, readAgainWords},
    ThingExit{S::inDoubtLatestRefused, E::readShowsHeld, S::settledUntold, untilToldWords},
    ThingExit{S::inDoubtLatestRefused, E::readShowsMissing, S::given, "'... was not saved.'"},
    ThingExit{S::inDoubtLatestRefused, E::readShowsMissingElsewhere, S::missingUntold, untilToldWords},
    ThingExit{S::inDoubtLatestRefused, E::startedAfresh, S::given, afreshWords},
    ThingExit{S::inDoubtLatestRefused, E::participantLeaves, S::left, "'... was not sent again'"},
    ThingExit{S::inDoubtLatestRefused, E::leftBehind, S::leftUntold, "at the next start: '... may have been saved'"},
    ThingExit{S::inDoubtLatestRefused, E::namedAtTheStart, S::inDoubtNamedUntold,
              "at the next start: '... may have been saved'"},

    ThingExit{S::inDoubtNamedUntold, E::told, S::inDoubt, "OK on its naming: it stays in doubt"},
    ThingExit{S::inDoubtNamedUntold, E::sent, S::sendingAgain, "nothing: it goes after a read shows it missing"},
    ThingExit{S::inDoubtNamedUntold, E::accepted, S::stored, readAgainWords},
    ThingExit{S::inDoubtNamedUntold, E::readShowsHeld, S::settledUntold,
              "its naming gives way to '... is saved.', kept until OK"},
    ThingExit{S::inDoubtNamedUntold, E::readShowsMissing, S::given, "'... was not saved.'"},
    ThingExit{S::inDoubtNamedUntold, E::readShowsMissingElsewhere, S::missingUntold,
              "its naming gives way to '... was not saved.', kept until OK"},
    ThingExit{S::inDoubtNamedUntold, E::startedAfresh, S::given, afreshWords},

    ThingExit{S::settledUntold, E::told, S::stored, "'... is saved.', until OK"},
    ThingExit{S::settledUntold, E::accepted, S::stored, "told saved on the screen it is given on again"},

    ThingExit{S::missingUntold, E::told, S::given,
              "'... was not saved.': its words went with its form, so it is written again to be saved"},
    ThingExit{S::missingUntold, E::sent, S::sending, "nothing: the same words written anew are a new thing"},

    ThingExit{S::refusedUntold, E::told, S::refused, "'... was not saved.' with the server's words, until OK"},

    ThingExit{S::leftUntold, E::told, S::left, "its naming at the start, until OK"},
    ThingExit{S::leftUntold, E::sent, S::sendingAgain,
              "given again before its naming was seen: asked first ([Don't Send] [Send Again])"},
    ThingExit{S::leftUntold, E::accepted, S::stored, "given again before its naming was seen, found held there"},
    ThingExit{S::leftUntold, E::readShowsHeld, S::settledUntold, "its naming gives way to '... is saved.'"},

    ThingExit{S::stored, E::sent, S::sending, "given again: a new thing, or a repeat its key names"},
    ThingExit{S::stored, E::startedAfresh, S::given, afreshWords},

    ThingExit{S::refused, E::sent, S::sending, "given again: the participant's next act"},
    ThingExit{S::refused, E::startedAfresh, S::given, afreshWords},

    ThingExit{S::left, E::sent, S::sendingAgain,
              "given again: asked first ([Don't Send] [Send Again]), as the study may hold it"},
    ThingExit{S::left, E::accepted, S::stored, "given again, a read on its screen finds it held: '... is saved.'"},
    ThingExit{S::left, E::readShowsHeld, S::settledUntold, untilToldWords},
    ThingExit{S::left, E::startedAfresh, S::given, afreshWords},
};

}  // namespace

// The span views a table that lasts as long as the program, as do the literals its words point to,
// so a caller may keep either. Rows come in table order, grouped by the state they leave.
std::span<const ThingExit> thingExits() { return exits; }

// A pair without a row is an ordinary answer, not an error. told in given yields none, and so does
// startedAfresh in settledUntold, so the words still owed there survive a fresh start. Callers
// must take none as staying put, not as a return to given.
std::optional<ThingState> thingStateAfter(ThingState from, ThingEvent event) {
  // Both fields must match, since one event leads to different places: sent takes stored to
  // sending but left to sendingAgain, where an earlier call may already be held.
  const auto found = std::find_if(exits.begin(), exits.end(),
                                  [&](const ThingExit& exit) { return exit.from == from && exit.by == event; });
  if (found == exits.end()) return std::nullopt;
  return found->to;
}

// Separate from the words in the table, which tell what the participant hears. The switch has no
// default, so a compiler that warns about unhandled enumerators can point out a new state that
// lacks its line.
std::string_view toString(ThingState state) {
  switch (state) {
    case S::given: return "given";
    case S::sending: return "sending";
    case S::sendingAgain: return "sendingAgain";
    case S::stored: return "stored";
    case S::refused: return "refused";
    case S::inDoubt: return "inDoubt";
    case S::inDoubtLatestRefused: return "inDoubtLatestRefused";
    case S::inDoubtNamedUntold: return "inDoubtNamedUntold";
    case S::settledUntold: return "settledUntold";
    case S::missingUntold: return "missingUntold";
    case S::refusedUntold: return "refusedUntold";
    case S::leftUntold: return "leftUntold";
    case S::left: return "left";
  }
  // Every enumerator returns above, so this serves a value cast from outside the enum and keeps
  // the function from ending without a return.
  return "unknown";
}

// Written by hand beside the enum, as for states: a new event without a case here would come out
// as "unknown".
std::string_view toString(ThingEvent event) {
  switch (event) {
    case E::sent: return "sent";
    case E::accepted: return "accepted";
    case E::refused: return "refused";
    case E::refusedAsTooLate: return "refusedAsTooLate";
    case E::unanswered: return "unanswered";
    case E::readShowsHeld: return "readShowsHeld";
    case E::readShowsMissing: return "readShowsMissing";
    case E::readShowsMissingElsewhere: return "readShowsMissingElsewhere";
    case E::acceptedElsewhere: return "acceptedElsewhere";
    case E::refusedElsewhere: return "refusedElsewhere";
    case E::startedAfresh: return "startedAfresh";
    case E::told: return "told";
    case E::participantLeaves: return "participantLeaves";
    case E::leftBehind: return "leftBehind";
    case E::namedAtTheStart: return "namedAtTheStart";
  }
  return "unknown";
}

}  // namespace app
