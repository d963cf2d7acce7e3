#pragma once

namespace app {

// Registers the shell's scenes in the storyboard "Main" (tab bar, side menu, passcode screen)
// and the scenes of the component kit and of every subsystem built so far.
void registerAppScenes();

}  // namespace app
