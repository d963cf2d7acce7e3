#include "src/network/thing_life.h"

#include <algorithm>
#include <array>

namespace app {

namespace {

using S = ThingState;
using E = ThingEvent;

constexpr std::array exits = {
    ThingExit{S::given, E::sent, S::sending, "nothing yet: the loader shows"},
    ThingExit{S::given, E::participantLeaves, S::left, "'... was not saved.' where a session ends over it"},
    ThingExit{S::sending, E::accepted, S::stored, "its confirmation"},
    ThingExit{S::sending, E::refused, S::refused,
              "named, in the server's words (a repeat of a thing in doubt stays in doubt)"},
    ThingExit{S::sending, E::unanswered, S::inDoubt,
              "'... may have been saved': the app checks before anything of it goes again"},
    ThingExit{S::inDoubt, E::sent, S::sending, "nothing: it goes as first sent, after a read or 'Send Again'"},
    ThingExit{S::inDoubt, E::accepted, S::stored, "'... is saved.' on the screen whose read found it"},
    ThingExit{S::inDoubt, E::readShowsHeld, S::settledUntold, "nothing yet: told on the next screen seen"},
    ThingExit{S::inDoubt, E::readShowsMissing, S::given, "'... was not saved.', and what is given in its place goes"},
    ThingExit{S::inDoubt, E::readShowsMissingElsewhere, S::missingUntold, "nothing yet: told on the next screen seen"},
    ThingExit{S::inDoubt, E::participantLeaves, S::left,
              "'... was not sent again': the study may not have it, and how to give it anew"},
    ThingExit{S::inDoubt, E::leftBehind, S::left,
              "at the next start: '... may have been saved', not sent again, and how to give it anew"},
    ThingExit{S::settledUntold, E::told, S::stored, "'... is saved.'"},
    ThingExit{S::missingUntold, E::told, S::given,
              "'... was not saved.': its words went with its form, so it is written again to be saved"},
    ThingExit{S::stored, E::sent, S::sending, "given again: a new thing, or a repeat its key names"},
    ThingExit{S::refused, E::sent, S::sending, "given again: the participant's next act"},
    ThingExit{S::left, E::sent, S::sending, "given again: asked first ([Don't Send] [Send Again]), as the study may hold it"},
};

}  // namespace

std::span<const ThingExit> thingExits() { return exits; }

std::optional<ThingState> thingStateAfter(ThingState from, ThingEvent event) {
  const auto found = std::find_if(exits.begin(), exits.end(),
                                  [&](const ThingExit& exit) { return exit.from == from && exit.by == event; });
  if (found == exits.end()) return std::nullopt;
  return found->to;
}

std::string_view toString(ThingState state) {
  switch (state) {
    case S::given:
      return "given";
    case S::sending:
      return "sending";
    case S::stored:
      return "stored";
    case S::refused:
      return "refused";
    case S::inDoubt:
      return "inDoubt";
    case S::settledUntold:
      return "settledUntold";
    case S::missingUntold:
      return "missingUntold";
    case S::left:
      return "left";
  }
  return "unknown";
}

}  // namespace app
