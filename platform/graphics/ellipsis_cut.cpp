#include "platform/graphics/ellipsis_cut.h"

#include <vector>

namespace platform {

EllipsisCut cutForEllipsis(std::span<const TextRun> runs, CGFloat width) {
  // One stop after each character a reader sees: the run it ends in, how many of that run's bytes
  // lie before it and the width of the line up to it. Stop 0 keeps nothing.
  struct Stop {
    std::size_t run = 0;
    std::size_t bytes = 0;
    CGFloat width = 0;
  };
  std::vector<CGFloat> ellipsisWidths;
  std::vector<Stop> stops(1);
  CGFloat before = 0;
  for (std::size_t run = 0; run < runs.size(); ++run) {
    ellipsisWidths.push_back(runs[run].font.widthOf(kEllipsis));
    const std::vector<UIFont::LineStart> starts = runs[run].font.widthsOfStarts(runs[run].text);
    for (std::size_t count = 1; count < starts.size(); ++count) {
      stops.push_back({run, starts[count].bytes, before + starts[count].width});
    }
    before += starts.back().width;
  }
  const auto fits = [&](std::size_t stop) {
    return stops[stop].width + ellipsisWidths[stops[stop].run] <= width;
  };
  const auto endsInBlank = [&](std::size_t stop) {
    return runs[stops[stop].run].text[stops[stop].bytes - 1] == ' ';
  };
  std::size_t good = 0;
  std::size_t tooWide = stops.size();
  while (tooWide - good > 1) {
    const std::size_t middle = good + (tooWide - good) / 2;
    (fits(middle) ? good : tooWide) = middle;
  }
  if (good + 1 < stops.size()) {
    while (good > 0 && endsInBlank(good)) --good;
  }
  EllipsisCut cut;
  if (good == 0) return cut;
  const Stop& end = stops[good];
  cut.keptRuns = end.run + 1;
  cut.lastText = std::string(runs[end.run].text.substr(0, end.bytes)) + kEllipsis;
  return cut;
}

std::string truncatedToFit(const std::string& line, const UIFont& font, CGFloat width) {
  if (width <= 0 || font.widthOf(line) <= width) return line;
  const TextRun run{line, font};
  return cutForEllipsis({&run, 1}, width).lastText;
}

}  // namespace platform
