#include "platform/graphics/ellipsis_cut.h"

#include <memory>
#include <vector>

#include "platform/graphics/font_face.h"
#include "platform/graphics/text_shaping.h"

namespace platform {

EllipsisCut cutForEllipsis(std::span<const TextRun> runs, CGFloat width) {
  // One stop after each character a reader sees: the run it ends in, how many of that run's bytes
  // lie before it and the width of the line up to it; stop 0 keeps nothing. The stops are read
  // from each run's shaped line where they are asked for, not copied out: a long title's copy
  // would cost more than its search.
  struct Run {
    std::shared_ptr<const ShapedLine> line;
    CGFloat before = 0;  // the width of the runs before it
    CGFloat ellipsis = 0;
    std::size_t firstStop = 0;  // the stop after its first character
  };
  std::vector<Run> shaped;
  shaped.reserve(runs.size());
  std::size_t stopCount = 1;
  CGFloat before = 0;
  for (const TextRun& run : runs) {
    auto line = ShapedLineCache::shared().line(run.font.face(), run.text);
    const CGFloat runWidth = line->characters.empty() ? 0 : line->characters.back().x * run.font.pointSize() /
                                                                 run.font.face().metrics().unitsPerEm;
    shaped.push_back({line, before, run.font.widthOf(kEllipsis), stopCount});
    stopCount += line->characters.size();
    before += runWidth;
  }
  struct Stop {
    std::size_t run = 0;
    std::size_t bytes = 0;
    CGFloat width = 0;
  };
  const auto stopAt = [&](std::size_t stop) {
    std::size_t run = 0;
    while (run + 1 < shaped.size() && shaped[run + 1].firstStop <= stop) ++run;
    const ShapedLine::CharacterEnd& end = shaped[run].line->characters[stop - shaped[run].firstStop];
    const UIFont& font = runs[run].font;
    return Stop{run, end.bytes, shaped[run].before + end.x * font.pointSize() / font.face().metrics().unitsPerEm};
  };
  const auto fits = [&](std::size_t stop) {
    const Stop at = stopAt(stop);
    return at.width + shaped[at.run].ellipsis <= width;
  };
  const auto endsInBlank = [&](std::size_t stop) {
    const Stop at = stopAt(stop);
    return runs[at.run].text[at.bytes - 1] == ' ';
  };
  std::size_t good = 0;
  std::size_t tooWide = stopCount;
  while (tooWide - good > 1) {
    const std::size_t middle = good + (tooWide - good) / 2;
    (fits(middle) ? good : tooWide) = middle;
  }
  if (good + 1 < stopCount) {
    while (good > 0 && endsInBlank(good)) --good;
  }
  EllipsisCut cut;
  if (good == 0) return cut;
  const Stop end = stopAt(good);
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
