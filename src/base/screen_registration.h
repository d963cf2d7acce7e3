#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/ui/storyboard.h"
#include "src/base/unsent_words.h"

namespace app {

// Registers `Screen` as the scene `identifier` of `storyboard`: the one way a screen enters the
// app. A screen states what it holds of the participant's, or that it holds nothing, or it does not
// compile: the session's end names what every screen going with it held.
template <class Screen>
void registerScreen(const std::string& storyboard, const std::string& identifier) {
  static_assert(std::is_base_of_v<HoldsParticipantWords, Screen>,
                "A screen states what it holds of the participant's: derive it from HoldsParticipantWords "
                "and name what it holds in unsentThings(), or from HoldsNoParticipantWords when it takes nothing.");
  static_assert(!std::is_abstract_v<Screen>, "The screen does not say what it holds: override unsentThings().");
  platform::UIStoryboard::registerScene(storyboard, identifier, [] { return std::make_shared<Screen>(); });
}

}  // namespace app
