#pragma once

namespace app {

// Registers the health screens under their storyboards and the health-data sync with the shell.
void registerHealthScenes();

}  // namespace app
