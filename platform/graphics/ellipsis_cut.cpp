#include "platform/graphics/ellipsis_cut.h"

#include <vector>

#include "platform/graphics/utf8.h"

namespace platform {

EllipsisCut cutForEllipsis(std::span<const TextRun> runs, CGFloat width) {
  // One stop after each character: the run it ends in, how many of that run's characters lie
  // before it and the width of the line up to it. Stop 0 keeps nothing.
  struct Stop {
    std::size_t run = 0;
    std::size_t characters = 0;
    CGFloat width = 0;
    char32_t last = 0;
  };
  std::vector<std::u32string> scalars;
  std::vector<CGFloat> ellipsisWidths;
  std::vector<Stop> stops(1);
  CGFloat before = 0;
  for (std::size_t run = 0; run < runs.size(); ++run) {
    scalars.push_back(decodeUtf8(runs[run].text));
    ellipsisWidths.push_back(runs[run].font.widthOf(kEllipsis));
    const std::u32string& characters = scalars.back();
    const std::vector<CGFloat> starts = runs[run].font.widthsOfStarts(characters);
    for (std::size_t count = 1; count < starts.size(); ++count) {
      stops.push_back({run, count, before + starts[count], characters[count - 1]});
    }
    before += starts.back();
  }
  const auto fits = [&](std::size_t stop) {
    return stops[stop].width + ellipsisWidths[stops[stop].run] <= width;
  };
  std::size_t good = 0;
  std::size_t tooWide = stops.size();
  while (tooWide - good > 1) {
    const std::size_t middle = good + (tooWide - good) / 2;
    (fits(middle) ? good : tooWide) = middle;
  }
  if (good + 1 < stops.size()) {
    while (good > 0 && stops[good].last == U' ') --good;
  }
  EllipsisCut cut;
  if (good == 0) return cut;
  const Stop& end = stops[good];
  cut.keptRuns = end.run + 1;
  cut.lastText = encodeUtf8(std::u32string_view(scalars[end.run]).substr(0, end.characters)) + kEllipsis;
  return cut;
}

std::string truncatedToFit(const std::string& line, const UIFont& font, CGFloat width) {
  if (width <= 0 || font.widthOf(line) <= width) return line;
  const TextRun run{line, font};
  return cutForEllipsis({&run, 1}, width).lastText;
}

}  // namespace platform
