#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "src/base/alerts.h"
#include "src/base/unsent_words.h"
#include "src/network/idempotency_key.h"

namespace app {

// The message under a thing in doubt of a kind the back end never lists.
inline constexpr const char* noReadCanTellMessage =
    "No reply came to say whether the study has it, and the study's server offers no way to check. If you send "
    "it again, the study may keep it twice.";
// The message under a form's thing in doubt whose list holds entries just like it, more than the
// phone kept of those listed before it left: the list is read, and nothing in it tells.
inline constexpr const char* twinsCannotTellMessage =
    "No reply came to say whether the study has it, and the study holds others just like it, so the app cannot "
    "check. If you send it again, the study may keep it twice.";
// The participant's two answers to it.
inline constexpr const char* sendAgainButton = "Send Again";
inline constexpr const char* doNotSendButton = "Don't Send";

// Where no read can tell whether the back end holds `thing`: told that no reply came and why no
// check can tell (`message`: by default, the study's server offers none), the participant sends it
// again (`sendAgain`) or leaves it (`leave`), one alert either way.
void showNoReadCanTellAlert(const UnsentThing& thing, AlertHandler sendAgain, AlertHandler leave,
                            const char* message = noReadCanTellMessage);

// Before a thing of a kind no read can tell (the back end never lists it) goes again, the
// participant decides, since no guess may: while a call under `key` has had no reply that settled
// it, or they left it so before, they are asked (`showNoReadCanTellAlert`). Sent again, `send`
// sends the very request first sent, under its key; left, nothing is sent, the thing ends
// (`ThingState::left`: in doubt no more, counting toward no bound), and `left` says so. It is never
// told saved, and never left unsent without their word. A thing the back end cannot hold goes at once.
template <typename Owner>
void askTheParticipantBeforeSending(const std::shared_ptr<Owner>& owner, const std::shared_ptr<SubmissionKey>& key,
                                    const UnsentThing& thing, std::type_identity_t<std::function<void(Owner&)>> send,
                                    std::type_identity_t<std::function<void(Owner&)>> left) {
  if (!owner) return;
  if (!key || !key->mayBeHeld()) return send(*owner);
  std::weak_ptr<Owner> weak = owner;
  showNoReadCanTellAlert(
      thing,
      [weak, send] {
        if (auto alive = weak.lock()) send(*alive);
      },
      [weak, key, left] {
        key->leave();
        if (auto alive = weak.lock()) left(*alive);
      });
}

}  // namespace app
