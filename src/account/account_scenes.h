#pragma once

namespace app {

// The scenes of the storyboards "MyAccount" and "Settings" that the account subsystem owns, and
// the nibs of their rows.
void registerAccountScenes();

}  // namespace app
