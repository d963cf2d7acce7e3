#include "platform/ui/text/attributed_text_layout.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/foundation/characters.h"
#include "platform/graphics/ellipsis_cut.h"

namespace platform {

namespace {

constexpr std::size_t kRunOnBytes = 256;

struct Look {
  UIFont font;
  UIColor color;
  bool underlined;
  CGFloat lineSpacing;
  CGFloat paragraphSpacing;
  std::optional<std::string> link;
};

// The text cut where its looks change, each piece with the look it draws in.
class StyledText {
 public:
  StyledText(const NSAttributedString& text, const UIFont& font, const UIColor& color) : text_(text.string()) {
    std::set<std::size_t> cuts = {0, text_.size()};
    for (const auto& run : text.runs()) {
      cuts.insert(std::min(run.location, text_.size()));
      cuts.insert(std::min(run.location + run.length, text_.size()));
    }
    starts_.assign(cuts.begin(), cuts.end());
    for (std::size_t start : starts_) {
      const NSTextAttributes attributes = text.attributesAt(start);
      looks_.push_back({attributes.font.value_or(font), attributes.foregroundColor.value_or(color),
                        attributes.underlineStyle.value_or(NSUnderlineStyle::none) != NSUnderlineStyle::none,
                        attributes.lineSpacing.value_or(0), attributes.paragraphSpacing.value_or(0),
                        attributes.link});
    }
  }

  const std::string& string() const { return text_; }

  // Where the character a reader sees (an emoji sequence is one) that holds the byte ends.
  std::size_t nextCharacter(std::size_t at) const {
    const std::vector<std::size_t>& ends = characterEnds();
    const auto next = std::upper_bound(ends.begin(), ends.end(), at);
    return next == ends.end() ? text_.size() : *next;
  }

  // The last place at or before the byte where one character ends and the next begins.
  std::size_t characterBoundaryAtOrBefore(std::size_t at) const {
    const std::vector<std::size_t>& ends = characterEnds();
    const auto next = std::upper_bound(ends.begin(), ends.end(), at);
    return next == ends.begin() ? 0 : *(next - 1);
  }

  // The look of the piece holding the byte; the last look past the end.
  const Look& lookAt(std::size_t at) const {
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), at);
    const auto index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, next - starts_.begin() - 1));
    return looks_[std::min(index, looks_.size() - 1)];
  }

  // Calls `piece(from, to, look)` for each piece of the range in order.
  template <class Piece>
  void forEachPiece(std::size_t from, std::size_t to, Piece piece) const {
    while (from < to) {
      const auto next = std::upper_bound(starts_.begin(), starts_.end(), from);
      const std::size_t end = next == starts_.end() ? to : std::min(*next, to);
      piece(from, end, lookAt(from));
      from = end;
    }
  }

  CGFloat widthOf(std::size_t from, std::size_t to) const {
    CGFloat width = 0;
    forEachPiece(from, to, [&](std::size_t a, std::size_t b, const Look& look) {
      width += look.font.widthOf(std::string_view(text_).substr(a, b - a));
    });
    return width;
  }

  TextLine line(std::size_t from, std::size_t to) const {
    TextLine line;
    line.from = from;
    line.to = to;
    forEachPiece(from, to, [&](std::size_t a, std::size_t b, const Look& look) {
      std::string piece = text_.substr(a, b - a);
      const CGFloat width = look.font.widthOf(piece);
      line.fragments.push_back({std::move(piece), look.font, look.color, look.underlined, width, look.link});
      line.width += width;
    });
    // An empty line still takes the height of the text around it.
    const Look& first = lookAt(from);
    line.ascent = first.font.ascender();
    line.height = first.font.lineHeight();
    for (const TextFragment& fragment : line.fragments) {
      line.ascent = std::max(line.ascent, fragment.font.ascender());
      line.height = std::max(line.height, fragment.font.lineHeight());
    }
    line.height += first.lineSpacing;
    return line;
  }

 private:
  // Read only when a line is broken inside a word or cut short.
  const std::vector<std::size_t>& characterEnds() const {
    if (!characterEnds_) characterEnds_ = platform::characterEnds(text_);
    return *characterEnds_;
  }

  std::string text_;
  std::vector<std::size_t> starts_;
  std::vector<Look> looks_;
  mutable std::optional<std::vector<std::size_t>> characterEnds_;
};

