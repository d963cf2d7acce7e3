#pragma once

namespace app {

// Registers the shell's scenes in the storyboard "Main" (tab bar, side menu, passcode screen)
// and the component kit's scenes.
void registerAppScenes();

}  // namespace app
