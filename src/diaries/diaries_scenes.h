#pragma once

namespace app {

// The diary's screens under the storyboard "MyDiary", and its clean-up at the session reset.
void registerDiariesScenes();

}  // namespace app
