#pragma once

namespace app {

// The home tab's scenes and cells.
void registerHomeScenes();

}  // namespace app