CGFloat widthOfFragments(const TextLine& line) {
  CGFloat total = 0;
  for (const TextFragment& fragment : line.fragments) total += fragment.width;
  return total;
}

// Cuts the line from its end until it and an ellipsis fit the width, then adds the ellipsis. A line
// that fits as it is keeps its text, unless `always`: then it is closed with the ellipsis too.
void fitWithEllipsis(TextLine& line, CGFloat width, bool always = false) {
  if (line.fragments.empty() || (!always && line.width <= width)) return;
  std::vector<TextRun> runs;
  runs.reserve(line.fragments.size());
  for (const TextFragment& fragment : line.fragments) runs.push_back({fragment.text, fragment.font});
  EllipsisCut cut = cutForEllipsis(runs, width);
  if (cut.keptRuns == 0) {
    const TextFragment last = line.fragments.back();
    line.fragments = {{kEllipsis, last.font, last.color, last.underlined, last.font.widthOf(kEllipsis), last.link}};
  } else {
    line.fragments.erase(line.fragments.begin() + static_cast<std::ptrdiff_t>(cut.keptRuns), line.fragments.end());
    TextFragment& end = line.fragments.back();
    end.text = std::move(cut.lastText);
    end.width = end.font.widthOf(end.text);
  }
  line.width = widthOfFragments(line);
}

}  // namespace

CGSize AttributedTextLayout::size() const {
  CGFloat width = 0;
  CGFloat height = 0;
  for (const TextLine& line : lines) {
    width = std::max(width, line.width);
    height += line.height;
  }
  return {std::ceil(width), std::ceil(height)};
}

void AttributedTextLayout::keepLines(int count, CGFloat height) {
  std::size_t keep = lines.size();
  if (count > 0) {
    keep = std::min(keep, static_cast<std::size_t>(count));
  } else {
    CGFloat used = 0;
    keep = 0;
    while (keep < lines.size() && (keep == 0 || used + lines[keep].height <= height + 0.5)) used += lines[keep++].height;
  }
  lines.resize(keep);
}

void AttributedTextLayout::truncateToWidth(CGFloat width) {
  for (TextLine& line : lines) fitWithEllipsis(line, width);
}

namespace {

// The end of the longest run of whole characters from `from` (at least one) that fits in
// `maxWidth`, or `to` when all of it fits. The run is found by doubling and then halving its
// length, so breaking a long word costs its length, not its square.
std::size_t fittingEnd(const StyledText& styled, std::size_t from, std::size_t to, CGFloat maxWidth) {
  const auto fits = [&](std::size_t end) { return styled.widthOf(from, end) <= maxWidth; };
  std::size_t good = styled.nextCharacter(from);
  if (good >= to) return to;
  std::size_t step = 1;
  std::size_t bad = to;
  while (true) {
    std::size_t probe = good;
    for (std::size_t i = 0; i < step && probe < to; ++i) probe = styled.nextCharacter(probe);
    if (probe >= to) {
      if (fits(to)) return to;
      break;
    }
    if (!fits(probe)) {
      bad = probe;
      break;
    }
    good = probe;
    step *= 2;
  }
  // Between a run that fits and one that does not, by halving the characters between them.
  while (true) {
    std::size_t count = 0;
    for (std::size_t at = good; at < bad; at = styled.nextCharacter(at)) ++count;
    if (count <= 1) return good;
    std::size_t middle = good;
    for (std::size_t i = 0; i < count / 2; ++i) middle = styled.nextCharacter(middle);
    (fits(middle) ? good : bad) = middle;
  }
}

// A paragraph's last line of one word takes the word before it along, when both fit the width
// and the line before keeps a word of its own.
void pushOutLoneLastWord(const StyledText& styled, std::vector<TextLine>& paragraph, CGFloat maxWidth) {
  if (paragraph.size() < 2) return;
  TextLine& last = paragraph.back();
  TextLine& before = paragraph[paragraph.size() - 2];
  const std::string& string = styled.string();
  const auto lastWords = std::string_view(string).substr(last.from, last.to - last.from);
  if (lastWords.find(' ') != std::string_view::npos || before.to <= before.from) return;
  const std::size_t space = string.rfind(' ', before.to - 1);
  if (space == std::string::npos || space <= before.from || styled.widthOf(space + 1, last.to) > maxWidth) return;
  before = styled.line(before.from, space);
  last = styled.line(space + 1, last.to);
}

}  // namespace

