#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"

namespace platform {

inline constexpr const char* kEllipsis = "\u2026";

// A piece of one line drawn in one font.
struct TextRun {
  std::string_view text;
  const UIFont& font;
};

// What is left of a line cut for an ellipsis: the runs kept from the start, the last of them
// shortened to `lastText` (which ends in the ellipsis). No run kept means only the ellipsis fits.
struct EllipsisCut {
  std::size_t keptRuns = 0;
  std::string lastText = kEllipsis;
};

// Cuts a line from its end so that what is kept and an ellipsis (in the font of the run it follows)
// fit `width`: the whole line when it fits with the ellipsis, else the longest start of whole
// characters as a reader sees them (an emoji sequence is one) that does, without the blanks a cut
// word leaves before the ellipsis. Every start is measured in one pass and the cut found by
// halving, so a line costs its length, not its square.
EllipsisCut cutForEllipsis(std::span<const TextRun> runs, CGFloat width);

// One line in one font, cut with an ellipsis only when it is wider than `width` (0: no limit).
std::string truncatedToFit(const std::string& line, const UIFont& font, CGFloat width);

}  // namespace platform
