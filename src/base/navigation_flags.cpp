#include "src/base/navigation_flags.h"

namespace app {

SessionNavigation& sessionNavigation() {
  static SessionNavigation navigation;
  return navigation;
}

}  // namespace app
