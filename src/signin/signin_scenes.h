#pragma once

namespace app {

// Registers the sign-in and registration scenes in storyboard "Main" and their cell nib.
void registerSignInScenes();

}  // namespace app
