/*
 * Holds the one shared KeyboardManager, built on first use.
 */
#include "platform/ui/packages/keyboard_manager.h"

namespace platform {

KeyboardManager& KeyboardManager::shared() {
  static KeyboardManager manager;
  return manager;
}

}  // namespace platform
