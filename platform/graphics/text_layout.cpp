/*
 * Splits text into paragraphs at newlines, fills lines greedily with words, and measures the
 * result. Measuring goes through the same wrapping, so its line count matches what wrapText
 * returns for the same arguments.
 */
#include "platform/graphics/text_layout.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::vector<std::string> wrapText(std::string_view text, const UIFont& font, CGFloat maxWidth,
                                  int maxLines) {
  std::vector<std::string> lines;
  auto full = [&] { return maxLines > 0 && static_cast<int>(lines.size()) >= maxLines; };
  std::size_t start = 0;
  while (!full()) {
    // find gives npos when no newline is left, and min turns that into the end of the text.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view paragraph = text.substr(start, end - start);
    if (maxWidth <= 0 || font.widthOf(paragraph) <= maxWidth) {
      lines.emplace_back(paragraph);
    } else {
      std::string line;
      std::size_t at = 0;
      while (at <= paragraph.size() && !full()) {
        const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string_view word = paragraph.substr(at, space - at);
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // A word on an empty line is accepted whatever its width, so an overlong word gets its own
        // line and the loop still moves on.
        if (!line.empty() && font.widthOf(candidate) > maxWidth) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = candidate;
        }
        // After the last word this passes the paragraph's size, which ends the loop.
        at = space + 1;
      }
      if (!line.empty() && !full()) lines.push_back(line);
    }
    // Text ending in a newline goes round once more and yields a final empty line.
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

CGSize measureText(std::string_view text, const UIFont& font, CGFloat maxWidth, int maxLines) {
  // wrapText returns one empty line for empty text, which would otherwise measure a line high.
  if (text.empty()) return CGSize::zero();
  const auto lines = wrapText(text, font, maxWidth, maxLines);
  CGFloat width = 0;
  for (const auto& line : lines) width = std::max(width, font.widthOf(line));
  return {std::ceil(width), std::ceil(font.lineHeight() * static_cast<CGFloat>(lines.size()))};
}

}  // namespace platform
