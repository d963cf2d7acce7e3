#include "platform/ui/screen.h"

#include "platform/foundation/device.h"

namespace platform {

UIScreen& UIScreen::main() {
  static UIScreen screen;
  return screen;
}

CGRect UIScreen::bounds() const {
  const Device device = Device::current();
  return {0, 0, device.screenWidth, device.screenHeight};
}

CGFloat UIScreen::scale() const { return Device::current().screenScale; }

UIEdgeInsets UIScreen::safeAreaInsets() const {
  const Device device = Device::current();
  return {device.safeAreaTop, 0, device.safeAreaBottom, 0};
}

}  // namespace platform