AttributedTextLayout layOutAttributedText(const NSAttributedString& text, const UIFont& font, const UIColor& color,
                                          NSTextAlignment alignment, CGFloat maxWidth, int maxLines,
                                          LineBreakStrategy strategy) {
  AttributedTextLayout layout;
  layout.alignment = text.runs().empty() ? alignment : text.attributesAt(0).alignment.value_or(alignment);
  if (text.string().empty()) return layout;
  const StyledText styled(text, font, color);
  const std::string& string = styled.string();
  auto full = [&] { return maxLines > 0 && static_cast<int>(layout.lines.size()) >= maxLines; };
  std::size_t start = 0;
  while (!full()) {
    const std::size_t end = std::min(string.find('\n', start), string.size());
    const std::size_t linesBefore = layout.lines.size();
    if (maxWidth <= 0 || styled.widthOf(start, end) <= maxWidth) {
      layout.lines.push_back(styled.line(start, end));
    } else {
      std::size_t lineStart = start;
      std::size_t lineEnd = start;
      std::size_t at = start;
      while (at <= end && !full()) {
        const std::size_t space = std::min(string.find(' ', at), end);
        if (lineEnd > lineStart && styled.widthOf(lineStart, space) > maxWidth) {
          layout.lines.push_back(styled.line(lineStart, lineEnd));
          lineStart = at;
        }
        // A word wider than a whole line is broken between its characters, as the phone breaks it.
        for (std::size_t cut; !full() && (cut = fittingEnd(styled, lineStart, space, maxWidth)) < space;) {
          layout.lines.push_back(styled.line(lineStart, cut));
          lineStart = cut;
        }
        lineEnd = space;
        at = space + 1;
      }
      const bool whole = !full();
      if (lineEnd > lineStart && whole) layout.lines.push_back(styled.line(lineStart, lineEnd));
      if (whole && strategy == LineBreakStrategy::pushOut) {
        std::vector<TextLine> paragraph(layout.lines.begin() + static_cast<std::ptrdiff_t>(linesBefore),
                                        layout.lines.end());
        pushOutLoneLastWord(styled, paragraph, maxWidth);
        std::move(paragraph.begin(), paragraph.end(), layout.lines.begin() + static_cast<std::ptrdiff_t>(linesBefore));
      }
    }
    if (end >= string.size()) break;
    if (layout.lines.size() > linesBefore) layout.lines.back().height += styled.lookAt(end).paragraphSpacing;
    start = end + 1;
  }
  return layout;
}

AttributedTextLayout layOutTruncatingTail(const NSAttributedString& text, const UIFont& font, const UIColor& color,
                                          NSTextAlignment alignment, CGFloat maxWidth, int maxLines,
                                          CGFloat maxHeight, LineBreakStrategy strategy) {
  const CGFloat wrapWidth = maxLines == 1 ? 0 : maxWidth;
  // One line more than is kept tells whether anything is left over.
  AttributedTextLayout layout =
      layOutAttributedText(text, font, color, alignment, wrapWidth, maxLines > 0 ? maxLines + 1 : 0, strategy);
  const std::size_t laidOut = layout.lines.size();
  layout.keepLines(maxLines, maxHeight);
  if (layout.lines.size() < laidOut && !layout.lines.empty()) {
    const StyledText styled(text, font, color);
    const TextLine& last = layout.lines.back();
    const std::string& string = styled.string();
    // More than a line's width of the rest is never shown: a long paragraph is cut short first,
    // between two characters.
    std::size_t runOnEnd = std::min({string.find('\n', last.from), string.size(), last.to + kRunOnBytes});
    if (runOnEnd < string.size()) runOnEnd = std::max(last.to, styled.characterBoundaryAtOrBefore(runOnEnd));
    TextLine runOn = styled.line(last.from, runOnEnd);
    runOn.height = last.height;
    if (runOn.fragments.empty()) {
      const Look& look = styled.lookAt(last.from);
      runOn.fragments.push_back({"", look.font, look.color, look.underlined, 0, look.link});
    }
    fitWithEllipsis(runOn, maxWidth, true);
    layout.lines.back() = std::move(runOn);
  }
  layout.truncateToWidth(maxWidth);
  return layout;
}

}  // namespace platform
