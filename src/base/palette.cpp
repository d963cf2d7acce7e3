#include "src/base/palette.h"

namespace app {

namespace {

platform::UIColor rgb(int red, int green, int blue) {
  return platform::UIColor(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

}  // namespace

// Function-local statics: made once, safe against concurrent first use.
const platform::UIColor& appCyan() {
  static const platform::UIColor color = rgb(0, 160, 194);
  return color;
}

const platform::UIColor& appNavy() {
  static const platform::UIColor color = rgb(19, 27, 57);
  return color;
}

const platform::UIColor& appSkyBlue() {
  static const platform::UIColor color = rgb(129, 203, 235);
  return color;
}

const platform::UIColor& appTeal() {
  static const platform::UIColor color = rgb(0, 171, 162);
  return color;
}

const platform::UIColor& appLightGray() {
  static const platform::UIColor color = rgb(236, 236, 236);
  return color;
}

const platform::UIColor& appDarkBlue() {
  static const platform::UIColor color = rgb(2, 48, 71);
  return color;
}

const platform::UIColor& appGreen() {
  static const platform::UIColor color = rgb(0, 129, 0);
  return color;
}

const platform::UIColor& appOffWhite() {
  static const platform::UIColor color = rgb(246, 248, 251);
  return color;
}

platform::CGFloat appShadowRadius() {
  static const platform::CGFloat radius = 5.0;
  return radius;
}

}  // namespace app
