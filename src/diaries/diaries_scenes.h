#pragma once

namespace app {

// The diary's screens under the storyboard "MyDiary", and its clean-up at the session reset.
void registerDiariesScenes();

// At start, signed in: tells of the takes still recording when the program last ended, which were
// kept on the phone then, once, over whatever shows (behind the lock until it is answered).
void tellTakesKeptAtTheEnd();

}  // namespace app
