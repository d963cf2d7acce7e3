#include "platform/foundation/log.h"

// The app's screens are not registered yet, so there is nothing to show: say so and stop.
int main() {
  platform::Log::error("velm-qir: no scene is registered; the app has no screens yet");
  return 1;
}
