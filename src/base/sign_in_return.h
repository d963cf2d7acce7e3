#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Whether an end of a session tells, over the sign-in screen, what stays on the phone for the
// participant (`SignOutNotices`): it does, unless they read it already (the side menu's Logout asks
// with it first) or will not sign in again to send it (their withdrawal, a deactivation).
enum class TellWhatStays { yes, no };

// Ends the signed-in state for good, whichever road ends it (sign-out, the lock's, the study list's
// logout, withdrawal, deactivation, the back end): clears the session and makes the sign-in screen,
// on a new navigation controller with a hidden bar, the window's root, so that no signed-in screen
// stays reachable behind it or above it. What the screens going with it held unsent
// (`HoldsParticipantWords`), and what stays on the phone for the participant (`TellWhatStays`), is
// told over the sign-in screen under `why` ("Signed out" when none); with nothing to tell and no
// `why`, nothing is shown.
void endSessionAndShowSignIn(const std::optional<std::string>& why = std::nullopt,
                             TellWhatStays stays = TellWhatStays::yes);

// What the participant's OK on the words told over the sign-in screen crosses out: asked with those
// words as the session ends (its owner still named), it answers what to do once they are seen. A
// kill, or the lock, before the OK leaves all of it owed. Set once, where the app is put together.
using CrossedOutWhenSeen = std::function<std::function<void()>(const std::vector<std::string>& told)>;
void setCrossedOutWhenSeen(CrossedOutWhenSeen crossOut);

// The status with which the back end says the session a call came with has ended (another
// phone's sign-in, a password changed elsewhere, 30 days unused).
inline constexpr std::int64_t sessionEndedStatus = 401;

// The signed-in session a call leaves in: the phone's token while a participant is signed in,
// none before (sign-in, registration, the code), where a 401 is the screen's own refusal.
std::optional<std::string> signedInSession();

// The back end answered a call of `session` that the session has ended. While the phone still
// holds it, the phone ends it too and shows the sign-in screen with the back end's `words` over
// it, and under them what the open forms held that was not saved (`UnsentWords`); a session the
// phone has already left (another call told it first) is not told again.
void endSessionAsTold(const std::string& session, const std::string& words);

}  // namespace app
