#include "src/base/app_fonts.h"

#include <string_view>

namespace app {

namespace {

// Described at 12 points, used at 10; a name with no face falls back to the system font, as the
// phone does for an unknown descriptor.
platform::UIFont rulerFont(std::string_view name) {
  const auto described = platform::UIFont::named(name, 12);
  return described ? described->withSize(10) : platform::UIFont::systemFont(10);
}

}  // namespace

const platform::UIFont& rulerSegmentTitleFont() {
  static const platform::UIFont font = rulerFont("HelveticaNeue-Bold");
  return font;
}

const platform::UIFont& rulerTickLabelFont() {
  static const platform::UIFont font = rulerFont("HelveticaNeue-Light");
  return font;
}

const platform::UIFont& rulerNumericBoxFont() {
  static const platform::UIFont font = rulerFont("HelveticaNeue-Light");
  return font;
}

}  // namespace app
