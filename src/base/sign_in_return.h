#pragma once

namespace app {

// Ends the signed-in state for good, whichever road ends it (sign-out, the study list's logout,
// withdrawal, deactivation): clears the session and makes the sign-in screen, on a new navigation
// controller with a hidden bar, the window's root, so that no signed-in screen stays reachable
// behind it or above it.
void endSessionAndShowSignIn();

}  // namespace app
