#pragma once

namespace app {

// The photograph task's scenes ("Photograph", "PhotosView") and its row nibs.
void registerPhotographsScenes();

}  // namespace app
