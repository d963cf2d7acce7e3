#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/font.h"

namespace platform {

// Breaks text into lines at newlines and, when `maxWidth` is positive, between words so that a
// line fits (a word wider than the line stands alone). `maxLines` 0 means no limit.
std::vector<std::string> wrapText(std::string_view text, const UIFont& font, CGFloat maxWidth,
                                  int maxLines);
// The size the wrapped text needs: the widest line by the line count times the line height.
CGSize measureText(std::string_view text, const UIFont& font, CGFloat maxWidth, int maxLines);

}  // namespace platform
