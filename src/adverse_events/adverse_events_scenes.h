#pragma once

namespace app {

// The scenes of the storyboard "SideEffect" and the nibs of their rows.
void registerAdverseEventsScenes();

}  // namespace app
