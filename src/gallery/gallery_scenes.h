#pragma once

namespace app {

// The photo gallery, the affected-area road and the screening photographs, under their
// storyboards' names.
void registerGalleryScenes();

}  // namespace app
