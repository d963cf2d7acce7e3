/*
 * Looks the font up by name at each call, with a same-size fallback.
 */
#include "src/base/screen_font.h"

namespace app {

platform::UIFont screenFont(std::string_view name, platform::CGFloat size) {
  if (auto font = platform::UIFont::named(name, size)) return *font;
  return platform::UIFont::systemFont(size);
}

}  // namespace app
