/*
 * Keeps one process-wide online flag, built on the first shared() call.
 */
#include "platform/net/reachability.h"

namespace platform {

Reachability& Reachability::shared() {
  static Reachability instance;
  return instance;
}

}  // namespace platform
